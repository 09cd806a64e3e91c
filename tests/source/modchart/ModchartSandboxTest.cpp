// What a modchart script can reach: the allowed libraries only, source text
// only, and image paths that stay in the song's folder.
#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

using ModchartSandboxTest = ModchartTest;

TEST_F(ModchartSandboxTest, OnlyTheAllowedLibrariesAndFunctionsExist) {
  open("");
  for (const char* absent : {"io", "package", "debug", "ffi", "jit", "bit", "coroutine", "dofile", "loadfile", "load",
                             "loadstring", "require", "module", "os.execute", "os.getenv", "os.remove", "os.rename",
                             "os.exit", "os.tmpname"}) {
    // Lua's type gives "nil" for an absent name instead of failing. For the os entries the table
    // itself must exist, or indexing it would raise an error.
    EXPECT_EQ(value(std::string("type(") + absent + ")"), rt::Dynamic("nil")) << absent;
  }
  for (const char* present : {"print", "pairs", "ipairs", "tostring", "tonumber", "pcall", "error", "setmetatable",
                              "string.format", "string.rep", "table.insert", "table.sort", "math.sin", "math.floor",
                              "os.time", "os.clock"}) {
    EXPECT_EQ(value(std::string("type(") + present + ")"), rt::Dynamic("function")) << present;
  }
  // The libraries must work, not just be there: 7 from floor, A from upper, and 2 as the length of
  // the joined text "12".
  EXPECT_EQ(value("math.floor(7.5) .. string.upper('a') .. #table.concat({1, 2})"), rt::Dynamic("7A2"));
}

TEST_F(ModchartSandboxTest, PrecompiledScriptsAreRefused) {
  // A separate plain Lua state compiles the chunk. It must stay open until the dump is done, since
  // the function being dumped lives on its stack.
  lua_State* L = luaL_newstate();
  ASSERT_EQ(luaL_loadstring(L, "x = 1"), 0);
  std::string bytecode;
  lua_dump(
      L,
      [](lua_State*, const void* data, size_t size, void* out) {
        // lua_dump may hand over the bytecode in several pieces, which can hold zero bytes, so
        // each is appended by its size. Returning 0 lets the dump go on.
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        return 0;
      },
      &bytecode);
  lua_close(L);
  open(bytecode);
  EXPECT_FALSE(bridge->isOpen());
  EXPECT_TRUE(traced("LUA COMPILE ERROR:"));
}

TEST_F(ModchartSandboxTest, SpriteImagesMustStayInsideTheSongFolder) {
  // The working folder belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(files.path());
  files.writeBytes("secret.png", hosttest::makePng(4, 4, 0xFF0000FF));
  open("");
  // The last name goes down one folder and then up three, so a check of its beginning alone would
  // let it through.
  for (const char* name : {"../../secret", "/etc/passwd", "a/../../../secret"}) {
    const std::string message = error(std::string("makeSprite('") + name + "', 'x', false)");
    EXPECT_NE(message.find("Unsafe path"), std::string::npos) << name << ": " << message;
  }
  // A refused image leaves no entry behind in the static sprite map.
  EXPECT_TRUE(ModchartState::luaSprites.empty());
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace beatwick::test
