# Helpers shared by the engine, game, test and benchmark folders.
# Every module is a folder whose .cpp files are globbed, so adding a file needs no edit here.

# idleward_module(NAME DIR [DEPS ...]): a static library from the .cpp files of DIR.
function(idleward_module name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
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
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;IDLEWARD_CONTENT=${PROJECT_SOURCE_DIR}/content"
    DISCOVERY_TIMEOUT 600)
endfunction()
