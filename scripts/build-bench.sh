#!/usr/bin/env bash
# Builds the benchmarks (bench/) into build/ (BUILD_DIR to change it) with JOBS parallel jobs
# (default: one per core) and runs none of them: a benchmark that no longer compiles fails here.
# The folder keeps its other settings, so after ./test.sh only the benchmarks' own files compile;
# a folder configured without the benchmarks is set back so afterwards, also when the benchmarks
# fail to build. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
before=$(sed -n 's/^RUXA_BENCH:BOOL=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
restore() {
  local status=$?
  if ! cmake -S . -B "$build_dir" -DRUXA_BENCH=OFF >/dev/null; then
    echo "build-bench: could not set RUXA_BENCH back to OFF in $build_dir" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  exit "$status"
}
# Set back on every exit, a failed build's too; the build's status stays the script's.
[ "$before" = ON ] || trap restore EXIT
cmake -S . -B "$build_dir" -G Ninja -DRUXA_BENCH=ON "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target benchmarks
