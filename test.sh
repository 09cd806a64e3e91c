#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test suite, then a short smoke pass of the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=${BEATWICK_TEST_BUILD_DIR:-build/sanitize}
jobs=$(nproc)

# -g1: line tables only. The sanitizers' reports still name file and line, and
# the compiler skips the variable locations that cost a fifth of a unit's time.
# BEATWICK_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBEATWICK_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DBEATWICK_WERROR="${BEATWICK_WERROR:-OFF}"
cmake --build "$build_dir" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy

# The GL tests need a display server: start a virtual one when there is none.
# -noreset: by default the server resets whenever its last client leaves, and
# drops a connection that arrives meanwhile, so a test that starts the game
# just as another test closes its window would find no display.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for display_number in $(seq 90 130); do
    [ -e "/tmp/.X${display_number}-lock" ] || [ -e "/tmp/.X11-unix/X${display_number}" ] || break
  done
  Xvfb ":${display_number}" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display_number}" ] && break
    sleep 0.1
  done
  export DISPLAY=":${display_number}"
fi

# The benchmark smoke pass runs beside the suites. It shows that every
# benchmark runs, not how fast: BEATWICK_BENCH_SMOKE=1 has the longest ones do
# a small share of their work, and the benchmarks are dealt round in turn to
# a few processes at once. Their results come out on descriptor 3, one short
# line per benchmark as it finishes, counted against the number listed (a
# complexity estimate is no benchmark of its own and is not counted); what
# the game itself writes meanwhile (its trace, the benchmark library's notes,
# a sanitizer's report) goes to a log file.
bench_status=0
bench_bin="$build_dir/bin/beatwick_bench"
if [ -x "$bench_bin" ]; then
  bench_progress="$build_dir/bench-smoke.txt"
  bench_log="$build_dir/bench-smoke.log"
  bench_status_file="$build_dir/bench-smoke.status"
  bench_shards=$((jobs < 6 ? jobs : 6))
  export BEATWICK_BENCH_SMOKE=1
  mapfile -t bench_names < <("$bench_bin" --benchmark_list_tests 2>/dev/null | grep '^BM_' || true)
  bench_total=${#bench_names[@]}
  rm -f "$bench_status_file"
  (
    shard_pids=()
    for ((shard = 0; shard < bench_shards; shard++)); do
      filter=""
      for ((i = shard; i < bench_total; i += bench_shards)); do
        filter+="${filter:+|}$(printf '%s' "${bench_names[i]}" | sed 's/[][\\.*^$+?(){}|]/\\&/g')"
      done
      [ -n "$filter" ] || continue
      # Each process has a temporary folder of its own: benchmarks keep their
      # scratch files under fixed names there.
      shard_tmp="$build_dir/bench-tmp.$shard"
      rm -rf "$shard_tmp" && mkdir -p "$shard_tmp"
      (
        set +e
        TMPDIR="$shard_tmp" "$bench_bin" --benchmark_filter="^($filter)\$" --benchmark_min_time=0.01 \
          --benchmark_out=/dev/fd/3 --benchmark_out_format=console 3>&1 >"$bench_log.$shard" 2>&1 |
          grep --line-buffered '^BM_'
        exit "${PIPESTATUS[0]}"
      ) &
      shard_pids+=($!)
    done
    status=0
    for pid in "${shard_pids[@]}"; do wait "$pid" || status=$?; done
    rm -rf "$build_dir"/bench-tmp.*
    for ((shard = 0; shard < bench_shards; shard++)); do
      [ -e "$bench_log.$shard" ] || continue
      echo "=== benchmark process $((shard + 1)) of $bench_shards"
      cat "$bench_log.$shard"
      rm -f "$bench_log.$shard"
    done >"$bench_log"
    echo "$status" >"$bench_status_file"
  ) | (
    # Read line by line in the shell: an awk may wait for a full buffer of
    # input before it sees the first line.
    finished=0
    while IFS= read -r line; do
      read -r name figure unit _ <<<"$line"
      case "$name" in *_BigO | *_RMS | *_mean | *_median | *_stddev | *_cv) continue ;; esac
      finished=$((finished + 1))
      result="$figure $unit"
      [ "$figure" != ERROR ] || result="ERROR${line#*ERROR}"
      printf '  [%d/%d] %s  %s\n' "$finished" "$bench_total" "$name" "$result"
    done
  ) >"$bench_progress" &
  bench_pid=$!
fi

ctest_status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" || ctest_status=$?

if [ -n "${bench_pid:-}" ]; then
  echo "Benchmark smoke pass: $bench_total benchmarks, each line as it finishes (the game's own output: $bench_log)"
  tail -n +1 -f --pid="$bench_pid" "$bench_progress"
  wait "$bench_pid" || true
  bench_status=$(cat "$bench_status_file" 2>/dev/null || echo 1)
  [ "$bench_status" -eq 0 ] || echo "The benchmark smoke pass failed ($bench_status); see $bench_log" >&2
fi
[ "$ctest_status" -eq 0 ] && [ "$bench_status" -eq 0 ]
