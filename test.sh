#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs the whole test suite:
# the normal build, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, and a
# short fuzzing run of the save-file readers.
#   ./test.sh          everything
#   ./test.sh quick    the normal build's suite only
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-full}
scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTALOFT_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
[ "$mode" = quick ] && exit 0

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENTALOFT_SANITIZE=address -DVENTALOFT_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"
# Leaks inside third-party libraries (fontconfig, libdbus) are suppressed by
# tests/lsan.supp; our own code is not.
asan_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp")
env "${asan_env[@]}" ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE 'slow|xvfb'
# The window tests under Xvfb: when SDL closes the display, Mesa unloads its
# software driver, and the blocks the driver's globals held then read as leaks
# from an unknown module that no suppression can name. Preloading the driver
# keeps it loaded to the end, so those blocks stay reachable.
dri=$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$dri" ]; then
  env "${asan_env[@]}" LD_PRELOAD="$dri" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -L xvfb -LE slow
else
  echo "(Mesa's swrast_dri.so not found: the window tests run without leak checks)"
  env "${asan_env[@]}" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -L xvfb -LE slow
fi

echo "== ThreadSanitizer (threaded tests)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENTALOFT_SANITIZE=thread -DVENTALOFT_TESTS=ON >/dev/null
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads

if [ -x scripts/fuzz.sh ]; then
  echo "== Fuzzing the save-file readers"
  scripts/fuzz.sh 60
fi
