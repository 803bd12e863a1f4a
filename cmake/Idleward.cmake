# Helpers shared by the engine, game, test and benchmark folders.
# Every module is a folder whose .cpp files are globbed, so adding a file needs no edit here.

# Include roots, one per layer. A root is a folder of the build tree holding links to the source
# folders of that layer, each under its own path (layers/game/game -> game/). A target compiles
# with the root of its own layer and, through what it links, those of the layers below it, and
# with no other: an include that reaches up or sideways (the engine including the game, the game
# including the renderer, a test fixture or the driver) names a file that is not there, and the
# compiler stops. scripts/check-layers greps the same rules as a second line;
# tests/scripts/layer-includes shows the compiler refusing them.
set(IDLEWARD_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# idleward_layer_root(ROOT PATH...): the root ROOT, in which each PATH of the source tree (a
# folder or a file) is found under its own path.
function(idleward_layer_root root)
  foreach(path ${ARGN})
    set(link ${IDLEWARD_LAYER_ROOTS}/${root}/${path})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${link} SYMBOLIC)
  endforeach()
endfunction()

# The engine without the window: every engine folder but render/ and audio/.
file(GLOB engine_dirs LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/engine/*)
set(headless_engine_dirs)
foreach(d ${engine_dirs})
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${d} AND NOT d MATCHES "^engine/(render|audio)$")
    list(APPEND headless_engine_dirs ${d})
  endif()
endforeach()
idleward_layer_root(engine ${headless_engine_dirs})
idleward_layer_root(window engine/render engine/audio)
idleward_layer_root(game game)
idleward_layer_root(driver driver)
idleward_layer_root(busy app/BusyLevel.h)
idleward_layer_root(showcase bench/showcase)
idleward_layer_root(fixtures tests/fixtures)
idleward_layer_root(tests tests)

# idleward_layer_includes(TARGET SCOPE ROOT...): TARGET compiles with these roots (SCOPE PUBLIC:
# and so does whatever links it).
function(idleward_layer_includes target scope)
  foreach(root ${ARGN})
    target_include_directories(${target} ${scope} ${IDLEWARD_LAYER_ROOTS}/${root})
  endforeach()
endfunction()

# idleward_module(NAME DIR [DEPS ...]): a static library from the .cpp files of DIR, with the
# include root of DIR's layer. DEPS are linked PUBLIC up to a PRIVATE among them, after which
# they are the library's own business (their headers are not the library's consumers' to use).
function(idleward_module name dir)
  if(dir MATCHES "^engine/(render|audio)")
    set(root window)
  elseif(dir MATCHES "^engine/")
    set(root engine)
  else()
    string(REGEX REPLACE "/.*" "" root ${dir})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    idleward_layer_includes(${name} PUBLIC ${root})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    idleward_layer_includes(${name} INTERFACE ${root})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

# idleward_test(NAME DIR DEPS...): one GoogleTest program from the .cpp files of DIR. A listed
# folder without tests stops the configure: a suite must not vanish without a word.
function(idleward_test name dir)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "${name}: the test folder ${dir} is listed but does not exist")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${name}: the test folder ${dir} holds no test files (*.cpp)")
  endif()
  add_executable(${name} ${srcs})
  idleward_layer_includes(${name} PRIVATE tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE IDLEWARD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(EMSCRIPTEN)
    # Under Node a program runs all its tests in one start (one start per test would cost more
    # than the tests); the files are the machine's own (NODERAWFS), the environment is Node's.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
      -sTOTAL_STACK=4MB --pre-js ${PROJECT_SOURCE_DIR}/cmake/web/node-env.js)
    add_test(NAME ${name} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --no-experimental-fetch
      $<TARGET_FILE:${name}> WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "IDLEWARD_CONTENT=${PROJECT_SOURCE_DIR}/content;TMPDIR=${CMAKE_BINARY_DIR}/tmp")
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tmp)
    return()
  endif()
  # Listing the tests takes a fraction of a second; the bound is far above it so that a busy
  # machine building many things at once never fails the build here.
  # Each property holds one value: gtest_discover_tests passes the properties on as a list,
  # so a value with a ';' in it ("A=1;B=2") arrives cut at the ';' and the rest is lost.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "IDLEWARD_CONTENT=${PROJECT_SOURCE_DIR}/content"
               ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy"
    DISCOVERY_TIMEOUT 600)
endfunction()
