#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test (README command b),
# in two builds:
#   build/           GCC, warnings as errors, every file compiled on its own: the unit
#                    suites (with the layering check) and the conformance runner;
#   build-sanitize/  clang with AddressSanitizer, UndefinedBehaviorSanitizer and
#                    libFuzzer's instrumentation: the same tests, where a leak or
#                    undefined behaviour fails, then each fuzz target for
#                    VELK_FUZZ_SECONDS seconds (30 by default; 0 skips them).
# VELK_BUILD_DIR picks the first build's folder (default: build) and VELK_CMAKE_ARGS adds
# configure options to it; VELK_SANITIZE=0 skips the second build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELK_BUILD_DIR:-$root/build}
sanitize_build=$root/build-sanitize
fuzz_seconds=${VELK_FUZZ_SECONDS:-30}
jobs=$(nproc)

bash "$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen

# Configures and builds folder $1 with the configure options that follow, then runs its
# fast tests (label unit, and xvfb: the demo programs under an X server of their own)
# and, when the corpus is there, the conformance runner (time budget $2).
build_and_test() {
  local dir=$1 budget=$2
  shift 2
  cmake -S "$root" -B "$dir" -G Ninja -DVELK_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" -L "unit|xvfb" --output-on-failure -j"$jobs"
  if ctest --test-dir "$dir" -N -L conformance | grep -q 'Total Tests: [1-9]'; then
    ctest --test-dir "$dir" -L conformance --output-on-failure --timeout "$budget"
  fi
}

# shellcheck disable=SC2086
build_and_test "$build" 900 ${VELK_CMAKE_ARGS:-}

[ "${VELK_SANITIZE:-1}" = 0 ] && exit 0
if ! command -v clang++ >/dev/null; then
  echo "test-all.sh: clang++ not found, the sanitizer build is skipped"
  exit 0
fi
# intercept_tls_get_addr=0: clang 14's LeakSanitizer misreads the dynamic TLS of libraries
# loaded later (Qt's image plugins) under Debian 12's glibc, and its tracer crashes at exit
# ("Tracer caught signal 11"), depending only on how a test binary happens to be laid out.
# The library's own thread-local data is in the executable's static TLS, which it still
# scans.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Debug keeps Qt's own assertions on; -O1 with line tables runs the tests and the fuzz
# targets several times faster than -O0 and still names every line of a report.
build_and_test "$sanitize_build" 600 -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" -DVELK_FUZZ=ON -DVELK_UNITY=ON \
  -DVELK_BUILD_BENCH=OFF -DVELK_FUZZ_SECONDS="$fuzz_seconds"
if [ "$fuzz_seconds" != 0 ]; then
  ctest --test-dir "$sanitize_build" -L fuzz --output-on-failure -j"$jobs" \
    --timeout $((fuzz_seconds * 3 + 120))
fi
