#!/bin/bash
# Remakes resources/lake-loop.m4a: builds and runs the synthesiser, encodes AAC in an MP4 container at a
# modest bitrate (needs sox, bc and ffmpeg), prints the loop's seam figures and draws a spectrogram beside the WAV for a look.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-/tmp/lakeloop}
mkdir -p "$work"
cmake --build "$top/build/default" --target lakeloop >/dev/null
tool="$top/build/default/tools/lakeloop/lakeloop"
seconds=45
"$tool" --out "$work/lake.wav" --seconds $seconds --seed 11
# The encoder's start-up lies in a 0.1 s pre-roll of the loop's own end, which the file's edit list hides:
# the decoded loop then starts as cleanly as it runs on, and the seam sounds like any other moment.
sox "$work/lake.wav" "$work/tail.wav" trim $(echo "$seconds - 0.1" | bc) 0.1
sox "$work/tail.wav" "$work/lake.wav" "$work/padded.wav"
ffmpeg -loglevel error -y -itsoffset -0.1 -i "$work/padded.wav" -c:a aac -b:a 64k -t $(echo "$seconds + 0.1" | bc) \
  "$top/resources/lake-loop.m4a"
"$tool" --check "$work/lake.wav"
"$tool" --check "$top/resources/lake-loop.m4a"
sox "$work/lake.wav" -n remix 1 spectrogram -x 1600 -y 513 -z 90 -o "$work/spectrogram.png"
ls -l "$top/resources/lake-loop.m4a"
