#!/usr/bin/env bash
# The real velmora window under a virtual X display, driven by synthetic keys and pointer gestures:
# "l" labels the organisms, taps across the pond grab one (its ring and the two round buttons show),
# "m" switches the murk off and on again (and the settings file follows), Ctrl+R reshuffles the pond,
# Alt and a pointer resting at the top edge show the menu bar, whose View menu switches the murk off,
# and a drag across the pond leaves the program running. Skips (77) when Xvfb,
# xdotool or ImageMagick is missing. Usage: overlay_xvfb_test.sh <velmora executable> <scratch folder>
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
from PIL import Image, ImageChops

def load(n):
    return Image.open(f"{sys.argv[2]}/{n}.png").convert("RGB")

def count(img, test):
    return sum(1 for p in img.getdata() if test(p))

whiteish = lambda p: min(p) > 150 and max(p) - min(p) < 45
pondblue = lambda p: abs(p[0] - 158) < 30 and abs(p[1] - 200) < 30 and abs(p[2] - 255) < 30
what = sys.argv[1]
# The bar's row 8 away from its titles: all of it the overlay's glass colour (9, 15, 22 at 0.96), which
# the pond's darkest water (about 7, 9, 11) is not.
def bar(img):
    row = [img.getpixel((x, 8)) for x in range(300, 1200)]
    return all(abs(p[0] - 9) <= 5 and abs(p[1] - 15) <= 5 and abs(p[2] - 22) <= 5 for p in row)
if what in ("bar", "nobar"):  # polled while the program catches up (slow under the sanitizers)
    sys.exit(0 if bar(load(sys.argv[3])) == (what == "bar") else 1)
if what == "ring":  # polled: shot argv[3] shows the grab ring and buttons
    sys.exit(0 if count(load(sys.argv[3]), pondblue) > count(load("nonames"), pondblue) + 40 else 1)
if what == "morewhite":  # polled: shot argv[3] shows labels the unlabelled shot lacks
    sys.exit(0 if count(load(sys.argv[3]), whiteish) > count(load("nonames"), whiteish) + 400 else 1)
if what == "lit":
    sys.exit(0 if count(load("start").convert("RGB"), lambda p: max(p) > 40) > 500 else 1)
ok = True
def check(name, cond, text):
    global ok
    print(("ok   " if cond else "FAIL ") + name + ": " + text)
    ok = ok and cond

