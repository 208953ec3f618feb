# Helpers that every folder's CMakeLists uses, so targets are declared the same way everywhere.
include(GoogleTest)

set(PELL_WARNINGS -Wall -Wextra)
set(PELL_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets")
set(PELL_GENERATED_ASSET_DIR "${PROJECT_BINARY_DIR}/generated_assets")
# Where the program finds them when it runs: the same folders, except on the web, whose page
# packs them into its file system (host/backend/web).
if(EMSCRIPTEN)
  set(PELL_RUNTIME_ASSET_DIR /assets)
  set(PELL_RUNTIME_GENERATED_ASSET_DIR /generated_assets)
else()
  set(PELL_RUNTIME_ASSET_DIR "${PELL_ASSET_DIR}")
  set(PELL_RUNTIME_GENERATED_ASSET_DIR "${PELL_GENERATED_ASSET_DIR}")
endif()

# pell_library(<name> SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#              [REGISTER <function> REGISTER_HEADER <header>])
# A static library whose public headers are found from the repository root ("engine/core/World.h").
# A library that has component or asset types names the function that registers them (a
# void() function, with its namespace) and the header that declares it; the game's executable
# links every such library and calls every such function at start-up, in folder order.
function(pell_library name)
  cmake_parse_arguments(ARG "" "REGISTER;REGISTER_HEADER" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_options(${name} PRIVATE ${PELL_WARNINGS})
  if(ARG_REGISTER)
    set_property(GLOBAL APPEND PROPERTY PELL_REGISTERED_LIBRARIES ${name})
    set_property(GLOBAL APPEND PROPERTY PELL_REGISTER_FUNCTIONS ${ARG_REGISTER})
    set_property(GLOBAL APPEND PROPERTY PELL_REGISTER_HEADERS ${ARG_REGISTER_HEADER})
  endif()
endfunction()

# pell_test(<name> SOURCES <files...> DEPS <targets...>)
# A GoogleTest executable; each test case becomes one ctest test.
function(pell_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/engine/testing/TestProcess.cpp")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} engine_testing GTest::gmock GTest::gtest GTest::gtest_main)
  # Test code is half of the normal build's compile time and little of its run time (the work is
  # in the libraries, still -O2): -O1 compiles it about a third faster.
  target_compile_options(${name} PRIVATE ${PELL_WARNINGS} $<$<CONFIG:Release>:-O1>)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # The display and sound drivers and the data folder of tests are chosen in engine/testing/TestProcess.cpp.
endfunction()

# pell_benchmark(<name> SOURCES <files...> DEPS <targets...>)
function(pell_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_options(${name} PRIVATE ${PELL_WARNINGS})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(pell_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Adds every folder at any depth below the current one that has a CMakeLists.txt (the test and
# benchmark trees, which mirror the source folders; their own CMakeLists add no sub-folders).
function(pell_add_nested_folders)
  file(GLOB_RECURSE lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  list(FILTER lists EXCLUDE REGEX "(^|/)node_modules/")  # the browser test's npm packages
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir "${list_file}" DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# pell_fuzz_target(<name> SOURCES <files...> DEPS <targets...>)
# A libFuzzer executable fuzz_<name> (built only with -DPELL_FUZZ=ON) whose seed inputs are the
# files of fuzz/corpus/<name>/. tools/run_fuzzers.sh runs every target declared this way, each on
# its corpus: it finds them in the build folder's fuzz_targets/ (one file per target: the
# executable's path, then the corpus folder's).
function(pell_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(corpus "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
  if(NOT IS_DIRECTORY "${corpus}")
    message(FATAL_ERROR "pell_fuzz_target(${name}): put a few seed inputs in ${corpus}")
  endif()
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_compile_options(fuzz_${name} PRIVATE ${PELL_WARNINGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(pell_fuzzers fuzz_${name})
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/fuzz_targets/${name}" CONTENT "$<TARGET_FILE:fuzz_${name}>\n${corpus}\n")
endfunction()
