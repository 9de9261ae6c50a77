#!/usr/bin/env bash
# The real velmora window under a virtual X display, its panels opened with the toolbar's buttons: the
# field guide (its list, then an entry stepped three times with the right arrow), the settings (the
# density slider dragged, and the settings file follows) and the about panel. Each panel must show
# frosted glass: over a blank strip of the panel the pond moves on behind it, blurred. Skips (77) when
# Xvfb, xdotool or ImageMagick is missing. Usage: panels_xvfb_test.sh <velmora executable> <scratch folder>
set -u
exe=$1
out=$2
py=/usr/bin/python3
[[ -x $py ]] || py=python3
command -v Xvfb >/dev/null && command -v import >/dev/null && command -v xdotool >/dev/null || exit 77
display=$(dirname "$0")/../../tools/virtual-display
"$py" -c 'import PIL' 2>/dev/null || exit 77
rm -rf "$out"
mkdir -p "$out/config"
cat >"$out/check.py" <<'PY'
import plistlib, sys
from PIL import Image

what, folder = sys.argv[1], sys.argv[2]
def load(n):
    return Image.open(f"{folder}/{n}.png").convert("L")

if what == "lit":
    img = load("start")
    sys.exit(0 if sum(1 for p in img.getdata() if p > 40) > 500 else 1)

ok = True
def check(name, cond, text):
    global ok
    print(("ok   " if cond else "FAIL ") + name + ": " + text)
    ok = ok and cond

def strip(img, box):
    x0, y0, x1, y1 = box
    return [[img.getpixel((x, y)) for x in range(x0, x1)] for y in range(y0, y1)]

def frosted(name, box):
    # Two shots a second apart: behind the glass the pond drifts on (pixels change though the panel's own
    # drawing stands still), dimmed by the glass; an opaque fill would never change.
    a, b = strip(load(name + "1"), box), strip(load(name + "2"), box)
    n = sum(len(r) for r in a)
    changed = sum(1 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) if abs(pa - pb) >= 2) / n
    mean = sum(sum(r) for r in a) / n
    check(name + " glass", changed > 0.02 and mean < 90, f"{changed:.2%} changed, mean {mean:.1f}")

def differs(n1, n2, box, least):
    a, b = strip(load(n1), box), strip(load(n2), box)
    d = sum(1 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) if abs(pa - pb) > 30)
    check(f"{n1} -> {n2}", d > least, f"{d} pixels differ")

frosted("settings", (430, 425, 850, 630))
frosted("about", (430, 350, 850, 630))
frosted("guide", (430, 40, 850, 630))
# Each panel is on screen: its text differs from the plain pond.
differs("start", "settings1", (430, 380, 850, 620), 5000)
differs("start", "about1", (430, 350, 850, 620), 5000)
differs("start", "guide1", (430, 60, 850, 600), 10000)
# Three steps through the guide: each entry's title and text differ from the one before.
for i in range(3):
    differs(f"entry{i}", f"entry{i + 1}", (430, 60, 850, 300), 300)
with open(f"{folder}/config/velmora/defaults.plist", "rb") as f:
    d = plistlib.load(f)["velmora.settings"]["density"]
check("density saved", 0.6 < d <= 1, f"density {d}")
sys.exit(0 if ok else 1)
PY
export XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER
for attempt in 1 2; do
rm -f "$out/lit"
"$display" bash -c '
  exe=$1 out=$2 py=$3
  shot() { import -window root "$out/$1.png"; }
  pair() { shot "$1"1; sleep 1; shot "$1"2; }
  "$exe" 2>"$out/stderr.txt" & pid=$!
  for i in $(seq 40); do
    sleep 1
    shot start 2>/dev/null && "$py" "$out/check.py" lit "$out" && { touch "$out/lit"; break; }
  done
  [[ -e $out/lit ]] || { kill $pid; wait $pid; echo "the pond never lit"; exit 3; }
  wid=$(xdotool search --name Velmora | head -1)
  xdotool windowfocus "$wid" 2>/dev/null
  # The toolbar: seven 42-point buttons 8 apart, centred, their middles 31 above the bottom 12.
  # Presses and releases are held apart and the pointer stays until the release has been seen: a button
  # acts on a release over it, and a sanitizer frame on a small machine outlasts a quick click.
  button() { xdotool mousemove $((470 + 50 * $1)) 677; sleep 0.6; xdotool mousedown 1; sleep 0.4; xdotool mouseup 1; sleep 1; xdotool mousemove 1200 300; }
  shot start
  # A first tap on open water, so the window has seen the pointer before the first button.
  xdotool mousemove 1200 120; sleep 0.5; xdotool click 1; sleep 1
  button 1; sleep 2; pair settings
  # Drag the density knob (its row is the first, at 0.5, 458 points down) towards the right end.
  # Slow steps: a sanitizer build draws a frame in a few tenths of a second.
  xdotool mousemove 643 458; sleep 0.6; xdotool mousedown 1; sleep 0.6
  for x in 660 690 720 750; do xdotool mousemove $x 458; sleep 0.4; done
  xdotool mouseup 1; sleep 1
  button 6; sleep 2; pair about
  button 0; sleep 4; pair guide
  xdotool mousemove 480 140; sleep 0.6; xdotool mousedown 1; sleep 0.4; xdotool mouseup 1; sleep 1; xdotool mousemove 1200 300; sleep 1; shot entry0
  for i in 1 2 3; do xdotool key Right; sleep 1.5; shot entry$i; done
  xdotool key Escape; sleep 0.3; xdotool key Escape; sleep 0.5; shot closed
  kill -0 $pid || { echo "velmora ended early"; exit 1; }
  kill $pid; wait $pid; echo "exit status $?" ' _ "$exe" "$out" "$py" | tee "$out/log.txt"
[[ -e $out/lit ]] && break
done
grep -q "exit status 0" "$out/log.txt" || { echo "velmora did not end cleanly"; cat "$out/stderr.txt"; exit 1; }
"$py" "$out/check.py" all "$out"
