#!/usr/bin/env bash
# Sets everything up, builds and runs all tests once, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak detection on, warnings as errors); then fuzzes the filter
# language, the report template reader and the report expressions briefly.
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

echo "=== fuzzing the filter language, the report templates and the report expressions"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
seed="${FUZZ_SEED:-$(( $(date +%s) % 1000000 + 1 ))}"
echo "fuzz seed $seed (replay: FUZZ_SEED=$seed bash scripts/test.sh)"
# fuzz <target> <seconds> <longest input> <corpus folder>
fuzz() {
    local target="$1" seconds="$2" max_len="$3" seeds="$4"
    local corpus log="build/fuzz/$1.log"
    corpus="$(mktemp -d)"
    cp "$seeds"/* "$corpus"/
    echo "--- $target ($seconds s)"
    if ./build/fuzz/fuzz/"$target" -seed="$seed" -max_total_time="$seconds" -max_len="$max_len" \
           -artifact_prefix=build/fuzz/ "$corpus" >"$log" 2>&1; then
        tail -n 3 "$log"
    else
        cat "$log"
        echo "The fuzzer $target found a fault (seed $seed); the input is kept under build/fuzz/."
        exit 1
    fi
    rm -rf "$corpus"
}
fuzz fuzz_filter 30 256 fuzz/corpus
fuzz fuzz_template 15 4096 fuzz/corpus-template
fuzz fuzz_expression 15 256 fuzz/corpus-expression
