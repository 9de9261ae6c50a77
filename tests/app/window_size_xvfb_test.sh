#!/usr/bin/env bash
# The real velmora window under a virtual X display, resized by xdotool to odd sizes: 1 x 1 pixel, a few
# quick changes in a row, then 20000 x 800 (wider than any image the GPU makes, and than its viewport),
# then back to 1280 x 720. The pond must go on without a crash and without a single GL error (Mesa reports
# every one with MESA_DEBUG), say once that it draws the huge window smaller, keep the picture's
# proportions there, and draw its frames at 1280 x 720 again afterwards. Skips (77) when Xvfb or xdotool
# is missing. Usage: window_size_xvfb_test.sh <velmora executable> <scratch folder>
set -u
exe=$1
out=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
# shellcheck source=../support/window_test.sh
source "$(dirname "$0")/../support/window_test.sh"
# The rest runs on a virtual display of its own, ready before the program starts.
own_display "$@"
rm -rf "$out"
perf_settings "$out/config"
export XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy MESA_DEBUG=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
err=$out/stderr.txt

"$exe" 2>"$err" &
pid=$!
await_window
size() {
  xdotool windowsize "$wid" "$1" "$2" || fail "xdotool could not resize to $1 x $2"
}

sleep 1
size 1 1
sleep 1.5
for s in "2 1" "1 3" "640 1" "3 900" "1 1"; do
  size $s
  sleep 0.2
done
sleep 1
size 20000 800
line='Velmora: the window.s 20000 x 800 pixels are more than the pond can be drawn at; it is drawn at 8192 x 327 and scaled up\.'
await "$line" 60 || fail "no line for the huge window"
size 1280 720
n=$(grep -Ec 'Velmora perf: frame .* 1280x720 px' "$err")
await 'Velmora perf: frame .* 1280x720 px' 60 $((n + 1)) || fail "no frames at 1280 x 720 afterwards"
kill -0 "$pid" 2>/dev/null || fail "velmora ended early"
kill "$pid"
wait "$pid"
status=$?
((status == 0)) || fail "exit status $status"
(($(grep -Ec -- "$line" "$err") == 1)) || fail "the huge window's line is not there exactly once"
# With MESA_DEBUG set the driver also says that the GL thread velmora asks for on a software rasteriser
# overrides its default; that line is no error.
others=$(grep -Ev -e '^Velmora perf: ' -e "$line" -e '^ATTENTION: default value of option mesa_glthread overridden' "$err")
[[ -z $others ]] || fail "other lines in the log: $others"
grep -q 'Mesa' "$err" && fail "GL errors"
echo "ok: 1 x 1, quick odd sizes, 20000 x 800 drawn at 8192 x 327, back at 1280 x 720, no GL error"
