#!/usr/bin/env bash
# compare.sh <bin dir> [runs = 7] [measured frames = 300]
#
# Times the engine's sprite scene against the hand-written GL reference for
# 2,000 and 10,000 sprites at 64 px and 8 px. Per run it prints the median
# frame time of both and their ratio (engine / reference), and the median
# CPU time a frame of both processes (all threads: the main thread and the
# software rasterizer's) and its ratio; then per scene the medians over the
# runs and the medians of the runs' ratios. The display is taken from DISPLAY.
#
# Why the numbers can be trusted:
# - Same picture: before a scene is timed, both programs draw it for a few
#   frames and write their last frame; the two must agree on all but 1 % of
#   the pixels (the rest are texel samples and edge pixels that rounding of
#   the corner positions moves: tens to a few thousand), else the script
#   stops. Both also name their GL renderer, which must be the same. Both ask
#   for the same window (1280 x 720, 32-bit colour, no depth or stencil,
#   vsync off), force GL (the engine's window would draw without GL through
#   a software rasteriser), sample the nearest texel, take the same fixed
#   step a frame and run 30 warm-up frames before the measured ones.
# - Same conditions: the two run one after the other, never at the same
#   time, in alternating order from run to run, so a change in the machine's
#   load falls on both. On a shared machine a run's median frame moves by a
#   fifth or more with the load (the rasterizer's threads wait for cores the
#   other programs hold); the median of at least five runs' ratios of 300
#   frames each moves less. The CPU time a frame is the work itself, which
#   the load stretches far less than the wall-clock time: where the two
#   ratios disagree on a loaded machine, the CPU ratio says what the code
#   costs and the frame ratio what a player would have seen at that load.
set -euo pipefail

bin=${1:?usage: compare.sh <bin dir> [runs] [frames]}
runs=${2:-7}
frames=${3:-300}
check_frames=40
most_differing_percent=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# One run of a program: "<median frame ms> <median process CPU ms a frame>".
run() { "$bin/$1" "$2" "$frames" "$3" | sed -n 's/.*median_ms=\([0-9.]*\).*process_cpu_ms=\([0-9.]*\).*/\1 \2/p'; }
ratio() { awk -v e="$1" -v r="$2" 'BEGIN { printf "%.3f", e / r }'; }
row() { printf '%-8s %-5s %-4s %10s %10s %6s %10s %10s %6s\n' "$@"; }

row sprites px run engine_ms ref_ms ratio engine_cpu ref_cpu ratio
summary=""
for sprites in 2000 10000; do
  for px in 64 8; do
    scale=$(awk -v px="$px" 'BEGIN { printf "%.6f", px / 64 }')
    check_picture "$sprites" "$scale"
    for list in engine reference ratio engine_cpu reference_cpu cpu_ratio; do : >"$work/$list"; done
    for run in $(seq "$runs"); do
      if [ $((run % 2)) -eq 1 ]; then
        engine=$(run sprite_scene "$sprites" "$scale")
        reference=$(run gl_reference "$sprites" "$scale")
      else
        reference=$(run gl_reference "$sprites" "$scale")
        engine=$(run sprite_scene "$sprites" "$scale")
      fi
      read -r engine_ms engine_cpu <<<"$engine"
      read -r reference_ms reference_cpu <<<"$reference"
      frame_ratio=$(ratio "$engine_ms" "$reference_ms")
      cpu_ratio=$(ratio "$engine_cpu" "$reference_cpu")
      echo "$engine_ms" >>"$work/engine"
      echo "$reference_ms" >>"$work/reference"
      echo "$frame_ratio" >>"$work/ratio"
      echo "$engine_cpu" >>"$work/engine_cpu"
      echo "$reference_cpu" >>"$work/reference_cpu"
      echo "$cpu_ratio" >>"$work/cpu_ratio"
      row "$sprites" "$px" "$run" "$engine_ms" "$reference_ms" "$frame_ratio" "$engine_cpu" "$reference_cpu" "$cpu_ratio"
    done
    summary+=$(row "$sprites" "$px" all "$(median <"$work/engine")" "$(median <"$work/reference")" \
      "$(median <"$work/ratio")" "$(median <"$work/engine_cpu")" "$(median <"$work/reference_cpu")" \
      "$(median <"$work/cpu_ratio")")$'\n'
  done
done
echo
row sprites px runs engine_ms ref_ms ratio engine_cpu ref_cpu ratio
printf '%s' "$summary"
echo "(medians over $runs runs of $frames frames; each ratio the median of the runs' ratios)"
