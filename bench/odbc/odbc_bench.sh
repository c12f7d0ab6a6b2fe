#!/usr/bin/env bash
# Times the headless export of an address table of 1,000,000 rows (ROWS)
# through a database alias defined plainly (no tuning keys), with peak
# memory, beside the database's own CSV export of the same table in the
# same run: SQLite (`sqlite3 -csv`), PostgreSQL (`psql \copy`) and MariaDB
# (`mariadb --batch --quick`), each through its stock Debian ODBC driver and
# private ini files; the servers run in the bench folder on sockets of their
# own. Then SQLite at a tenth of the size, to show the peak does not grow
# with the table. DATABASES picks some of "sqlite postgres mariadb".
# usage: bench/odbc/odbc_bench.sh   (Release build in build/bench, BENCH_BUILD_DIR;
# RUNS runs of each command, 5)
# Goal: at most 2 times the database's own export, peak memory under 30 MB
# (SQLite and PostgreSQL; MariaDB's connector 3.1.15 holds whole results).
set -euo pipefail
rows="${ROWS:-1000000}"
odbc="/usr/lib/$(gcc -dumpmachine)/odbc"
databases="${DATABASES:-sqlite postgres mariadb}"
source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"

data="$build/bench-data/odbc"
mkdir -p "$data"
printf '[SQLite3]\nDriver=%s\n[PostgreSQL]\nDriver=%s\n[MariaDB]\nDriver=%s\n' "$odbc/libsqlite3odbc.so" \
  "$odbc/psqlodbcw.so" "$odbc/libmaodbc.so" >"$data/odbcinst.ini"
: >"$data/user-odbc.ini"
export ODBCSYSINI="$data" ODBCINI="$data/user-odbc.ini"

# The layout of the Paradox and dBASE benchmark tables, Czech names included.
make_table() {  # file, rows
  [[ -f "$1" ]] && return
  sqlite3 "$1" <<SQL
CREATE TABLE adresati (Jmeno varchar(40), Prijmeni varchar(40), Cislo integer, Castka double,
  Narozen date, Aktivni boolean, Zmeneno timestamp);
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $2 - 1)
INSERT INTO adresati SELECT
  json_extract('["Jiří","Božena","Přemysl","Kateřina","Zdeněk","Lenka","Tomáš","Šárka"]', '\$[' || (i % 8) || ']')
    || ' ' || (i % 1000),
  json_extract('["Dvořák","Němcová","Šťastný","Čermáková","Růžička","Procházka","Král","Svobodová"]',
    '\$[' || (i / 8 % 8) || ']'),
  i, i * 0.25, date('1950-01-01', '+' || (i % 20000) || ' days'), i % 3 <> 0,
  datetime('2002-03-05 14:05:09', '+' || i || ' seconds')
FROM n;
SQL
}

# Wall time, CPU time (user + system) and peak memory: the medians of RUNS
# runs (5), each figure on its own, as one run on a shared machine can be
# far off. The ratio is taken of the CPU times, which other work on a
# shared machine disturbs least.
measure() {  # label, command...
  local label="$1"; shift
  : >"$data/times.txt"
  for _ in $(seq "${RUNS:-5}"); do
    /usr/bin/time -f "%e %U %S %M" -o "$data/time.txt" "$@"
    awk '{ print $1, $2 + $3, $4 }' "$data/time.txt" >>"$data/times.txt"
  done
  local wall cpu kb
  wall=$(median 1) cpu=$(median 2) kb=$(median 3)
  awk -v l="$label" -v s="$wall" -v c="$cpu" -v k="$kb" -v n="${RUNS:-5}" \
    'BEGIN { printf "%-34s %6.2f s wall %6.2f s CPU  peak %6.1f MB  (medians of %d)\n", l, s, c, k / 1024, n }'
  echo "$cpu $wall" >"$data/last.txt"
}

median() {  # column of times.txt
  sort -g -k"$1","$1" "$data/times.txt" | awk -v k="$1" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'
}

# merivan's export of `table` (adresati unless given) of data source `alias`, its ratios to the
# database's own (whose CPU and wall times are in `own`) and the line
# counts. A server's own export spends its time in the server, which the
# client's CPU time leaves out: the wall-clock ratio is the one to take there.
merivan_beside() {  # alias, own "CPU wall" seconds, own output[, table]
  local table="${4:-adresati}"
  measure "  merivan $1 $table" env -u DISPLAY LC_ALL=cs_CZ.UTF-8 LOCPATH="$build/locales" \
    "$build/merivan/merivan" "$1" "$table" "$data/out.txt"
  read -r cpu wall <"$data/last.txt"
  awk -v a="$cpu" -v w="$wall" -v own="$2" 'BEGIN { split(own, o, " ");
    if (o[1] > 0 && o[2] > 0) printf "  ratio: CPU %.2f, wall %.2f (goal 2)\n", a / o[1], w / o[2];
    else print "  ratio: too short to tell" }'
  echo "  lines: own $(wc -l <"$3"), merivan $(($(wc -l <"$data/out.txt") - 1))"
}

