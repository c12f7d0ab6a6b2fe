# A private PostgreSQL server for the benchmarks, sourced by them: started in
# a folder of the bench data on a socket of its own (no TCP), trust logins,
# as the user "postgres" when run as root.
pg_bin=/usr/lib/postgresql/15/bin

as_user() {  # user, command...
  local user="$1"; shift
  if [[ $(id -u) == 0 ]]; then runuser -u "$user" -- "$@"; else "$@"; fi
}

pg_init() {  # folder, port
  pg_dir="$1" pg_port="$2"
  pg_psql=("$pg_bin/psql" -X -q -h "$pg_dir/socket" -p "$pg_port" -U postgres)
  rm -rf "$pg_dir"; mkdir -p "$pg_dir/socket"
  [[ $(id -u) == 0 ]] && chown -R postgres: "$pg_dir"
  as_user postgres "$pg_bin/initdb" -D "$pg_dir/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth=trust >/dev/null
  pg_start
}

pg_start() {
  as_user postgres "$pg_bin/pg_ctl" -D "$pg_dir/data" -w -l "$pg_dir/server.log" \
    -o "-p $pg_port -k $pg_dir/socket -c listen_addresses=" start >/dev/null
}

pg_stop() {  # mode (fast, immediate)
  as_user postgres "$pg_bin/pg_ctl" -D "$pg_dir/data" -w -m "$1" stop >/dev/null
}

psql_bench() {  # psql arguments...
  "${pg_psql[@]}" "$@"
}

# The odbc.ini section of a data source named $1 on database $2, then lines $3...
pg_data_source() {
  local name="$1" database="$2"; shift 2
  printf '[%s]\nDriver=PostgreSQL\nServername=%s\nPort=%s\nDatabase=%s\nUsername=postgres\nPassword=x\n' \
    "$name" "$pg_dir/socket" "$pg_port" "$database"
  printf '%s\n' "$@"
}
