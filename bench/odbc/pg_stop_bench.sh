#!/usr/bin/env bash
# Stops a PostgreSQL server with `pg_ctl stop -m immediate` while merivan
# exports a 5,000,000-row table from it through a plainly defined alias,
# RUNS times (100), and counts how each run ended: exit status 255 with the
# server's message and only whole lines in the file is the goal; a crash
# (a signal) or a cut line is a failure; a run that ended before the stop
# counts apart. The stop comes once rows are flowing (the backend runs a
# FETCH), after a random further pause of up to 0.3 s. The runs where
# psqlODBC faulted under merivan (which then reports the lost connection
# itself) are counted too. KEYS adds odbc.ini lines to the data source (UseDeclareFetch=0
# measures the driver without the cursor merivan asks for).
# usage: bench/odbc/pg_stop_bench.sh   (Release build in build/bench, BENCH_BUILD_DIR)
set -euo pipefail
runs="${RUNS:-100}"
source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"

data="$build/bench-data/odbc-stop"
mkdir -p "$data"
printf '[PostgreSQL]\nDriver=/usr/lib/%s/odbc/psqlodbcw.so\n' "$(gcc -dumpmachine)" >"$data/odbcinst.ini"
export ODBCSYSINI="$data" ODBCINI="$data/user-odbc.ini"
pg_init "$data/pg" $((40000 + $$ % 20000))
psql_bench -c "CREATE TABLE dlouha AS SELECT i FROM generate_series(1, 5000000) AS i" postgres
# shellcheck disable=SC2086
pg_data_source pg postgres ${KEYS:-} >"$ODBCINI"

crashes=0 good=0 other=0 finished=0 faults=0
for run in $(seq "$runs"); do
  env -u DISPLAY LC_ALL=cs_CZ.UTF-8 LOCPATH="$build/locales" "$build/merivan/merivan" pg dlouha "$data/out.txt" \
    2>"$data/err.txt" &
  merivan=$!
  for _ in $(seq 200); do
    [[ -n $(psql_bench -At -c "SELECT 1 FROM pg_stat_activity WHERE query ILIKE 'fetch%'" postgres) ]] && break
    sleep 0.02
  done
  sleep "0.$((RANDOM % 300))"
  pg_stop immediate
  status=0
  wait "$merivan" || status=$?
  lines_whole=yes
  if [[ -s "$data/out.txt" ]] && [[ $(tail -c 2 "$data/out.txt" | od -An -c | tr -d ' ') != '\r\n' ]]; then
    lines_whole=no
  fi
  if ((status > 128 && status < 255)); then
    crashes=$((crashes + 1))
    echo "run $run: signal $((status - 128)), $(wc -l <"$data/out.txt") lines"
  elif ((status == 255)) && [[ $lines_whole == yes ]] && grep -q "Data source: pg" "$data/err.txt"; then
    good=$((good + 1))
    grep -q "driver failed" "$data/err.txt" && faults=$((faults + 1))
  elif ((status == 0)); then
    finished=$((finished + 1))
  else
    other=$((other + 1))
    echo "run $run: exit $status, whole lines: $lines_whole: $(head -c 300 "$data/err.txt")"
  fi
  pg_start
done
pg_stop fast
echo "$runs immediate stops (${KEYS:-no extra keys}): $good exit 255 with a message and whole lines" \
  "($faults of them after a fault in the driver), $crashes crashes, $finished finished first, $other otherwise"
