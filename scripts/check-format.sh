#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format says, with the
# clang-format major version that scripts/install-deps.sh installs; lists the files that are not.
# Checks too that every path MAP.md and docs/ARCHITECTURE.md name is a file or folder of the
# repository; names those that are not. Needs a git checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-format: needs a git checkout of the project (it lists the files through git); a source archive has none" >&2
  exit 1
fi
failed=0

# The paths that MAP.md and docs/ARCHITECTURE.md name. A word is a path when it holds a slash and
# ends in one, starts at a top-level folder or "./", or ends in a source file's extension; or,
# without a slash, ends in such an extension. Words with a placeholder (<dir>) are skipped, a *
# matches within one folder. A path that starts at a top-level folder or "./" is looked up from the
# top. The others are looked up in the folder they are named in. A path with a slash (db/,
# forms/main.cpp) stands in the folder of a table row (its first cell) or, in a paragraph or list
# item, in the folder of the path from the top named last before it. A bare file name stands in
# the folder named last before it in its row or paragraph (in a row, the row's folder when none
# is; in a paragraph, the top).
map_docs=(MAP.md docs/ARCHITECTURE.md)
map_missing=$(git ls-files --cached --others --exclude-standard | awk '
    function known(t) { return t ~ /\.(cpp|h|hpp|c|cc|md|sh|txt|supp|cmake|py)$/ }
    function globRe(t,   r) {
        r = t
        gsub(/[.+]/, "\\\\&", r)
        gsub(/\*/, "[^/]*", r)
        return r
    }
    function exists(t,   p, re, d) {
        if (t ~ /\*/) {
            re = "^" globRe(t) "$"
            for (p in file) if (p ~ re) return 1
            return 0
        }
        d = t ~ /\/$/ ? t : t "/"
        return (t in file) || (d in dir)
    }
    function folderOf(t) { return t ~ /\/$/ ? t : (t ~ /\// ? substr(t, 1, match(t, /[^\/]*$/) - 1) : "") }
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
    FNR == 1 { where = base = "" }
    {
        line = $0
        row = line ~ /^\|/
        if (row) {
            if (line ~ /^\|[-| :]*$/) next
            # The row: its folder, the first cell.
            cell = line
            sub(/^\| */, "", cell)
            sub(/ *\|.*/, "", cell)
            gsub(/`/, "", cell)
            where = base = cell ~ /\/$/ ? cell : ""
        } else if (line ~ /^ *$/ || line ~ /^(- |#|[0-9]+\. )/) {
            where = base = ""
        }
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
            path = rooted ? t : (t ~ /\// ? base : where) t
            if (!exists(path)) {
                printf "  %s:%d names %s, which the repository does not hold", FILENAME, FNR, word[i]
                if (path != t) printf " (as %s)", path
                printf "\n"
            }
            # A folder named in a row is where the bare names after it stand; in a paragraph,
            # the folder of any path named.
            if (row) {
                if (t ~ /\/$/) where = path
            } else {
                if (path ~ /\//) where = folderOf(path)
                if (rooted) base = where
            }
        }
    }
' - "${map_docs[@]}")
if [ -n "$map_missing" ]; then
  echo "check-format: MAP.md or docs/ARCHITECTURE.md names paths that do not exist (mend the text or the path):" >&2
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
echo "check-format: ${#files[@]} files formatted, every path in MAP.md and docs/ARCHITECTURE.md exists"
