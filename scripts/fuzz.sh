#!/usr/bin/env bash
# Builds the save-file fuzzer (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs it for SECONDS
# (default 60) over the three save-file readers and the wallet check.
# Exits non-zero on a crash, a sanitizer report, a failed check or a hang.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"

corpus="$build/corpus"
mkdir -p "$corpus"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/save_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -dict=tests/fuzz/save.dict -artifact_prefix="$build/" -print_final_stats=1 \
  "$corpus" tests/fuzz/seeds

# The translation catalog reader, a tenth of the time, from the game's own catalogs.
mo_corpus="$build/mo-corpus"
mkdir -p "$mo_corpus"
for po in po/*.po; do msgfmt -o "$mo_corpus/$(basename "$po" .po).mo" "$po"; done
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/mo_fuzzer" -max_total_time="$(( (seconds + 9) / 10 ))" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$build/mo-" -print_final_stats=1 "$mo_corpus"
