#!/usr/bin/env bash
# Installs the Debian packages that are missing, of one of two sets: "program" what building and
# running the program needs (./run.sh), "all" (the default) that and what the tests, the
# benchmarks, the sanitizer and fuzz runs and the format check need (./test.sh, CI).
set -euo pipefail

program=(
  build-essential cmake ninja-build pkg-config
  libicu-dev libsqlite3-dev
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libgl-dev
  libzip-dev libpugixml-dev libxlsxwriter-dev libshp-dev
  fonts-liberation2
)
tools=(
  git
  libgtest-dev libgmock-dev googletest libbenchmark-dev pxlib-dev
  poppler-utils libreoffice-writer-nogui libreoffice-calc-nogui
  clang libclang-rt-14-dev clang-format-14
  postgresql
)

case "${1:-all}" in
  program) packages=("${program[@]}") ;;
  all) packages=("${program[@]}" "${tools[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [program|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing: ${missing[*]}" >&2
    echo "install-deps: sudo is not installed; run as root (su -):" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