start, names, nonames = load("start"), load("names"), load("nonames")
w0, w1 = count(nonames, whiteish), count(names, whiteish)
check("names", w1 > w0 + 400, f"{w0} -> {w1} label pixels")
b0, b1 = count(nonames, pondblue), count(load("taps"), pondblue)
check("grab ring and buttons", b1 > b0 + 40, f"{b0} -> {b1} pond-blue pixels")
before, after = load("murkoff"), load("reshuffled")
changed = count(ImageChops.difference(before, after).convert("L"), lambda v: v > 24)
check("reshuffle", changed > 15000, f"{changed} pixels changed")
menu = load("menu")
row = [menu.getpixel((x, 8)) for x in range(300, 1200)]
check("menu bar", bar(menu), f"row 8 from {min(row)} to {max(row)}")
check("menu bar at the top edge", bar(load("topedge")), "")
# The View menu's murk item, judged by the settings file: the pond's own changes cannot spoil it.
menu = [float(v) for v in open(f"{sys.argv[2]}/menumurk.txt").read().split()]
check("murk from the View menu", menu == [0.0], f"saved murk amount {menu}")
check("menu bar hides again", not bar(load("menumurk")), "")
check("no menu bar before Alt", not bar(load("nonames")), "")
murks = [float(v) for v in open(f"{sys.argv[2]}/murks.txt").read().split()]
check("murk switch", murks == [0.0, 0.75], f"saved murk amounts {murks}")
sys.exit(0 if ok else 1)
PY
cat >"$out/murk.py" <<'PY'
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    print(plistlib.load(f)["velmora.settings"]["murkAmt"])
PY
export XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER
# Each attempt has a virtual display of its own; up to three attempts.
for attempt in 1 2 3; do
rm -rf "$out/lit" "$out/config"
mkdir -p "$out/config"
"$display" bash -c '
  exe=$1 out=$2 py=$3
  shot() { import -window root "$out/$1.png"; }
  # Takes shot $1 until the menu bar shows ($2 = bar) or not ($2 = nobar), for up to 10 s.
  until_shot() { for k in $(seq 20); do shot $1; "$py" "$out/check.py" $2 "$out" $1 && return; sleep 0.5; done; }
  "$exe" 2>"$out/stderr.txt" & pid=$!
  for i in $(seq 40); do
    sleep 1
    kill -0 $pid 2>/dev/null || break
    xdotool search --pid $pid >/dev/null 2>&1 || continue
    shot start 2>/dev/null && "$py" "$out/check.py" lit "$out" && { touch "$out/lit"; break; }
  done
  [[ -e $out/lit ]] || { kill $pid; wait $pid; echo "the pond never lit"; exit 3; }
  wid=$(xdotool search --pid $pid | head -1)
  xdotool windowfocus "$wid" 2>/dev/null
  xdotool mousemove 640 700; sleep 0.5
  shot nonames
  # The labels are awaited (polled for up to 5 s), so a slow frame does not spoil the shot.
  xdotool key l; sleep 0.6
  for k in $(seq 10); do shot names; "$py" "$out/check.py" morewhite "$out" names && break; sleep 0.5; done
  xdotool key l; sleep 0.3
  # Sweeps of taps until one grabs an organism (up to three sweeps, each awaited for up to 3 s).
  for sweep in 0 30 60; do
    for y in 200 300 400 500; do
      for x in 200 300 400 500 600 700 800 900 1000 1100; do xdotool mousemove $((x + sweep)) $((y + sweep)) click 1; sleep 0.05; done
    done
    xdotool mousemove 640 700; sleep 0.4
    for k in $(seq 6); do shot taps; "$py" "$out/check.py" ring "$out" taps && break 2; sleep 0.5; done
  done
  # The murk switch is saved when the next frame handles the key: the file is awaited, not slept for.
  # murk <value> <file>: awaits the value for up to 5 s and adds what the file holds then to <file>.
  murk() { for k in $(seq 20); do
      v=$("$py" "$out/murk.py" "$out/config/velmora/defaults.plist" 2>/dev/null) && [[ $v == "$1" ]] && break
      sleep 0.25; done; echo "$v" >>"$2"; [[ $v == "$1" ]]; }
  : >"$out/murks.txt"
  xdotool key m; murk 0.0 "$out/murks.txt"
  sleep 4; shot murkoff
  xdotool key ctrl+r; sleep 1.5; shot reshuffled
  xdotool key m; murk 0.75 "$out/murks.txt"
  xdotool key f; xdotool key ctrl+f; sleep 0.3
  xdotool key alt; sleep 0.6; until_shot menu bar
  xdotool key alt; sleep 0.3; until_shot nomenu nobar
  xdotool mousemove 640 1; sleep 1; until_shot topedge bar
  # Presses and releases are separate and held: a menu item acts on a release seen over it, and a frame
  # of a sanitizer build on a small machine can take longer than a quick click.
  press() { xdotool mousemove $1 $2; sleep 0.6; xdotool mousedown 1; sleep 0.4; xdotool mouseup 1; sleep 1; }
  # The sixth item of the View menu, "Murk On/Off", switches the murk off: the settings file says so.
  view_murk() {
    press 80 10; press 100 119
    xdotool mousemove 640 700; sleep 0.6; until_shot menumurk nobar
    : >"$out/menumurk.txt"
    murk 0.0 "$out/menumurk.txt"
  }
  # A second try starts again from the top edge.
  view_murk || { xdotool mousemove 640 1; sleep 1; until_shot topedge bar; view_murk; }
  xdotool mousemove 200 400 mousedown 1; for x in 300 450 600 750 900 1050; do xdotool mousemove $x 420; sleep 0.05; done
  xdotool mouseup 1; sleep 0.5; shot dragged
  kill -0 $pid || { echo "velmora ended early"; exit 1; }
  kill $pid; wait $pid; echo "exit status $?" ' _ "$exe" "$out" "$py" | tee "$out/log.txt"
# A run whose pond never lit, or whose timed shots a loaded machine made too late, is tried again.
if [[ -e $out/lit ]] && grep -q "exit status 0" "$out/log.txt" && "$py" "$out/check.py" all "$out"; then
  exit 0
fi
[[ $attempt -lt 3 ]] && echo "attempt $attempt failed; trying again"
done
grep -q "exit status 0" "$out/log.txt" || { echo "velmora did not end cleanly"; cat "$out/stderr.txt"; exit 1; }
"$py" "$out/check.py" all "$out"
