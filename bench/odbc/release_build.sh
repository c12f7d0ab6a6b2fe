# The Release build of merivan the alias benchmarks run, with its locales,
# sourced by them: sets `root` and `build` (build/bench, BENCH_BUILD_DIR).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BENCH_BUILD_DIR:-$root/build/bench}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMERIVAN_BENCH=ON -DMERIVAN_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target merivan >/dev/null
"$root/scripts/make-locales.sh" "$build/locales"
source "$root/bench/odbc/pg_server.sh"
