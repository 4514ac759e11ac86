#!/usr/bin/env bash
# Builds the benchmarks (bench/) into build/ (BUILD_DIR to change it) with JOBS parallel jobs
# (default: one per core) and runs none of them: a benchmark that no longer compiles fails here.
# The folder keeps its other settings, so after ./test.sh only the benchmarks' own files compile;
# a folder configured without the benchmarks is set back so afterwards. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
before=$(sed -n 's/^RUXA_BENCH:BOOL=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
cmake -S . -B "$build_dir" -G Ninja -DRUXA_BENCH=ON "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target benchmarks
[ "$before" = ON ] || cmake -S . -B "$build_dir" -DRUXA_BENCH=OFF >/dev/null
