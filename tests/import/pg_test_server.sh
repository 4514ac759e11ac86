#!/usr/bin/env bash
# The PostgreSQL server of the SQL tests: a cluster of its own in a temporary folder, listening on
# the loopback interface only, run by an unprivileged user (PostgreSQL refuses to run as root; as
# root the script runs it as "postgres").
#   start <info-dir>: writes <info-dir>/server.env (host, port, user, password of the throwaway
#                     cluster, the data folder), or <info-dir>/unavailable with the reason.
#   stop <info-dir>:  stops the server and removes its folder.
# Always exits 0: the tests skip with the reason when the server is not there.
set -u
cmd=${1:-}
info=${2:-}
[ -n "$cmd" ] && [ -n "$info" ] || { echo "usage: $0 start|stop <info-dir>" >&2; exit 2; }

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
run=()
if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi

stop_server() {
  [ -f "$info/server.env" ] || return 0
  # shellcheck disable=SC1091
  . "$info/server.env"
  if [ -n "${RUXA_PG_DATA:-}" ] && [ -d "$RUXA_PG_DATA" ]; then
    "${run[@]}" "$bindir/pg_ctl" -D "$RUXA_PG_DATA/db" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$RUXA_PG_DATA"
  fi
  rm -f "$info/server.env"
}

unavailable() {
  echo "$1" > "$info/unavailable"
  echo "pg_test_server: $1"
  [ -n "${data:-}" ] && rm -rf "$data"
  exit 0
}

case "$cmd" in
start)
  mkdir -p "$info"
  stop_server
  rm -f "$info/unavailable"
  [ -n "$bindir" ] || unavailable "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin)"
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    unavailable "running as root and there is no user postgres to run the server"
  fi
  data=$(mktemp -d /tmp/ruxa-pg-XXXXXX)
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  umask 077
  printf '%s\n' "$password" > "$data/pwfile"
  [ "$(id -u)" -eq 0 ] && chown -R postgres "$data"
  if ! "${run[@]}" "$bindir/initdb" -D "$data/db" -U ruxa --pwfile="$data/pwfile" -E UTF8 --no-locale \
       --auth-host=scram-sha-256 --auth-local=scram-sha-256 >"$data/initdb.log" 2>&1; then
    unavailable "initdb failed: $(tail -n 3 "$data/initdb.log" | tr '\n' ' ')"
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
      echo "pg_test_server: listening on 127.0.0.1:$port"
      exit 0
    fi
  done
  unavailable "the server did not start: $(tail -n 3 "$data/server.log" 2>/dev/null | tr '\n' ' ')"
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start|stop <info-dir>" >&2
  exit 2
  ;;
esac
exit 0
