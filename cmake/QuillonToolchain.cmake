# Compiler cache, warnings and sanitizers for every target of the project.

find_program(QUILLON_CCACHE ccache)
if(QUILLON_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QUILLON_CCACHE})
endif()

# lld links a test program in a third of the time the default linker takes;
# with hundreds of programs that is most of a build's link time.
find_program(QUILLON_LLD ld.lld)
if(QUILLON_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Our own code builds without warnings; third-party headers come in as SYSTEM,
# so QUILLON_WERROR (on in the test commands) fails the build on a warning in
# our code only.
option(QUILLON_WERROR "Treat warnings in the project's own code as errors" OFF)
add_library(quillon_warnings INTERFACE)
target_compile_options(quillon_warnings INTERFACE -Wall -Wextra $<$<BOOL:${QUILLON_WERROR}>:-Werror>)

# The libFuzzer entry points need clang and its ASan/UBSan; the test build is
# such a build, so one build serves the tests and the entry points.
if(QUILLON_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLON_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(QUILLON_SANITIZE STREQUAL "")
    set(QUILLON_SANITIZE address)
  elseif(NOT QUILLON_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "QUILLON_FUZZ goes with QUILLON_SANITIZE 'address', not '${QUILLON_SANITIZE}'")
  endif()
endif()

if(QUILLON_SANITIZE STREQUAL "address")
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(QUILLON_SANITIZE STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
  # Boost.Asio's std::atomic_thread_fence calls draw -Wtsan from every
  # translation unit; TSan sees the fences' effects through the atomics anyway.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
elseif(NOT QUILLON_SANITIZE STREQUAL "")
  message(FATAL_ERROR "QUILLON_SANITIZE must be empty, 'address' or 'thread', not '${QUILLON_SANITIZE}'")
endif()
if(_san)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
if(QUILLON_SANITIZE STREQUAL "address")
  # UBSan's check descriptors make tens of megabytes of pointers per program;
  # linked position-dependent they need no run-time relocations. The debug
  # sections stay uncompressed: every test process symbolizes the stacks of
  # Qt's leaks at exit to match the suppressions, and inflating the libraries'
  # compressed debug information cost each process about 2 s of CPU.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()
if(QUILLON_FUZZ)
  # Every library is instrumented for coverage; only an entry point links
  # libFuzzer's main (quillon_fuzzer).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
