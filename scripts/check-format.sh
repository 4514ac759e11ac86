#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format says, with the
# clang-format major version that scripts/install-deps.sh installs; lists the files that are not.
set -euo pipefail
cd "$(dirname "$0")/.."
major=14
tool=$(command -v "clang-format-$major" || true)
if [ -z "$tool" ]; then
  echo "check-format: clang-format-$major is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' '*.hpp' '*.cc')
bad=()
for f in "${files[@]}"; do
  "$tool" --style=file "$f" | cmp -s - "$f" || bad+=("$f")
done
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-format: ${#bad[@]} files differ from .clang-format (run: clang-format-$major -i FILE):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
