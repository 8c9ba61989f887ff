# Shared build rules: one static library a folder, warnings as errors on our
# own code, and the repository root as the include root, so that every
# include names its folder ("foundation/thread/EThread.h").

find_package(Threads REQUIRED)

# With the objects served by the compiler cache, linking is most of a build:
# the default linker takes several times longer than lld over the same
# programs, and a build links over a hundred of them. Ninja runs those links
# side by side, one a core, so each links on one thread: lld's own threads on
# top of that only cost the kernel time (a fifth less wall time for the fuzz
# targets' 83 links).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TAVS_HAVE_LLD)
if(TAVS_HAVE_LLD)
  add_link_options(-fuse-ld=lld -Wl,--threads=1)
endif()

add_library(tavs_warnings INTERFACE)
target_compile_options(tavs_warnings INTERFACE
  -Wall -Wextra -Werror
  -Wshadow -Wnon-virtual-dtor -Wsuggest-override -Wold-style-cast)

set(TAVS_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/platform)

add_library(tavs_root INTERFACE)
target_include_directories(tavs_root INTERFACE ${PROJECT_SOURCE_DIR})

# Batched compiles: most of a compile here is parsing the same headers again
# (the standard library, the engine's families), so with TAVS_BATCH=N the
# sources of a target compile N at a time, each batch one generated file that
# includes them. A batch holds the sources of one folder, so that a file added
# to one family leaves the other families' batches, and their objects in the
# compiler cache, as they were. The generated files name their sources by
# paths relative to themselves, never absolute: a build folder at the same
# place in another clone writes the same bytes, which the compiler cache then
# serves to either. A source that cannot share a translation unit with its
# neighbours (a file-static helper or an anonymous namespace's name that
# another file of its folder also defines, a macro left defined) is marked in
# its folder's CMakeLists with
#   set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# and compiles on its own; so does one with compile options of its own.
set(TAVS_BATCH 0 CACHE STRING "How many sources of a folder compile as one translation unit (0 or 1: each on its own)")

# tavs_batch(<target>): batches the target's sources once its folder's
# CMakeLists has added them all.
function(tavs_batch target)
  if(TAVS_BATCH GREATER 1)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tavs_batch_sources [[${target}]])")
  endif()
endfunction()

