#!/usr/bin/env bash
# compare.sh <bin dir> [runs = 7] [measured frames = 300]
#
# Times the engine's sprite scene against the hand-written GL reference for
# 2,000 and 10,000 sprites at 64 px and 8 px, and prints per run the median
# frame time of both and their ratio (engine / reference), then per scene the
# medians over the runs and the median of the runs' ratios. The display is
# taken from DISPLAY.
#
# Why the numbers can be trusted:
# - Same picture: before a scene is timed, both programs draw it for a few
#   frames and write their last frame; the two must agree on all but 1 % of
#   the pixels (the rest are texel samples and edge pixels that rounding of
#   the corner positions moves, a few hundred to a couple of thousand), else
#   the script stops. Both then also name their GL renderer, which must be the
#   same. Both programs ask for the same window (1280 x 720, 32-bit colour,
#   no depth or stencil, vsync off), force GL (the engine's window would draw
#   without GL through a software rasteriser), use nearest-texel sampling and
#   the same fixed step a frame, and run 30 warm-up frames before the
#   measured ones.
# - Same conditions: the two run one after the other, never at the same time,
#   in alternating order from run to run, so a change in the machine's load
#   falls on both. On a shared machine a single run's median frame moves by
#   a fifth or more with the load (the software rasteriser's threads compete
#   with everything else); the median of the runs' ratios, from at least five
#   pairs of 300 frames, is what moves least, and it is what the verdict uses.
set -euo pipefail

bin=${1:?usage: compare.sh <bin dir> [runs] [frames]}
runs=${2:-7}
frames=${3:-300}
check_frames=40
most_differing_percent=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() { sed -n "s/.*$1=\\([0-9.]*\\).*/\\1/p"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Both programs draw the scene; their last frames must agree.
check_picture() {
  local sprites=$1 scale=$2
  local engine_renderer reference_renderer differing total
  engine_renderer=$("$bin/sprite_scene" "$sprites" "$check_frames" "$scale" "$work/engine.ppm" 2>&1 >/dev/null)
  reference_renderer=$("$bin/gl_reference" "$sprites" "$check_frames" "$scale" "$work/reference.ppm" 2>&1 >/dev/null)
  if [ "${engine_renderer#*: }" != "${reference_renderer#*: }" ]; then
    echo "different GL renderers: $engine_renderer / $reference_renderer" >&2
    exit 1
  fi
  differing=$(compare -metric AE "$work/engine.ppm" "$work/reference.ppm" null: 2>&1 || true)
  total=$((1280 * 720))
  if ! awk -v d="$differing" -v t="$total" -v p="$most_differing_percent" 'BEGIN { exit !(d + 0 == d && d * 100 <= t * p) }'; then
    echo "the two pictures of $sprites sprites at scale $scale differ in $differing of $total pixels" >&2
    exit 1
  fi
  echo "picture of $sprites sprites at scale $scale: $differing of $total pixels differ (${engine_renderer#*: })"
}

run_engine() { "$bin/sprite_scene" "$1" "$frames" "$2" | field median_ms; }
run_reference() { "$bin/gl_reference" "$1" "$frames" "$2" | field median_ms; }

printf '%-8s %-5s %-4s %12s %12s %7s\n' sprites px run engine_ms reference_ms ratio
summary=""
for sprites in 2000 10000; do
  for px in 64 8; do
    scale=$(awk -v px="$px" 'BEGIN { printf "%.6f", px / 64 }')
    check_picture "$sprites" "$scale"
    for list in engine reference ratio; do : >"$work/$list"; done
    for run in $(seq "$runs"); do
      if [ $((run % 2)) -eq 1 ]; then
        engine=$(run_engine "$sprites" "$scale")
        reference=$(run_reference "$sprites" "$scale")
      else
        reference=$(run_reference "$sprites" "$scale")
        engine=$(run_engine "$sprites" "$scale")
      fi
      ratio=$(awk -v e="$engine" -v r="$reference" 'BEGIN { printf "%.3f", e / r }')
      echo "$engine" >>"$work/engine"
      echo "$reference" >>"$work/reference"
      echo "$ratio" >>"$work/ratio"
      printf '%-8s %-5s %-4s %12s %12s %7s\n' "$sprites" "$px" "$run" "$engine" "$reference" "$ratio"
    done
    summary+=$(printf '%-8s %-5s %12s %12s %7s' "$sprites" "$px" "$(median <"$work/engine")" \
      "$(median <"$work/reference")" "$(median <"$work/ratio")")$'\n'
  done
done
echo
printf '%-8s %-5s %12s %12s %7s\n' sprites px engine_ms reference_ms ratio
printf '%s' "$summary"
echo "(medians over $runs runs of $frames frames; ratio: the median of the runs' ratios)"
