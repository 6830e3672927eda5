#!/usr/bin/env bash
# Starts a built program the way a new user would see it: on a virtual screen with a window
# manager (openbox), in a fresh home folder, and takes screenshots.
#
#   bash scripts/look.sh <program> <folder for the pictures> [step...]
#
# Steps, in order: "damaged" puts an "auftrag.auf" of random bytes into the document folder
# before the start (give it first); "shot" takes a screenshot; "wait:<seconds>"; anything else
# is a key for xdotool ("alt+d", "Return", "ctrl+q"). A screenshot is taken after the start and
# at the end; the program's output and exit code go to <folder>/output.txt.
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,11p' "$0"; exit 2; }

if [ -z "${KOLVANE_LOOK_INSIDE:-}" ]; then
    program=$(realpath "$1")
    mkdir -p "$2"
    shots=$(realpath "$2")
    shift 2
    KOLVANE_LOOK_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$shots" "$@"
fi

program=$1 shots=$2
shift 2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -p "$HOME/Documents/Kolvane"
if [ "${1:-}" = damaged ]; then
    head -c 8192 /dev/urandom >"$HOME/Documents/Kolvane/auftrag.auf"
    shift
fi

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" >"$shots/output.txt" 2>&1 &
pid=$!
sleep 4
n=1
shot() { import -window root "$shots/shot$n.png"; n=$((n + 1)); }
shot
for step in "$@"; do
    case $step in
    shot) shot ;;
    wait:*) sleep "${step#wait:}" ;;
    *) xdotool key "$step"; sleep 1 ;;
    esac
done
sleep 1
shot
kill "$pid" 2>/dev/null || true
code=0
wait "$pid" || code=$?
echo "exit code: $code" >>"$shots/output.txt"
kill "$wm" 2>/dev/null || true
