# Shared by the project's commands: where builds go and how they are made.
# shellcheck shell=bash
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${QUILLON_JOBS:-$(nproc)}
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR=$top
# Debug builds would otherwise hash the build folder into every object, so
# clones and worktrees of the project could never share the cache.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Every build compiles the sources of each library and test program a few to
# a unit, so the tests check the units a user's build compiles;
# QUILLON_UNITY=OFF compiles them one by one, so that an edit of one source
# recompiles only that source.
unity=${QUILLON_UNITY:-ON}
# The test build's settings: the test command's, and those of CONTRIBUTING's
# quick loop in the same folder, which then recompiles nothing of the other's.
# One clang build with ASan and UBSan serves the tests and links the libFuzzer
# entry points too (QUILLON_FUZZ), so code only clang refuses fails it.
test_build_options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DQUILLON_SANITIZE=address
  -DQUILLON_FUZZ=ON -DQUILLON_SHARED_LIBS=ON -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCH=ON
  -DQUILLON_UNITY="$unity" -DQUILLON_WERROR=ON)

# configure_and_build DIR [CMAKE ARGS...]
# A folder configured before with the same arguments is not configured again:
# the build itself runs cmake when a CMakeLists.txt or a listed folder changed,
# so a build with nothing changed starts nothing.
configure_and_build() {
  local dir=$1
  shift
  local arguments
  arguments=$(printf '%s\n' "$top" "$@")
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.configured-with" 2>/dev/null)" != "$arguments" ]; then
    cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
    printf '%s\n' "$arguments" >"$dir/.configured-with"
  fi
  cmake --build "$dir" -j "$jobs"
}

# The libFuzzer build (clang): scripts/fuzz makes it, and the test command too,
# so that code only clang refuses fails a round. Only the entry points and
# what they link are built.
build_fuzzers() {
  cmake -S "$top" -B "$top/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUILLON_FUZZ=ON -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF -DQUILLON_UNITY="$unity" >/dev/null &&
    cmake --build "$top/build/fuzz" -j "$jobs" --target fuzzers
}

# run_tests LOG COMMAND...: runs a test command with its output also kept in
# LOG, for failures_of.
run_tests() {
  local - log=$1
  set -o pipefail
  shift
  "$@" 2>&1 | tee "$log"
}

# failures_of LOG: the output of each test that failed in LOG, printed again
# where a reader of a long run's last lines finds it (the last 120 lines of
# each).
failures_of() {
  grep -v '\*\*\*Skipped' "$1" 2>/dev/null | grep -q '^ *[0-9]*/[0-9]* Test  *#[0-9]*: .*\*\*\*' || return 0
  echo "What the failing tests of $1 printed:"
  awk 'function flush(  i, from) {
         if (!failed) return
         print lines[0]; from = n > 121 ? n - 120 : 1
         if (from > 1) print "[...]"
         for (i = from; i < n; i++) print lines[i] }
       /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { flush(); n = 0; failed = /\*\*\*/ && !/\*\*\*Skipped/ }
       /^ +Start +[0-9]+: / { next }
       { lines[n++] = $0 }
       END { flush() }' "$1"
}
