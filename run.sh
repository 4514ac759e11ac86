#!/usr/bin/env bash
# Installs what building and running the program needs and is missing, builds the program with its
# sample unit, templates and help text (not the tests: ./test.sh installs and builds those), and
# starts it. A build folder configured here first is configured without the tests; one that
# ./test.sh configured keeps them.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh program
configure=()
[ -f build/CMakeCache.txt ] || configure=(-DRUXA_TESTS=OFF)
BUILD_TARGET=ruxa_program scripts/build.sh "${configure[@]}"
exec build/app/forms/ruxa "$@"
