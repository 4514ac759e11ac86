#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_DIR to change it) with JOBS parallel jobs (default: one
# per core): every target, or only BUILD_TARGET (ruxa_program: the program and what lies beside
# it). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
