#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_DIR to change it) with JOBS parallel jobs (default: one
# per core); extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
