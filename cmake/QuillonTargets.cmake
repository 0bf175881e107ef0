# Helpers that give every library, test, benchmark and fuzzer the same shape.

# A unity build compiles a target's sources a few to a unit, so the headers
# they share (Qt, Boost, GoogleTest: half or more of a source's compile time)
# are parsed once a batch instead of once a source. The sources of one target
# must then not clash in their file-local names. Batches of
# QUILLON_UNITY_BATCH_SIZE keep a small target in one unit while the big ones
# still spread over two cores.
option(QUILLON_UNITY "Compile the sources of libraries and test programs in batches (unity build)" OFF)
set(QUILLON_UNITY_BATCH_SIZE 8 CACHE STRING "Sources compiled together in one unit")
function(quillon_unity target)
  if(QUILLON_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUILLON_UNITY_BATCH_SIZE})
    # GCC takes the included sources for headers, and a class in an anonymous
    # namespace for a header's class that every includer would copy.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# quillon_library(NAME [SOURCES...]) - the library of one area; an area
# that has no sources yet still builds a real (empty) library. Static, or
# shared with QUILLON_SHARED_LIBS (the test builds: every test program would
# otherwise carry its own copy of the application and its sanitizer data).
function(quillon_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has no sources yet.\n")
    endif()
    set(sources ${stub})
  endif()
  if(QUILLON_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_link_libraries(${name} PRIVATE quillon_warnings)
  quillon_unity(${name})
endfunction()

# Test cases run a few dozen to a process: a process costs the sanitizers'
# start-up and, for the application, an application object and loaded QML
# libraries, which would otherwise be paid once per case. Each program's cases
# are split into shards of about QUILLON_CASES_PER_PROCESS (counted from its
# sources' TEST macros); each shard is one ctest entry ("NAME.N"), and a
# failing case is named in that entry's output. ISOLATED keeps a process per
# case for a program whose cases cannot share one (the library's global start
# and stop, signals, exit codes); QUILLON_PROCESS_PER_CASE does that for every
# program, so ctest -R can pick single cases (the ThreadSanitizer pass).
set(QUILLON_CASES_PER_PROCESS 24 CACHE STRING "Test cases that share one process")
# Every entry keeps a core busy and takes one of the "cores" a resource
# file offers (the test command gives ctest one with a core per job), except
# the entries that spend most of their time waiting on devices that restart
# or a LAN that is cut: those take none, so ctest runs them beside as many
# others as there are cores. Without a resource file ctest ignores it.
set(QUILLON_BUSY RESOURCE_GROUPS cores:1)
option(QUILLON_PROCESS_PER_CASE "Run every test case in a process of its own" OFF)

# quillon_gtest(NAME SOURCES ... LIBS ...) - one test executable. Fuzzing
# builds skip the tests. TEST_PREFIX (optional) goes in front of every case's
# ctest name when cases run a process each, so an area can select its cases
# with ctest -R; INCLUDES adds private include folders (such as an area's test
# support). THREADED marks a program whose cases exercise threads of our own:
# the target threaded_tests builds just those and their cases carry the ctest
# label "threaded", which is what the ThreadSanitizer pass runs: a case added
# to such a program is in that pass without being named anywhere else.
# ISOLATED: see above.
function(quillon_gtest name)
  if(NOT QUILLON_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "THREADED;ISOLATED" "TEST_PREFIX;QT_APP" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${T_INCLUDES})
  quillon_unity(${name})
  if(T_QT_APP STREQUAL "GUI" OR T_QT_APP STREQUAL "CORE")
    # The Qt main makes the application object once per process, before any
    # test, in user folders of its own (tests/app/support/QtTestMain.cpp).
    string(TOLOWER ${T_QT_APP} kind)
    set(main quillon_qt_${kind}_test_main)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  elseif(T_QT_APP)
    message(FATAL_ERROR "quillon_gtest(${name}): QT_APP is GUI or CORE, not '${T_QT_APP}'")
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillon_test_support GTest::gmock ${main} quillon_warnings)
  if(QUILLON_SANITIZE STREQUAL "address")
    # UBSan's vptr check instruments every member call, and a test source,
    # all calls, takes half again as long to compile with it. The libraries
    # and the application, whose code the tests drive, keep it.
    target_compile_options(${name} PRIVATE -fno-sanitize=vptr)
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen")
  set(labels)
  if(T_THREADED)
    if(NOT TARGET threaded_tests)
      add_custom_target(threaded_tests)
    endif()
    add_dependencies(threaded_tests ${name})
    set(labels LABELS threaded)
  endif()
  if(T_ISOLATED OR QUILLON_PROCESS_PER_CASE)
    # Cases are listed at test time, inside the network sandbox.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_TEST_PREFIX}"
      PROPERTIES ENVIRONMENT "${environment}" ${labels} ${QUILLON_BUSY})
    return()
  endif()
  set(cases 0)
  foreach(source IN LISTS T_SOURCES)
    file(STRINGS ${source} macros REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)[ \t]*\\(")
    list(LENGTH macros count)
    math(EXPR cases "${cases} + ${count}")
  endforeach()
  math(EXPR shards "(${cases} + ${QUILLON_CASES_PER_PROCESS} - 1) / ${QUILLON_CASES_PER_PROCESS}")
  if(shards LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" ${labels} ${QUILLON_BUSY})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name})
    set_tests_properties(${name}.${shard} PROPERTIES ${labels} ${QUILLON_BUSY}
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# quillon_benchmark(NAME SOURCES ... LIBS ... [QT_APP]) - QT_APP gives the
# program a main that makes the application object first (bench/app/support).
# In a test build each benchmark also runs once, briefly, as a ctest case
# (bench.NAME), so a broken benchmark fails the tests; its figures mean
# nothing there.
function(quillon_benchmark name)
  cmake_parse_arguments(B "QT_APP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  if(B_QT_APP)
    set(main quillon_qt_bench_main)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    set(main benchmark::benchmark_main)
  endif()
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark ${main} quillon_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(QUILLON_BUILD_TESTS)
    # Each in a network sandbox of its own (the tests make theirs), so the
    # benchmarks' fixed ports do not meet and they run side by side. A
    # benchmark that gives up with an error fails.
    add_test(NAME bench.${name}
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/netns-run $<TARGET_FILE:${name}> --benchmark_min_time=0.000001)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench ${QUILLON_BUSY}
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# quillon_fuzzer(NAME SOURCES ... LIBS ... [INCLUDES ...] [CORPUS DIR]) - a
# libFuzzer entry point: with -DQUILLON_FUZZ=ON (clang) linked with libFuzzer
# as NAME and run by hand; the target fuzzers builds them all. An entry point
# with a seed corpus is also built in a test build, with a plain driver main
# (NAME_test), and runs there as a ctest case (fuzz.NAME): every seed, then
# QUILLON_FUZZ_MUTATIONS mutated inputs from a fixed seed. The test command's
# build does both. INCLUDES as for quillon_gtest.
set(QUILLON_FUZZ_MUTATIONS 300 CACHE STRING "Mutated inputs each fuzz entry point runs as a test")
function(quillon_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS;INCLUDES" ${ARGN})
  set(programs)
  if(QUILLON_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # The entry points alone, without the programs and tools around them.
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name})
    list(APPEND programs ${name})
  endif()
  if(QUILLON_BUILD_TESTS AND F_CORPUS)
    add_executable(${name}_test ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/FuzzDriver.cpp)
    add_test(NAME fuzz.${name}
      COMMAND ${name}_test -runs=${QUILLON_FUZZ_MUTATIONS} -seed=1 ${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ${QUILLON_BUSY})
    list(APPEND programs ${name}_test)
  endif()
  foreach(program IN LISTS programs)
    target_include_directories(${program} PRIVATE ${F_INCLUDES})
    target_link_libraries(${program} PRIVATE ${F_LIBS} quillon_warnings)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
