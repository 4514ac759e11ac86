#!/usr/bin/env bash
# Installs what is missing (every package the tests and CI need), builds everything with the
# tests, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh all
scripts/build.sh -DRUXA_TESTS=ON
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)"