run_sqlite() {  # rows
  local db="$data/adresy-$1.sqlite"
  make_table "$db" "$1"
  printf '[adresy%s]\nDriver=SQLite3\nDatabase=%s\n' "$1" "$db" >>"$ODBCINI"
  cat "$db" >/dev/null  # from the page cache for both
  echo "SQLite, $1 rows ($(du -h "$db" | cut -f1)):"
  measure "  sqlite3 -csv" sh -c 'sqlite3 -csv "$1" "SELECT * FROM adresati" >"$2"' sh "$db" "$data/out.csv"
  merivan_beside "adresy$1" "$(cat "$data/last.txt")" "$data/out.csv"
}

run_postgres() {  # rows
  pg_init "$data/pg" $((40000 + $$ % 20000))
  psql_bench -c "CREATE DATABASE adresy" postgres
  psql_bench adresy <<SQL
CREATE TABLE adresati (Jmeno varchar(40), Prijmeni varchar(40), Cislo integer, Castka double precision,
  Narozen date, Aktivni boolean, Zmeneno timestamp);
INSERT INTO adresati SELECT
  (ARRAY['Jiří','Božena','Přemysl','Kateřina','Zdeněk','Lenka','Tomáš','Šárka'])[i % 8 + 1] || ' ' || (i % 1000),
  (ARRAY['Dvořák','Němcová','Šťastný','Čermáková','Růžička','Procházka','Král','Svobodová'])[i / 8 % 8 + 1],
  i, i * 0.25, date '1950-01-01' + i % 20000, i % 3 <> 0, timestamp '2002-03-05 14:05:09' + i * interval '1 second'
FROM generate_series(0, $1 - 1) AS i;
VACUUM ANALYZE adresati;
CREATE TABLE adresati_text AS SELECT Jmeno::text AS Jmeno, Prijmeni::text AS Prijmeni, Cislo, Castka, Narozen,
  Aktivni, Zmeneno FROM adresati;
VACUUM ANALYZE adresati_text;
SQL
  pg_data_source "pg$1" adresy >>"$ODBCINI"
  echo "PostgreSQL, $1 rows:"
  measure "  psql copy to csv" "${pg_psql[@]}" -c "\\copy adresati TO '$data/out.csv' CSV" adresy
  merivan_beside "pg$1" "$(cat "$data/last.txt")" "$data/out.csv"
  # The names as `text`, PostgreSQL's usual type, which comes as memos read
  # row by row.
  echo "PostgreSQL, $1 rows, names as text:"
  measure "  psql copy to csv" "${pg_psql[@]}" -c "\\copy adresati_text TO '$data/out.csv' CSV" adresy
  merivan_beside "pg$1" "$(cat "$data/last.txt")" "$data/out.csv" adresati_text
  pg_stop fast
}

run_mariadb() {  # rows
  local dir="$data/my"
  rm -rf "$dir"; mkdir -p "$dir"
  [[ $(id -u) == 0 ]] && chown mysql: "$dir"
  as_user mysql mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=normal \
    --skip-test-db >/dev/null
  as_user mysql /usr/sbin/mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/socket" --skip-networking \
    --pid-file="$dir/pid" --log-error="$dir/server.log" &
  local client=(mariadb --no-defaults --default-character-set=utf8mb4 -S "$dir/socket" -u root)
  for _ in $(seq 100); do "${client[@]}" -e "SELECT 1" >/dev/null 2>&1 && break; sleep 0.2; done
  "${client[@]}" <<SQL
CREATE DATABASE adresy CHARACTER SET utf8mb4;
CREATE USER bench@localhost IDENTIFIED BY 'bench';
GRANT ALL ON adresy.* TO bench@localhost;
USE adresy;
CREATE TABLE adresati (Jmeno varchar(40), Prijmeni varchar(40), Cislo int, Castka double, Narozen date,
  Aktivni boolean, Zmeneno datetime);
INSERT INTO adresati SELECT
  CONCAT(ELT(seq % 8 + 1, 'Jiří','Božena','Přemysl','Kateřina','Zdeněk','Lenka','Tomáš','Šárka'), ' ', seq % 1000),
  ELT(seq DIV 8 % 8 + 1, 'Dvořák','Němcová','Šťastný','Čermáková','Růžička','Procházka','Král','Svobodová'),
  seq, seq * 0.25, DATE '1950-01-01' + INTERVAL (seq % 20000) DAY, seq % 3 <> 0,
  TIMESTAMP '2002-03-05 14:05:09' + INTERVAL seq SECOND
FROM seq_0_to_$(($1 - 1));
SQL
  printf '[my%s]\nDriver=MariaDB\nSocket=%s\nDatabase=adresy\nUser=bench\nPassword=bench\n' "$1" "$dir/socket" \
    >>"$ODBCINI"
  echo "MariaDB, $1 rows:"
  measure "  mariadb --batch --quick" sh -c '"$@" >"$0"' "$data/out.csv" "${client[@]}" --batch --quick \
    -e "SELECT * FROM adresati" adresy
  merivan_beside "my$1" "$(cat "$data/last.txt")" "$data/out.csv"
  kill "$(cat "$dir/pid")"; wait
}

: >"$ODBCINI"
for database in $databases; do
  case "$database" in
    sqlite) run_sqlite "$rows"; run_sqlite $((rows / 10)) ;;
    postgres) run_postgres "$rows" ;;
    mariadb) run_mariadb "$rows" ;;
  esac
done
