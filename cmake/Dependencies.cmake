# Every library comes from Debian's packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(pugixml REQUIRED)

pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(RAPIDJSON REQUIRED RapidJSON)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
# The X server's own times of input events (through SDL's window-manager events).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Real X key events for the tests and benchmarks that time presses end to end.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)

add_library(RapidJSON::RapidJSON INTERFACE IMPORTED)
target_include_directories(RapidJSON::RapidJSON INTERFACE ${RAPIDJSON_INCLUDE_DIRS})

# mbed TLS ships no pkg-config file on Debian 12.
find_path(MBEDTLS_INCLUDE_DIR mbedtls/ssl.h REQUIRED)
find_library(MBEDTLS_LIB mbedtls REQUIRED)
find_library(MBEDX509_LIB mbedx509 REQUIRED)
find_library(MBEDCRYPTO_LIB mbedcrypto REQUIRED)
add_library(MbedTLS::MbedTLS INTERFACE IMPORTED)
target_include_directories(MbedTLS::MbedTLS INTERFACE ${MBEDTLS_INCLUDE_DIR})
target_link_libraries(MbedTLS::MbedTLS INTERFACE ${MBEDTLS_LIB} ${MBEDX509_LIB} ${MBEDCRYPTO_LIB})

if(BEATWICK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BEATWICK_BENCH)
  find_package(benchmark REQUIRED)
endif()
