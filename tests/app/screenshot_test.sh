#!/usr/bin/env bash
# The real velmora window under a virtual X display: two screenshots 3 s apart must show a non-empty pond
# (lit pixels above the dark water) that changes between them. Skips (77) when Xvfb or ImageMagick is not
# installed. Usage: screenshot_test.sh <velmora executable> <scratch folder>
set -u
exe=$1
out=$2
# Debian's own interpreter carries python3-pil; a python3 earlier on PATH may not.
py=/usr/bin/python3
[[ -x $py ]] || py=python3
command -v Xvfb >/dev/null && command -v import >/dev/null || exit 77
display=$(dirname "$0")/../../tools/virtual-display
"$py" -c 'import PIL' 2>/dev/null || exit 77
mkdir -p "$out/config"
cat >"$out/check.py" <<'PY'
import sys
from PIL import Image, ImageChops
a = Image.open(sys.argv[2]).convert("L")
w, h = a.size
lit = sum(1 for v in a.getdata() if v > 40)
if sys.argv[1] == "lit":
    sys.exit(0 if lit > 500 else 1)
b = Image.open(sys.argv[3]).convert("L")
changed = sum(1 for v in ImageChops.difference(a, b).getdata() if v > 8)
print(f"screenshot {w}x{h}: {lit} lit pixels, {changed} changed pixels")
ok = w >= 1280 and h >= 720 and lit > 500 and changed > 2000
sys.exit(0 if ok else 1)
PY
rm -f "$out/a.png" "$out/b.png"
export XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER
# The first screenshot is taken once the pond is lit (polled for up to 40 s, so a loaded machine that is
# slow to start the window does not fail the test), the second 3 s later; up to three attempts.
for attempt in 1 2 3; do
  rm -f "$out/a.png" "$out/b.png"
  "$display" bash -c '
    "$1" & pid=$!
    for i in $(seq 40); do
      sleep 1
      import -window root "$2/a.png" 2>/dev/null && "$3" "$4" lit "$2/a.png" && break
    done
    sleep 3; import -window root "$2/b.png"
    kill $pid; wait $pid' _ "$exe" "$out" "$py" "$out/check.py"
  [[ -e $out/a.png ]] && "$py" "$out/check.py" lit "$out/a.png" && break
done
"$py" "$out/check.py" both "$out/a.png" "$out/b.png"
