#!/usr/bin/env bash
# The PostgreSQL server of the SQL tests: a cluster of its own in a temporary folder, listening on
# the loopback interface only, run by an unprivileged user (PostgreSQL refuses to run as root; as
# root the script runs it as "postgres").
#
# Every test run has a server of its own. The run is the ctest process, which is the parent of
# this script and of every test it runs: its info folder is <base>/run-<pid of ctest>, so two runs
# at once (in one build tree or in two) never share or stop each other's server.
#   start <base>: writes <info>/server.env (host, port, user, password of the throwaway cluster,
#                 the data folder). Exits 0 and writes <info>/unavailable with the reason when
#                 PostgreSQL is not installed (the tests then skip); exits 1 and writes
#                 <info>/failed with the reason when it is installed but the server does not come
#                 up (the tests then fail). Servers of runs that ended without stopping them are
#                 stopped first.
#   stop <base>:  stops the run's server and removes its info folder.
# RUXA_PG_BINDIR names the folder of initdb and pg_ctl (default: the newest installed version).
set -u
cmd=${1:-}
base=${2:-}
[ -n "$cmd" ] && [ -n "$base" ] || { echo "usage: $0 start|stop <base-dir>" >&2; exit 2; }
info="$base/run-$PPID"

bindir=${RUXA_PG_BINDIR:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
run=()
if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi

# Stops the server of an info folder and removes the folder.
stop_server() {
  local dir=$1
  if [ -f "$dir/server.env" ]; then
    local data
    data=$(sed -n 's/^RUXA_PG_DATA=//p' "$dir/server.env")
    if [ -n "$data" ] && [ -d "$data" ]; then
      "${run[@]}" "$bindir/pg_ctl" -D "$data/db" -m fast -w stop >/dev/null 2>&1 || true
      rm -rf "$data"
    fi
  fi
  rm -rf "$dir"
}

unavailable() {
  echo "$1" > "$info/unavailable"
  echo "pg_test_server: $1 (the PostgreSQL tests skip)"
  exit 0
}

failed() {
  echo "$1" > "$info/failed"
  echo "pg_test_server: $1" >&2
  [ -n "${data:-}" ] && rm -rf "$data"
  exit 1
}

case "$cmd" in
start)
  mkdir -p "$base"
  for dir in "$base"/run-*; do
    [ -d "$dir" ] || continue
    pid=${dir##*/run-}
    if [ "$dir" = "$info" ] || ! [ -d "/proc/$pid" ]; then stop_server "$dir"; fi
  done
  mkdir -p "$info"
  [ -n "$bindir" ] && [ -x "$bindir/pg_ctl" ] ||
    unavailable "PostgreSQL is not installed (no pg_ctl in ${bindir:-/usr/lib/postgresql/*/bin})"
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    failed "running as root and there is no user postgres to run the server"
  fi
  data=$(mktemp -d /tmp/ruxa-pg-XXXXXX)
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  umask 077
  printf '%s\n' "$password" > "$data/pwfile"
  [ "$(id -u)" -eq 0 ] && chown -R postgres "$data"
  if ! "${run[@]}" "$bindir/initdb" -D "$data/db" -U ruxa --pwfile="$data/pwfile" -E UTF8 --no-locale \
       --auth-host=scram-sha-256 --auth-local=scram-sha-256 >"$data/initdb.log" 2>&1; then
    failed "initdb failed: $(tail -n 3 "$data/initdb.log" | tr '\n' ' ')"
  fi
  rm -f "$data/pwfile"
  for port in $(seq 55432 55499); do
    if "${run[@]}" "$bindir/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 30 \
         -o "-c listen_addresses=127.0.0.1 -p $port -k $data" start >/dev/null 2>&1; then
      {
        echo "RUXA_PG_HOST=127.0.0.1"
        echo "RUXA_PG_PORT=$port"
        echo "RUXA_PG_USER=ruxa"
        echo "RUXA_PG_PASSWORD=$password"
        echo "RUXA_PG_DATA=$data"
      } > "$info/server.env"
      echo "pg_test_server: listening on 127.0.0.1:$port (info in $info)"
      exit 0
    fi
  done
  failed "the server did not start: $(tail -n 3 "$data/server.log" 2>/dev/null | tr '\n' ' ')"
  ;;
stop)
  stop_server "$info"
  ;;
*)
  echo "usage: $0 start|stop <base-dir>" >&2
  exit 2
  ;;
esac
exit 0
