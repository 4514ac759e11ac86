#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (BUILD_DIR to change it) and runs every test there, JOBS at a time (default: one
# per core). The first report of a sanitizer ends the test that made it; leaks are suppressed only
# inside the system libraries that tests/sanitizer/lsan.supp names. Extra arguments go to cmake.
#
# -O1 with line tables only: half the compile time of -O2 -g under the sanitizers, and reports
# still name file and line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh # installs only what is missing
export BUILD_DIR=${BUILD_DIR:-build-sanitize}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
flags="-O1 -g1 -DNDEBUG"
scripts/build.sh -DRUXA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" "$@"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j "${JOBS:-$(nproc)}"
