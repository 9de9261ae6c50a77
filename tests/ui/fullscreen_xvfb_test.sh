#!/usr/bin/env bash
# The real velmora window on a 1920 x 1080 virtual X display without a window manager, switched to full
# screen with F11: nothing manages the window, so it stays 1280 x 720 on screen, and the pond and the
# overlay must be drawn for that size (the perf line's frame size, and the toolbar's symbols at the bottom
# of the window as a person sees it), before the switch, while "in full screen" and after the switch back.
# Skips (77) when Xvfb, xdotool, ImageMagick or Python's imaging module is missing.
# Usage: fullscreen_xvfb_test.sh <velmora executable> <scratch folder>
set -u
exe=$1
out=$2
py=/usr/bin/python3
[[ -x $py ]] || py=python3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77
"$py" -c 'import PIL' 2>/dev/null || exit 77
# shellcheck source=../support/window_test.sh
source "$(dirname "$0")/../support/window_test.sh"
# The rest runs on a virtual display of its own, ready before the program starts.
own_display -s "-screen 0 1920x1080x24" "$@"
rm -rf "$out"
perf_settings "$out/config"
# The toolbar of a 1280 x 720 overlay: its symbols in pond blue inside the 362 x 62 strip centred 12
# above the window's bottom. Laid out for a larger window, the strip lies below the window's edge.
cat >"$out/toolbar.py" <<'PY'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
if img.size != (1280, 720):
    print(f"window shot is {img.size[0]} x {img.size[1]}")
    sys.exit(1)
blue = lambda p: abs(p[0] - 158) < 30 and abs(p[1] - 200) < 30 and abs(p[2] - 255) < 30
n = sum(1 for x in range(459, 821) for y in range(646, 708) if blue(img.getpixel((x, y))))
print(f"{n} pond-blue pixels in the toolbar's strip")
sys.exit(0 if n > 150 else 1)
PY
export XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
err=$out/stderr.txt

# Waits (up to 30 s) for two more perf lines, and checks that the later one is of a 1280 x 720 frame and
# that the window shows the toolbar where a 1280 x 720 overlay has it.
steady() {
  local n
  n=$(grep -c 'Velmora perf: frame' "$err")
  await 'Velmora perf: frame' 30 $((n + 2)) || fail "$1: no perf lines"
  grep 'Velmora perf: frame' "$err" | tail -1 | grep -q ' 1280x720 px' ||
    fail "$1: the frame is not drawn at 1280 x 720: $(grep 'Velmora perf: frame' "$err" | tail -1)"
  for k in 1 2 3 4 5; do
    import -window "$wid" "$out/$1.png" && "$py" "$out/toolbar.py" "$out/$1.png" >"$out/$1.txt" && return 0
    sleep 1
  done
  fail "$1: no toolbar at the bottom of the window ($(cat "$out/$1.txt"))"
}

"$exe" 2>"$err" &
pid=$!
await_window
xdotool windowfocus "$wid" 2>/dev/null
steady windowed
xdotool key --window "$wid" F11
steady fullscreen
xdotool key --window "$wid" F11
steady back
kill -0 "$pid" 2>/dev/null || fail "velmora ended early"
kill "$pid"
wait "$pid"
status=$?
((status == 0)) || fail "exit status $status"
echo "ok: drawn at 1280 x 720 with its toolbar in the window, windowed, after F11 and after F11 again"
