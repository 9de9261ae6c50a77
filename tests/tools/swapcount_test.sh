#!/usr/bin/env bash
# libswapcount.so preloaded into the real velmora counts its buffer swaps: through EGL under SDL's
# offscreen driver, and through GLX on a virtual X display (skipped without Xvfb). SDL finds both swaps
# through its own look-ups, not through its symbol table, so this is what the wrapping has to catch.
# Usage: swapcount_test.sh <velmora executable> <libswapcount.so> <scratch folder>
set -u
exe=$1 shim=$2 out=$3
rm -rf "$out"
mkdir -p "$out/config"
export XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset WAYLAND_DISPLAY

count() { od -An -tu8 "$1" 2>/dev/null | tr -d ' ' || true; }
# Runs velmora with the shim until its counter reaches 10 and then rises again, for at most 90 s.
counts() {  # counts <name> <counter file>
  LD_PRELOAD=$shim VELM_SWAPCOUNT=$2 "$exe" 2>"$out/$1.log" &
  local pid=$! i first=
  for ((i = 0; i < 450; i++)); do
    kill -0 $pid 2>/dev/null || break
    local n; n=$(count "$2")
    if [[ -z $first ]] && ((${n:-0} >= 10)); then first=$n; fi
    if [[ -n $first ]] && ((${n:-0} > first)); then
      kill $pid; wait $pid
      echo "$1: $n swaps counted"
      return 0
    fi
    sleep 0.2
  done
  kill $pid 2>/dev/null; wait $pid
  echo "FAIL: $1: ${first:+first $first, }$(count "$2") swaps counted"
  cut -c1-300 "$out/$1.log"
  return 1
}

SDL_VIDEODRIVER=offscreen counts egl "$out/egl.count" || exit 1
command -v Xvfb >/dev/null || { echo "no Xvfb: the GLX path is not tried"; exit 0; }
unset SDL_VIDEODRIVER
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; i++)); do [[ -s $out/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$out/display")
counts glx "$out/glx.count"
rc=$?
kill $xvfb
exit $rc
