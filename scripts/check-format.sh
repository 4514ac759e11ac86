#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format says, with the
# clang-format major version that scripts/install-deps.sh installs; lists the files that are not.
# Checks too that every path MAP.md names is a file or folder of the repository; names those that
# are not.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0

# MAP.md's paths. A word is a path when it holds a slash and ends in one, starts at a top-level
# folder or "./", or ends in a source file's extension; or, without a slash, ends in such an
# extension. Words with a placeholder (<dir>) are skipped, a * matches within one folder. A path
# that starts at a top-level folder (or "./", or a file name at the top) is looked up from the
# top; the others (db/, forms/, files.cpp: named within their folder's row or sentence) must end a
# path of the repository.
map_missing=$(git ls-files --cached --others --exclude-standard | awk '
    function known(t) { return t ~ /\.(cpp|h|hpp|c|cc|md|sh|txt|supp|cmake|py)$/ }
    function globRe(t,   r) {
        r = t
        gsub(/[.+]/, "\\\\&", r)
        gsub(/\*/, "[^/]*", r)
        return r
    }
    function exists(t, rooted,   p, re, d) {
        if (t ~ /\*/) {
            re = globRe(t)
            for (p in file) if (p ~ ("^" re "$") || (!rooted && p ~ ("/" re "$"))) return 1
            return 0
        }
        d = t ~ /\/$/ ? t : t "/"
        if (rooted) return (t in file) || (d in dir)
        for (p in file) if (substr(p, length(p) - length(t)) == "/" t) return 1
        for (p in dir) if (substr(p, length(p) - length(d)) == "/" d) return 1
        return (t in file) || (d in dir)
    }
    FNR == NR {
        file[$0] = 1
        n = split($0, part, "/")
        d = ""
        for (i = 1; i < n; i++) {
            d = d part[i] "/"
            dir[d] = 1
        }
        if (n > 1) top[part[1]] = 1
        next
    }
    {
        line = $0
        gsub(/[^A-Za-z0-9_.\/*<>+-]+/, " ", line)
        k = split(line, word, " ")
        for (i = 1; i <= k; i++) {
            t = word[i]
            sub(/\.+$/, "", t)
            if (t == "" || t ~ /[<>]/) continue
            dotted = sub(/^\.\//, "", t)
            first = t
            sub(/\/.*/, "", first)
            if (t ~ /\//) {
                if (!(t ~ /\/$/ || known(t) || dotted || first in top)) continue
                rooted = dotted || first in top
            } else {
                if (!known(t)) continue
                rooted = dotted
            }
            if (!exists(t, rooted)) printf "  MAP.md:%d names %s, which the repository does not hold\n", FNR, word[i]
        }
    }
' - MAP.md)
if [ -n "$map_missing" ]; then
  echo "check-format: MAP.md names paths that do not exist (mend the map or the path):" >&2
  echo "$map_missing" >&2
  failed=1
fi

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
  failed=1
fi
[ "$failed" = 0 ] || exit 1
echo "check-format: ${#files[@]} files formatted, every path in MAP.md exists"
