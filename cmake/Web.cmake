# The WebAssembly build (emscripten): the same targets the desktop build finds as packages, made
# from sources instead. Header-only libraries come from Debian's folders through a folder of links
# (pointing em++ at /usr/include itself would pull in glibc's headers); Recast/Detour is compiled
# from the copy in third_party/recastnavigation, SQLite from the amalgamation in
# IDLEWARD_SQLITE_SOURCE (fetched by scripts/install-deps web into build/deps), GoogleTest from
# Debian's /usr/src/googletest. Nothing is read from beside the source tree.

set(IDLEWARD_SQLITE_SOURCE "${PROJECT_SOURCE_DIR}/build/deps/sqlite3" CACHE PATH
  "folder with the SQLite amalgamation (sqlite3.c, sqlite3.h)")
set(IDLEWARD_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
set(recast_source ${PROJECT_SOURCE_DIR}/third_party/recastnavigation)

if(NOT EXISTS ${IDLEWARD_SQLITE_SOURCE}/sqlite3.c)
  message(FATAL_ERROR "no SQLite amalgamation in ${IDLEWARD_SQLITE_SOURCE}: run scripts/install-deps web")
endif()

# Everything is compiled and linked with exceptions on (em++ otherwise turns a throw into an
# abort): WebAssembly's own exceptions, which cost nothing until a throw (the JavaScript-based ones
# route every call that may throw through JavaScript). The link optimises as the compile does.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions $<$<CONFIG:Release>:-O3>)

# Header-only libraries, one link each.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm boost nlohmann)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${web_headers})
add_library(glm::glm ALIAS web_headers)
add_library(Boost::headers ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)

# SQLite: one thread, no extensions; WAL works on emscripten's memory file system.
add_library(web_sqlite STATIC ${IDLEWARD_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${IDLEWARD_SQLITE_SOURCE})
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

# Recast/Detour, built as it is.
set(RECAST_INCLUDE_DIR "")
foreach(part Recast Detour DetourCrowd DetourTileCache)
  file(GLOB part_srcs ${recast_source}/${part}/Source/*.cpp)
  add_library(web_${part} STATIC ${part_srcs})
  target_include_directories(web_${part} SYSTEM PUBLIC ${recast_source}/${part}/Include)
  target_compile_options(web_${part} PRIVATE -w)
  list(APPEND RECAST_INCLUDE_DIR ${recast_source}/${part}/Include)
endforeach()
target_link_libraries(web_DetourCrowd PUBLIC web_Detour)
target_link_libraries(web_DetourTileCache PUBLIC web_Detour)
set(RECAST_LIB web_Recast)
set(DETOUR_LIB web_Detour)
set(DETOURCROWD_LIB web_DetourCrowd)
set(DETOURTILECACHE_LIB web_DetourTileCache)

# GoogleTest from its Debian source package.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${IDLEWARD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# (its own CMake files name the targets GTest::gtest, GTest::gtest_main and GTest::gmock)

# stb: Debian ships the headers; the implementations are compiled here.
add_library(web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbImplementations.c)
target_include_directories(web_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(web_stb PRIVATE -w)

# OpenGL ES 3.0 headers stand in for libepoxy's (the calls are the same); see cmake/web/epoxy.
add_library(web_gl INTERFACE)
target_include_directories(web_gl SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web/include)
target_link_options(web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

set(Threads_FOUND TRUE)