function(tavs_batch_sources target)
  get_target_property(sources ${target} SOURCES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.batch)
  set(folders "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE ours)
    if(NOT path MATCHES "[.]cpp$" OR NOT ours)
      continue()
    endif()
    set(alone OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS COMPILE_DEFINITIONS
                     INCLUDE_DIRECTORIES COMPILE_FLAGS)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    if(alone)
      continue()
    endif()
    cmake_path(GET path PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE key)
    string(MAKE_C_IDENTIFIER "${key}" key)
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(in_${key} "")
    endif()
    list(APPEND in_${key} ${source})
    set(path_${source} ${path})
  endforeach()
  foreach(key IN LISTS folders)
    list(LENGTH in_${key} count)
    if(count LESS 2)
      continue()
    endif()
    # The folder's sources dealt out evenly in their order: ceil(count / N)
    # batches, each of about the same size.
    math(EXPR batches "(${count} + ${TAVS_BATCH} - 1) / ${TAVS_BATCH}")
    foreach(batch RANGE 1 ${batches})
      set(content_${batch} "")
      set(members_${batch} "")
    endforeach()
    set(index 0)
    foreach(source IN LISTS in_${key})
      math(EXPR batch "${index} * ${batches} / ${count} + 1")
      math(EXPR index "${index} + 1")
      cmake_path(RELATIVE_PATH path_${source} BASE_DIRECTORY ${dir} OUTPUT_VARIABLE relative)
      string(APPEND content_${batch} "#include \"${relative}\"\n")
      list(APPEND members_${batch} ${source})
    endforeach()
    foreach(batch RANGE 1 ${batches})
      list(LENGTH members_${batch} size)
      if(size LESS 2)
        continue()
      endif()
      set(file ${dir}/${key}-${batch}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${content_${batch}}" @ONLY)
      set_source_files_properties(${members_${batch}} PROPERTIES HEADER_FILE_ONLY ON)
      target_sources(${target} PRIVATE ${file})
    endforeach()
  endforeach()
endfunction()

# tavs_library(<target> [DEPS <targets>...] [WITH <subfolders>...])
# Builds every .cpp directly in the calling folder into a static library.
# WITH folds subfolders into the same library where their families call each
# other both ways, so that one library cannot be cut into several.
function(tavs_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;WITH" ${ARGN})
  tavs_sources(sources ${ARG_WITH})
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC tavs_root ${ARG_DEPS} PRIVATE tavs_warnings)
  tavs_batch(${target})
  # Above the host layer the C library's printing, files, heap, clock and
  # threads fail to compile: the program's own services stand in for them.
  cmake_path(IS_PREFIX TAVS_PLATFORM_DIR ${CMAKE_CURRENT_SOURCE_DIR} in_platform)
  if(NOT in_platform)
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/foundation/HostBoundary.h)
  endif()
endfunction()

# The .cpp files of the calling folder and of the named subfolders.
function(tavs_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARGN)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tavs_test(<target> [DEPS <targets>...] [WITH <subfolders>...] [SHARDS <n>])
# One GoogleTest executable from the .cpp files of the calling folder and of
# its subfolders named in WITH (which mirror the library's families); SHARDS
# as for tavs_register_gtest.
function(tavs_test target)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;WITH" ${ARGN})
  tavs_sources(sources ${ARG_WITH})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main tavs_warnings)
  if(ARG_SHARDS)
    tavs_register_gtest(${target} SHARDS ${ARG_SHARDS})
  else()
    tavs_register_gtest(${target})
  endif()
  tavs_batch(${target})
endfunction()

# tavs_test_paths(<target> <NAME>=<path>...)
# Folders and programs of this checkout and build folder that a test program
# opens: each NAME becomes an expression of type const char[] naming its path.
# The paths are written into one generated source of the program, not onto
# every compile's command line: a define that holds the checkout's path
# differs between two clones, so that no object of the program compiled in
# one would serve the other from the compiler cache.
function(tavs_test_paths target)
  set(declarations "#pragma once\n")
  set(definitions "")
  foreach(pair IN LISTS ARGN)
    if(NOT pair MATCHES "^([A-Z][A-Z0-9_]*)=(.+)$")
      message(FATAL_ERROR "tavs_test_paths(${target}): '${pair}' is not NAME=path")
    endif()
    set(name ${CMAKE_MATCH_1})
    string(REPLACE "\\" "\\\\" path "${CMAKE_MATCH_2}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(APPEND declarations "extern \"C\" const char tavs_path_${name}[];\n")
    string(APPEND definitions "extern \"C\" const char tavs_path_${name}[] = \"${path}\";\n")
    target_compile_definitions(${target} PRIVATE ${name}=tavs_path_${name})
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-paths)
  file(GENERATE OUTPUT ${dir}/TestPaths.h CONTENT "${declarations}")
  file(GENERATE OUTPUT ${dir}/TestPaths.cpp CONTENT "${definitions}")
  target_sources(${target} PRIVATE ${dir}/TestPaths.cpp)
  target_compile_options(${target} PRIVATE -include ${dir}/TestPaths.h)
endfunction()

