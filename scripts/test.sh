#!/usr/bin/env bash
# Sets everything up, builds and runs all tests: once in the development build and once built
# with AddressSanitizer and UndefinedBehaviorSanitizer.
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
