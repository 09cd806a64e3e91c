#!/usr/bin/env bash
# compare.sh <bin dir> [runs = 3] [measured frames = 300]
#
# Runs the engine's sprite scene and the hand-written GL reference one after
# the other (never at the same time), for 2,000 and 10,000 sprites at 64 px
# and 8 px, `runs` times each, and prints per run the median frame time of
# both and their ratio (engine / reference). Both programs draw the same
# scene with the same fixed-step timing and vsync off; the display is taken
# from DISPLAY.
set -euo pipefail

bin=${1:?usage: compare.sh <bin dir> [runs] [frames]}
runs=${2:-3}
frames=${3:-300}

median() { sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p'; }

printf '%-8s %-5s %-4s %12s %12s %7s\n' sprites px run engine_ms reference_ms ratio
for sprites in 2000 10000; do
  for px in 64 8; do
    scale=$(awk -v px="$px" 'BEGIN { printf "%.6f", px / 64 }')
    for run in $(seq "$runs"); do
      engine=$("$bin/sprite_scene" "$sprites" "$frames" "$scale" | median)
      reference=$("$bin/gl_reference" "$sprites" "$frames" "$scale" | median)
      ratio=$(awk -v e="$engine" -v r="$reference" 'BEGIN { printf "%.2f", e / r }')
      printf '%-8s %-5s %-4s %12s %12s %7s\n' "$sprites" "$px" "$run" "$engine" "$reference" "$ratio"
    done
  done
done
