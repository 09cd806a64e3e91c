#!/usr/bin/env bash
# Where the build's time goes.
#
#   tools/build-time.sh report <build-dir or .ninja_log> [time-v-output]
#       Reads the compile log of a build and prints the time its steps took
#       (compiles, links, generators; each step runs one compiler or tool, so the
#       sum is close to the build's CPU time), the share of each layer and of the
#       tests, and the slowest 20 units. With the output of `/usr/bin/time -v`
#       of the whole run it prints that run's CPU time (user + system) too.
#
#   tools/build-time.sh measure [build-dir]
#       Runs ./test.sh in a fresh build folder (default build/time-measure) with
#       the compiler cache off, under /usr/bin/time -v, and then reports as above.
#       A clean measurement: use it on a quiet machine, and compare runs made one
#       after the other on the same machine.
#
#   tools/build-time.sh explain <build-dir> <header>...
#       Counts the units that a change to each header rebuilds.
set -euo pipefail

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 2
}

# report <ninja_log> [time_file]
report() {
  local log=$1 time_file=${2:-}
  [ -f "$log" ] || { echo "No compile log at $log" >&2; exit 1; }
  # A log may hold several builds: keep the latest entry of each step. A step
  # with several outputs (a generator's stamp and files) is logged once per
  # output with the same times and command hash, and counted once.
  awk -F'\t' '
    NR == 1 { next }
    { step = $1 SUBSEP $2 SUBSEP $5; latest[$4] = step; duration[step] = ($2 - $1) / 1000.0; name[step] = $4 }
    END {
      for (out in latest) { step = latest[out]; if (!(step in seen)) { seen[step] = 1; printf "%.3f\t%s\n", duration[step], name[step] } }
    }' "$log" | sort -rn >"$tmp/steps"

  awk -F'\t' '
    function area(out) {
      if (match(out, /CMakeFiles\/[^\/]+\.dir\//)) return substr(out, RSTART + 11, RLENGTH - 16)
      if (out ~ /\.stamp$|\.cpp$/) return "(generators)"
      return "(links)"
    }
    {
      total += $1; n++
      a = area($2); seconds[a] += $1; count[a]++
      if ($2 ~ /\.o$/) { units++; unitSeconds += $1 }
      if ($2 ~ /test_[a-z_]+\.dir\//) testSeconds += $1
    }
    END {
      printf "Build steps: %d (%d compiled units)\n", n, units
      printf "Time of all steps: %.0f s (compiles %.0f s, average unit %.1f s; test units %.0f s, %.0f%%)\n",
        total, unitSeconds, units ? unitSeconds / units : 0, testSeconds, total ? 100 * testSeconds / total : 0
      print "(Each step is timed by the clock: on a loaded machine a step takes longer than its CPU time.)"
      printf "\n%-24s %6s %9s %6s\n", "target", "steps", "seconds", "share"
      for (a in seconds) printf "%-24s %6d %9.0f %5.1f%%\n", a, count[a], seconds[a], 100 * seconds[a] / total | "sort -k3 -rn"
      close("sort -k3 -rn")
    }' "$tmp/steps"

  echo
  echo "Slowest 20 steps (seconds):"
  # A unit of a unity build is a batch (Unity/unity_<n>_cxx.cxx): it is named with its target,
  # and its files are listed in the batch's source beside the build folder.
  head -20 "$tmp/steps" | awk -F'\t' '{ sub(/^CMakeFiles\//, "", $2); sub(/\.dir\//, ": ", $2); printf "%8.1f  %s\n", $1, $2 }'

  if [ -n "$time_file" ]; then
    [ -f "$time_file" ] || { echo "No time output at $time_file" >&2; exit 1; }
    echo
    awk -F': ' '
      /User time \(seconds\)/ { userSeconds = $2 }
      /System time \(seconds\)/ { systemSeconds = $2 }
      /Elapsed \(wall clock\) time/ { wall = $NF }
      END {
        printf "Whole run: CPU %.0f s (user %.0f + system %.0f), wall %s\n",
          userSeconds + systemSeconds, userSeconds, systemSeconds, wall
      }' "$time_file"
  fi
}

measure() {
  local build_dir=${1:-build/time-measure}
  local repo
  repo=$(cd "$(dirname "$0")/.." && pwd)
  cd "$repo"
  if [ -e "$build_dir" ]; then
    echo "$build_dir exists: a clean measurement needs a fresh folder" >&2
    exit 1
  fi
  command -v /usr/bin/time >/dev/null || { echo "Needs /usr/bin/time (package time)" >&2; exit 1; }
  mkdir -p "$(dirname "$build_dir")"
  local time_file=$build_dir.time
  echo "Load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  CCACHE_DISABLE=1 BEATWICK_TEST_BUILD_DIR=$build_dir \
    /usr/bin/time -v -o "$time_file" ./test.sh >"$build_dir.log" 2>&1 || {
    echo "./test.sh failed; see $build_dir.log" >&2
    exit 1
  }
  echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  report "$build_dir/.ninja_log" "$time_file"
}

# explain <build_dir> <header>...: how many units a touch of each header
# rebuilds: the compiled units whose recorded dependencies (ninja -t deps, as
# of the last build) include the header. Nothing is touched or rebuilt.
explain() {
  local build_dir=$1
  shift
  local header path count
  [ -f "$build_dir/.ninja_deps" ] || { echo "No dependency log in $build_dir: build it first" >&2; exit 1; }
  ninja -C "$build_dir" -t deps >"$tmp/deps" 2>/dev/null
  for header in "$@"; do
    [ -f "$header" ] || { echo "No header at $header" >&2; exit 1; }
    path=$(realpath "$header")
    count=$(awk -v header="$path" -v dir="$(realpath "$build_dir")" '
      /^[^ ]/ { unit = $1; next }
      {
        file = $1
        if (file !~ /^\//) file = dir "/" file
        while (sub(/\/[^\/.][^\/]*\/\.\.\//, "/", file)) {}
        if (file == header) hit[unit] = 1
      }
      END { n = 0; for (u in hit) n++; print n }' "$tmp/deps")
    echo "$header: $count units"
  done
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case "${1:-}" in
  report)
    [ $# -ge 2 ] || usage
    target=$2
    [ -d "$target" ] && target=$target/.ninja_log
    report "$target" "${3:-}"
    ;;
  measure) shift; measure "$@" ;;
  explain)
    [ $# -ge 3 ] || usage
    shift; explain "$@"
    ;;
  *) usage ;;
esac
