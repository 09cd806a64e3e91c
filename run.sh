#!/usr/bin/env bash
# Installs what is missing, builds the game and its asset pack in Release and runs it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=build/release
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBEATWICK_TESTS=OFF -DBEATWICK_BENCH=OFF
cmake --build "$build_dir" -j "$(nproc)" --target beatwick

# The asset pack is written beside the executable: run the game from there.
cd "$build_dir/bin"
exec ./beatwick "$@"