# How the tests are handed to ctest. Per case, every GoogleTest case is its
# own ctest entry (and process). Otherwise every test program is one entry,
# one process; with TAVS_TESTS_SHUFFLE it runs its cases in a shuffled order,
# TAVS_TESTS_PASSES times, from a fixed seed so that a failing order can be
# replayed with --gtest_random_seed. The sanitizer preset takes one pass: the
# default preset's second pass already checks that no case leans on another,
# and under the sanitizers the scenario programs' second pass was most of
# CI's time.
option(TAVS_TESTS_PER_CASE "Register every GoogleTest case with ctest on its own" ON)
option(TAVS_TESTS_SHUFFLE "Run each test program's cases shuffled and repeated (one entry per program)" OFF)
set(TAVS_TESTS_SEED 1 CACHE STRING "Seed of the shuffled test order")
set(TAVS_TESTS_PASSES 2 CACHE STRING "How many shuffled passes each test program makes")
# tavs_register_gtest(<target> [SHARDS <n> | EACH <source> [TOGETHER <Suite>...]] [ALONE <Suite.Case>...]
#                     [ALONE_LABEL <label>] [TIMEOUT <seconds>])
# SHARDS splits a long program's cases into n ctest entries (GoogleTest's
# sharding), each its own process, so that ctest runs them side by side; every
# case still runs, in each shard shuffled, in every pass. GoogleTest deals the
# cases out by their place in the file, not by what they cost, so two of the
# longest can land in one shard and leave it running alone at the end: each
# case named by ALONE is an entry of its own (<target>/<Case>, which ctest's
# record of costs can start first) and the shards leave it out; ALONE_LABEL
# gives those entries a ctest label, so that a run can leave them out
# (ctest -LE <label>). EACH <source> makes every case that the source declares
# on one line (TEST(Suite, Case) or TEST_F) an entry <target>/<Case> of its
# own, in place of shards: then ctest's record of costs orders every case, and
# the longest start first whatever their place in the file; an entry of one
# case runs it once (the shuffled passes are for the cases of one process).
# The cases it does not find that way (and none else) run in one more entry,
# <target>/rest, so that a case declared otherwise is still run. With EACH, the cases of a
# suite named by TOGETHER are one entry, <target>/<Suite>, in place of one
# each: their fixture plays once what they all read, which a process a case
# would play again in each; that entry carries ALONE_LABEL only when every
# case of it is named by ALONE, so that leaving the label out leaves out no
# case that ran before. TIMEOUT replaces the
# preset's limit for each entry: a scenario program runs whole game days, and
# on a busy machine or under the sanitizers a shard can take many times what
# it takes alone.
function(tavs_register_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS;EACH;TIMEOUT;ALONE_LABEL" "ALONE;TOGETHER")
  if(arg_TOGETHER AND NOT arg_EACH)
    message(FATAL_ERROR "tavs_register_gtest(${target}): TOGETHER needs EACH")
  endif()
  tavs_precompile(${target} <gtest/gtest.h>)
  if(TAVS_TESTS_PER_CASE)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
    return()
  endif()
  set(options "")
  if(TAVS_TESTS_SHUFFLE)
    set(options --gtest_shuffle --gtest_repeat=${TAVS_TESTS_PASSES} --gtest_random_seed=${TAVS_TESTS_SEED})
  endif()
  # The passes look for a case that leans on another; an entry that runs one
  # case has none to lean on, and a second pass of it (a game week, for the
  # longest) would only play the same thing again.
  set(single_options "")
  if(NOT arg_SHARDS AND NOT arg_EACH)
    add_test(NAME ${target} COMMAND ${target} ${options})
    if(arg_TIMEOUT)
      set_tests_properties(${target} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
    return()
  endif()
  set(shard_options ${options})
  set(each "")
  set(alone ${arg_ALONE})
  set(together_apart "")
  if(arg_EACH)
    cmake_path(ABSOLUTE_PATH arg_EACH BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE source)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} declared REGEX "^TEST(_F)?[(][A-Za-z0-9_]+, *[A-Za-z0-9_]+[)]")
    foreach(line IN LISTS declared)
      string(REGEX REPLACE "^TEST(_F)?[(]([A-Za-z0-9_]+), *([A-Za-z0-9_]+)[)].*" "\\2.\\3" case "${line}")
      string(REGEX REPLACE "[.].*" "" suite ${case})
      if(suite IN_LIST arg_TOGETHER)
        list(APPEND together_${suite} ${case})
        list(REMOVE_ITEM alone ${case})
      elseif(NOT case IN_LIST arg_ALONE)
        list(APPEND each ${case})
      endif()
    endforeach()
  endif()
  foreach(suite IN LISTS arg_TOGETHER)
    if(NOT together_${suite})
      message(FATAL_ERROR "tavs_register_gtest(${target}): ${arg_EACH} declares no case of ${suite}")
    endif()
    add_test(NAME ${target}/${suite} COMMAND ${target} ${options} --gtest_filter=${suite}.*)
    set_tests_properties(${target}/${suite} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests")
    if(arg_TIMEOUT)
      set_tests_properties(${target}/${suite} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
    set(unlabelled "")
    foreach(case IN LISTS together_${suite})
      if(NOT case IN_LIST arg_ALONE)
        list(APPEND unlabelled ${case})
      endif()
    endforeach()
    if(arg_ALONE_LABEL AND NOT unlabelled)
      set_tests_properties(${target}/${suite} PROPERTIES LABELS ${arg_ALONE_LABEL})
    endif()
    list(APPEND together_apart ${suite}.*)
  endforeach()
  if(alone OR each OR together_apart)
    set(apart ${alone} ${each} ${together_apart})
    list(JOIN apart ":" apart)
    list(APPEND shard_options --gtest_filter=-${apart})
    foreach(case IN LISTS alone each)
      string(REGEX REPLACE "^[^.]*[.]" "" short ${case})
      add_test(NAME ${target}/${short} COMMAND ${target} ${single_options} --gtest_filter=${case})
      # A name that no longer matches a case would pass running nothing.
      set_tests_properties(${target}/${short} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests")
      if(arg_TIMEOUT)
        set_tests_properties(${target}/${short} PROPERTIES TIMEOUT ${arg_TIMEOUT})
      endif()
      if(arg_ALONE_LABEL AND case IN_LIST alone)
        set_tests_properties(${target}/${short} PROPERTIES LABELS ${arg_ALONE_LABEL})
      endif()
    endforeach()
  endif()
  if(arg_EACH)
    add_test(NAME ${target}/rest COMMAND ${target} ${shard_options})
    if(arg_TIMEOUT)
      set_tests_properties(${target}/rest PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
    return()
  endif()
  math(EXPR last "${arg_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}/${shard} COMMAND ${target} ${shard_options})
    set_tests_properties(${target}/${shard} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${shard}")
    if(arg_TIMEOUT)
      set_tests_properties(${target}/${shard} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
  endforeach()
endfunction()

# GoogleTest's header costs more to compile than most test files themselves,
# so every test program can compile it once, ahead of its sources; the same
# for Google Benchmark and the JSON reader. Only where no compiler cache
# serves the build: clang writes the build folder's absolute path into a
# precompiled header, so with one every test object of a clone elsewhere
# misses the cache, which costs far more than the header saves. Not with
# GCC, which then reports warnings from inside the standard library's inlined
# code (and warnings are errors here).
find_program(TAVS_CCACHE ccache)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT TAVS_CCACHE)
  set(tavs_pch_default ON)
else()
  set(tavs_pch_default OFF)
endif()
option(TAVS_PRECOMPILE_HEADERS "Precompile the test, benchmark and JSON libraries' headers" ${tavs_pch_default})
function(tavs_precompile target)
  if(TAVS_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# tavs_bench(<target> [DEPS <targets>...] [WITH <subfolders>...])
function(tavs_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS;WITH" ${ARGN})
  tavs_sources(sources ${ARG_WITH})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark tavs_warnings)
  tavs_batch(${target})
  tavs_precompile(${target} <benchmark/benchmark.h>)
endfunction()
