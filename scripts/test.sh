#!/usr/bin/env bash
# Sets everything up, builds and runs all tests once, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak detection on, warnings as errors); then fuzzes the filter
# language briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

# The compiler cache lives outside the clone; its base folder makes a clone in another folder
# hit the same entries.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kolvane-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_NOHASHDIR=1

echo "=== asan build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
echo "=== asan tests"
ctest --preset asan -j"$jobs"

echo "=== fuzzing the filter language (30 s)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
corpus="$(mktemp -d)"
cp fuzz/corpus/* "$corpus"/
seed="${FUZZ_SEED:-$(( $(date +%s) % 1000000 + 1 ))}"
log="build/fuzz/fuzz_filter.log"
echo "fuzz seed $seed (replay: FUZZ_SEED=$seed bash scripts/test.sh)"
if ./build/fuzz/fuzz/fuzz_filter -seed="$seed" -max_total_time=30 -max_len=256 \
       -artifact_prefix=build/fuzz/ "$corpus" >"$log" 2>&1; then
    tail -n 3 "$log"
else
    cat "$log"
    echo "The fuzzer found a fault (seed $seed); the input is kept under build/fuzz/."
    exit 1
fi
rm -rf "$corpus"
