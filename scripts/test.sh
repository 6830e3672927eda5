#!/usr/bin/env bash
# Sets everything up, builds and runs all tests: once in the development build and once built
# with AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the filter language briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

for preset in dev asan; do
    echo "=== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    echo "=== $preset tests"
    ctest --preset "$preset" -j"$jobs"
done

echo "=== fuzzing the filter language (30 s)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
corpus="$(mktemp -d)"
cp fuzz/corpus/* "$corpus"/
./build/fuzz/fuzz/fuzz_filter -max_total_time=30 -max_len=256 "$corpus" 2>&1 | tail -n 3
rm -rf "$corpus"
