#!/usr/bin/env bash
# Installs what is missing, builds the program with its sample unit, templates and help text (not
# the tests: ./test.sh builds those), and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
BUILD_TARGET=ruxa_program scripts/build.sh
exec build/app/forms/ruxa "$@"
