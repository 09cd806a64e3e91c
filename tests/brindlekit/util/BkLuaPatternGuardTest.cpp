// The pattern functions under their guard: searches whose backtracking
// takes time growing with a power of the subject's length are refused once
// their counted steps pass the cap (no instruction hook reaches inside the
// matcher), and everything else matches as the library does.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "brindlekit/util/BkLuaLibraries.h"
#include "brindlekit/util/BkLuaPatternGuard.h"

namespace brindlekit {
namespace {

class BkLuaPatternGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    BkLuaLibraries::open(L, luaopen_base, "");
    BkLuaLibraries::open(L, luaopen_string, LUA_STRLIBNAME);
    BkLuaPatternGuard::install(L);
  }
  void TearDown() override { lua_close(L); }
  // The chunk's first result as text, or "error: " and the message.
  std::string run(const std::string& code) {
    std::string out;
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      out = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    } else {
      out = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    }
    lua_settop(L, 0);
    return out;
  }
  lua_State* L = nullptr;
};

TEST_F(BkLuaPatternGuardTest, PatternsThatCouldBacktrackForLongAreRefusedBeforeMatching) {
  const char* const refused[] = {
      "return (string.rep('a', 30)):find(string.rep('a*', 30) .. 'b')",    // froze the game
      "return (string.rep('a', 1e6)):find('a*b')",                         // every start scans the run
      "return (string.rep('a', 40)):match('^' .. string.rep('a?', 40) .. string.rep('a', 40))",
      "return (string.rep('x', 1e5)):gsub('x-y', '')",
      "for w in (string.rep('a', 1e5)):gmatch('a+b') do end",
  };
  for (const char* code : refused) {
    EXPECT_NE(run(code).find("the pattern could backtrack too long on a subject of"), std::string::npos) << code;
  }
}

TEST_F(BkLuaPatternGuardTest, OrdinaryMatchingWorksAsTheLibrarys) {
  struct Case {
    const char* code;
    const char* result;
  };
  const Case cases[] = {
      {"return ('zovrel 12'):match('(%a+) (%d+)')", "zovrel"},
      {"return select(2, ('zovrel 12'):match('(%a+) (%d+)'))", "12"},
      {"return ('  padded  '):match('^%s*(.-)%s*$')", "padded"},
      {"return (('a,b,,c'):gsub(',', ';'))", "a;b;;c"},
      {"return (('abc'):gsub('%w', function(c) return c:upper() end))", "ABC"},
      {"local n = 0 for w in ('one two three'):gmatch('%a+') do n = n + 1 end return n", "3"},
      {"return ('a*b*'):find('*b', 1, true)", "2"},
      {"return ('x[y]'):find('[%]]')", "4"},
      {"return ('THE (quick) fox'):find('%f[%a]%a+', 5)", "6"},
      {"return ('f(a(b)c)'):match('%b()')", "(a(b)c)"},
      {"return string.find(12345, 3)", "3"},
      {"return ('abc'):find('b', -2)", "2"},
      // The library's own errors are its own.
      {"return string.find(nil, 'a')", "error: bad argument #1 to 'find' (string expected, got nil)"},
      {"return ('abc'):find('[a')", "error: malformed pattern (missing ']')"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.code), c.result) << c.code;
}

}  // namespace
}  // namespace brindlekit
