# Shared build rules: one static library a folder, warnings as errors on our
# own code, and the repository root as the include root, so that every
# include names its folder ("foundation/EThread.h").

find_package(Threads REQUIRED)

add_library(tavs_warnings INTERFACE)
target_compile_options(tavs_warnings INTERFACE
  -Wall -Wextra -Werror
  -Wshadow -Wnon-virtual-dtor -Wsuggest-override -Wold-style-cast)

set(TAVS_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/platform)

add_library(tavs_root INTERFACE)
target_include_directories(tavs_root INTERFACE ${PROJECT_SOURCE_DIR})

# tavs_library(<target> [DEPS <targets>...] [WITH <subfolders>...])
# Builds every .cpp directly in the calling folder into a static library.
# WITH folds subfolders into the same library where the two call each other
# both ways (the engine and its console services).
function(tavs_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;WITH" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_WITH)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC tavs_root ${ARG_DEPS} PRIVATE tavs_warnings)
  # Above the host layer the C library's printing, files, heap, clock and
  # threads fail to compile: the program's own services stand in for them.
  cmake_path(IS_PREFIX TAVS_PLATFORM_DIR ${CMAKE_CURRENT_SOURCE_DIR} in_platform)
  if(NOT in_platform)
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/foundation/HostBoundary.h)
  endif()
endfunction()

# tavs_test(<target> [DEPS <targets>...])
# One GoogleTest executable from the .cpp files of the calling folder.
function(tavs_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main tavs_warnings)
  tavs_register_gtest(${target})
endfunction()

# One ctest entry per test case, or (for the slow sanitizer build, where
# process start-up dominates) one per test program.
option(TAVS_TESTS_PER_CASE "Register every GoogleTest case with ctest on its own" ON)
# With one entry per program: run each program's cases in a shuffled order,
# twice, so that a case that leans on another's leftovers fails.
option(TAVS_TESTS_SHUFFLED "One ctest entry per program, run shuffled and repeated" OFF)
function(tavs_register_gtest target)
  if(TAVS_TESTS_SHUFFLED)
    add_test(NAME ${target} COMMAND ${target} --gtest_shuffle --gtest_repeat=2)
  elseif(TAVS_TESTS_PER_CASE)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
  else()
    add_test(NAME ${target} COMMAND ${target})
  endif()
endfunction()

# tavs_bench(<target> [DEPS <targets>...])
function(tavs_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark tavs_warnings)
endfunction()
