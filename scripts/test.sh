#!/usr/bin/env bash
# Sets everything up, builds and runs all tests once, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak detection on, warnings as errors); then fuzzes the filter
# language, the RTF reader, the report template reader and the report expressions briefly.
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

echo "=== fuzzing the filter language (30 s), the RTF reader, the report templates and the report expressions (15 s each)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
seed="${FUZZ_SEED:-$(( $(date +%s) % 1000000 + 1 ))}"
echo "fuzz seed $seed (replay: FUZZ_SEED=$seed bash scripts/test.sh)"
# Fonts looked up through fontconfig stay cached for the life of the process; that is no leak.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"

# fuzz <target> <seconds> <seed corpus folder> <longest input> [more libFuzzer options]
fuzz() {
    local target="$1" seconds="$2" seeds="$3" max_len="$4"
    shift 4
    local corpus log="build/fuzz/$target.log"
    corpus="$(mktemp -d)"
    cp "$seeds"/* "$corpus"/
    if ./build/fuzz/fuzz/"$target" -seed="$seed" -max_total_time="$seconds" -max_len="$max_len" \
           -artifact_prefix=build/fuzz/ "$@" "$corpus" >"$log" 2>&1; then
        tail -n 3 "$log"
    else
        cat "$log"
        echo "The fuzzer found a fault in $target (seed $seed); the input is kept under build/fuzz/."
        exit 1
    fi
    rm -rf "$corpus"
}
fuzz fuzz_filter 30 fuzz/corpus 256
fuzz fuzz_rtf 15 fuzz/corpus_rtf 4096 -dict=fuzz/rtf.dict
fuzz fuzz_template 15 fuzz/corpus-template 4096
fuzz fuzz_expression 15 fuzz/corpus-expression 256
