#!/usr/bin/env bash
# The real velmora window under a virtual X display carries what the desktop groups it by: WM_CLASS names
# the application id of the desktop entry (its StartupWMClass) as both instance and class, and the window
# has its own icon (_NET_WM_ICON, 128 x 128). The program runs under another file name (SDL would name the
# class after it), beside a link to its resources. Skips (77) when Xvfb, xdotool or xprop is missing.
# Usage: desktop_xvfb_test.sh <velmora executable> <application id> <scratch folder>
set -u
exe=$1
id=$2
out=$3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null || exit 77
# shellcheck source=../support/window_test.sh
source "$(dirname "$0")/../support/window_test.sh"
# The rest runs on a virtual display of its own, ready before the program starts.
own_display "$@"
rm -rf "$out"
mkdir -p "$out/config/velmora"
export XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS
err=$out/stderr.txt
pid=
mkdir -p "$out/bin"
ln -s "$(cd "$(dirname "$exe")" && pwd)/resources" "$out/bin/resources"
ln "$exe" "$out/bin/pond-program" 2>/dev/null || cp "$exe" "$out/bin/pond-program"

"$out/bin/pond-program" 2>"$err" &
pid=$!
await_window

class=$(xprop -id "$wid" WM_CLASS)
[[ $class == "WM_CLASS(STRING) = \"$id\", \"$id\"" ]] || fail "WM_CLASS is not the id \"$id\": $class"
# The icon may be set just after the window shows: wait for it.
icon=
for i in $(seq 50); do
  icon=$(xprop -id "$wid" _NET_WM_ICON | head -2)
  [[ $icon == *"Icon (128 x 128)"* ]] && break
  sleep 0.2
done
[[ $icon == *"Icon (128 x 128)"* ]] || fail "no 128 x 128 icon on the window: ${icon:0:200}"

kill "$pid"
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL: velmora exited with $rc on SIGTERM"; cut -c1-300 "$err"; exit 1; }
echo "WM_CLASS $id, icon 128 x 128"
