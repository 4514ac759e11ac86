#!/usr/bin/env bash
# Runs the PostgreSQL tests of a build folder by a ctest of their own against a stand-in
# PostgreSQL whose initdb works and whose server never starts: that run must fail, with the
# reason of the start, and no PostgreSQL test may pass or be skipped; then the SQL tests' program
# by itself against a start that failed: its PostgreSQL tests fail, and none crashes.
#   pg_start_failure_test.sh <ctest> <build folder of the SQL tests>
set -u
ctest=$1
dir=$2
standin=$(mktemp -d /tmp/ruxa-pg-standin-XXXXXX)
trap 'rm -rf "$standin"' EXIT
chmod 755 "$standin" # run as "postgres" when root
printf '#!/bin/sh\nexit 0\n' > "$standin/initdb"
printf '#!/bin/sh\necho "stand-in: the server does not start" >&2\nexit 1\n' > "$standin/pg_ctl"
chmod 755 "$standin/initdb" "$standin/pg_ctl"

# ctest in the folder itself keeps its log there, apart from the run that called this.
cd "$dir" || exit 1
out=$(RUXA_PG_BINDIR=$standin "$ctest" --output-on-failure -R '/PostgreSQL' 2>&1)
rc=$?
printf '%s\n' "$out"
fail() { echo "pg_start_failure_test: $1"; exit 1; }
[ "$rc" -ne 0 ] || fail "the run with a server that does not start passed"
grep -q "pg_test_server: the server did not start" <<<"$out" || fail "the reason of the start is not shown"
grep -Eq "/PostgreSQL .*(Passed|Skipped)" <<<"$out" && fail "a PostgreSQL test passed or was skipped"
grep -q "/PostgreSQL" <<<"$out" || fail "no PostgreSQL test was in the run"

# The program by itself against an info folder that tells a failed start: every PostgreSQL test
# fails, none ends the program (a crash) and none passes or is skipped.
info=$(mktemp -d /tmp/ruxa-pg-failed-XXXXXX)
trap 'rm -rf "$standin" "$info"' EXIT
echo "the server did not start: stand-in" > "$info/failed"
out=$(RUXA_PG_INFO=$info QT_QPA_PLATFORM=offscreen ./test_import_sql --gtest_filter='*/PostgreSQL' 2>&1)
rc=$?
[ "$rc" -eq 1 ] || { printf '%s\n' "$out" | tail -n 20; fail "the tests against a failed start ended with $rc, not as failed tests"; }
grep -Eq '^\[  PASSED  \] [1-9]|^\[  SKIPPED \] [1-9]' <<<"$out" && fail "a test against a failed start passed or was skipped"
echo "pg_start_failure_test: the run failed as it should"
exit 0
