#!/usr/bin/env bash
# Every synthesised clip, written as WAV by our synth tool, has a length, is not silent and
# does not clip, as sox measures it.
set -euo pipefail
synth="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$synth" --out "$tmp" > /dev/null
count=0
for f in "$tmp"/*.wav; do
  name=$(basename "$f" .wav)
  len=$(sox --i -D "$f")
  stats=$(sox "$f" -n stat 2>&1)
  peak=$(printf '%s\n' "$stats" | awk -F: '/Maximum amplitude/ {gsub(/ /,"",$2); print $2}')
  trough=$(printf '%s\n' "$stats" | awk -F: '/Minimum amplitude/ {gsub(/ /,"",$2); print $2}')
  rms=$(printf '%s\n' "$stats" | awk -F: '/RMS     amplitude/ {gsub(/ /,"",$2); print $2}')
  awk -v n="$name" -v l="$len" -v p="$peak" -v t="$trough" -v r="$rms" 'BEGIN {
    if (l <= 0) { print n ": empty"; exit 1 }
    if (p > 0.99 || -t > 0.99) { print n ": clips (peak " p ", trough " t ")"; exit 1 }
    if (p < 0.05 && -t < 0.05) { print n ": silent (peak " p ")"; exit 1 }
    if (r < 0.005) { print n ": too quiet (rms " r ")"; exit 1 }
  }'
  count=$((count + 1))
done
# 71 sounds and the music track.
if [ "$count" -lt 72 ]; then echo "only $count clips written"; exit 1; fi
echo "sox checked $count clips"
