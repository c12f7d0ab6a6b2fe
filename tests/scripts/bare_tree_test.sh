#!/usr/bin/env bash
# The README's commands on a copy of the tree as a user's clone has it, with
# no ../shared beside it: scripts/run-sample.sh exports the sample exactly as
# this build's merivan does, and scripts/fuzz.sh builds and runs every fuzzer
# from the bundled samples alone (FUZZ_SECONDS=1). Both end with status 0 and
# say in one line what they leave out. Then every other command block of
# README is run or checked as it stands, or left out for a reason named here
# (a server, a display, the machine's own packages, or the time of a whole
# build); a block this script does not know fails the test.
#   bare_tree_test.sh SOURCE_DIR WORK_DIR MERIVAN LOCALES_DIR
set -euo pipefail
src="$1" work="$2" merivan="$3" locales="$4"
fail() {
  echo "FAILED: $*"
  exit 1
}
if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "skipped: $src is not a git work tree"
  exit 77
fi

rm -rf "$work"
tree="$work/merivan"
mkdir -p "$tree"
# The files of a clone: the tracked ones as they are now, and new ones that
# are not ignored (so uncommitted edits are tested too).
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$tree" -xf -
[[ ! -e "$work/shared" ]] || fail "$work/shared exists"

# The copy builds the same sources as this tree: share the compiler cache when
# there is one (the same relative paths, so the hits carry over).
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$src")}" CCACHE_NOHASHDIR=1
fi

run() {
  local name="$1" status=0
  shift
  echo "== $name"
  (cd "$tree" && "$@") >"$work/$name.log" 2>&1 || status=$?
  cat "$work/$name.log"
  ((status == 0)) || fail "$name ended with status $status"
}

run run-sample env -u DISPLAY scripts/run-sample.sh
grep -qx "merivan exit status: 0" "$work/run-sample.log" || fail "run-sample.sh did not report status 0"
LOCPATH="$locales" LC_ALL=cs_CZ.UTF-8 "$merivan" "$src/samples" adresati.db "$work/expected.txt"
cmp "$work/expected.txt" "$tree/build/sample/adresati.txt" || fail "the sample's output differs from this build's"

run fuzz-dry-run scripts/fuzz.sh --dry-run
note="fuzz.sh: no ../shared/tables beside the tree: seeds from the project's own tables only"
[[ $(grep -cxF "$note" "$work/fuzz-dry-run.log") == 1 ]] || fail "fuzz.sh --dry-run did not give the note once"
grep -qx "dbase_fuzz: $tree/build/fuzz/seeds/dbase " "$work/fuzz-dry-run.log" || fail "dbase_fuzz seeds elsewhere"
grep -qx "paradox_fuzz: $tree/build/fuzz/seeds/paradox" "$work/fuzz-dry-run.log" || fail "paradox_fuzz seeds elsewhere"
for seed in adresati.db chranena.db damaged-password-word.db; do
  [[ -s "$tree/build/fuzz/seeds/paradox/$seed" ]] || fail "$seed is not a paradox_fuzz seed"
done
[[ $(find "$tree/build/fuzz/seeds/paradox" -type f | wc -l) == 3 ]] || fail "paradox_fuzz seeds beyond the samples"

run fuzz env FUZZ_SECONDS=1 scripts/fuzz.sh
[[ $(grep -cxF "$note" "$work/fuzz.log") == 1 ]] || fail "fuzz.sh did not give the note once"
for target in paradox_fuzz dbase_fuzz; do
  grep -qx "fuzzing $target for 1s" "$work/fuzz.log" || fail "$target did not run"
done
[[ $(grep -c '^stat::number_of_executed_units:' "$work/fuzz.log") == 2 ]] || fail "a fuzzer did not finish"

# README's indented blocks, each without its indent, NUL after each; blank
# lines inside a block stay in it.
readme_blocks() {
  awk '
    in_block && /^    / { printf "%s%s\n", blanks, substr($0, 5); blanks = ""; next }
    in_block && /^$/ { blanks = blanks "\n"; next }
    in_block { printf "%c", 0; in_block = 0; blanks = "" }
    /^    / && previous == "" { in_block = 1; printf "%s\n", substr($0, 5); next }
    { previous = $0 }
    END { if (in_block) printf "%c", 0 }' "$tree/README.md"
}

# The password-protected sample as README shows it: a directory, so without
# a terminal to ask on it fails for the password, not as an unknown alias.
password_sample() {
  local status=0
  (cd "$tree" && PATH="$(dirname "$merivan"):$PATH" LOCPATH="$locales" LC_ALL=cs_CZ.UTF-8 \
    setsid bash -c "$1" </dev/null) >"$work/password.log" 2>&1 || status=$?
  cat "$work/password.log"
  ((status == 255)) || fail "the password sample ended with status $status"
  grep -q "došlo k chybě: The table is password-protected and no password was given." "$work/password.log" ||
    fail "the password sample did not stop for its password"
}

# The Building block after run-sample.sh in the same tree: its configure line
# as written, then the tests it would run must be there. The build and the
# run of every test are what scripts/test.sh does.
building_block() {
  local configure
  configure="$(grep '^cmake -S' <<<"$1")"
  run building-configure bash -c "scripts/install-deps.sh && $configure"
  local listed
  listed="$(cd "$tree" && ctest --test-dir build/release -N | sed -n 's/^Total Tests: //p')"
  ((listed > 0)) || fail "ctest finds no tests in build/release after run-sample.sh"
  echo "ctest --test-dir build/release lists $listed tests"
}

# The odbc.ini example read by unixODBC: every value is what it shows, with
# nothing of a comment in it.
odbc_example() {
  local ini="$work/odbc"
  mkdir -p "$ini"
  printf '[%s]\nDriver=%s\n\n' SQLite3 libsqlite3odbc.so "PostgreSQL Unicode" psqlodbcw.so \
    "MariaDB Unicode" libmaodbc.so MDBTools libmdbodbc.so >"$ini/odbcinst.ini"
  : >"$ini/odbc.ini"
  printf '%s' "$1" >"$ini/user-odbc.ini"
  local name listing
  for name in adresy firma sklad archiv; do
    listing="$(ODBCSYSINI="$ini" ODBCINI="$ini/user-odbc.ini" odbcinst -q -s -n "$name")"
    echo "$listing"
    grep -q "^Driver=[A-Za-z0-9 ]*[A-Za-z0-9]$" <<<"$listing" || fail "$name: no plain Driver line"
    ! grep -q ';' <<<"$listing" || fail "$name: unixODBC reads a comment into a value"
  done
}

blocks=0
while IFS= read -r -d '' block; do
  blocks=$((blocks + 1))
  first="${block%%$'\n'*}"
  echo "== README block: $first"
  case "$first" in
    scripts/run-sample.sh) echo "run above" ;;
    scripts/test.sh) echo "left out: the test command, which runs this test" ;;
    "merivan DATABASE TABLE OUTPUT") echo "left out: the form of a run, not a command" ;;
    "merivan ./samples chranena.db chranena.txt"*) password_sample "$block" ;;
    scripts/install-deps.sh)
      case "$block" in
        *"-B build/release "*) building_block "$block" ;;
        *"-B build/package "*) echo "left out: package_deb builds the package so; installing it changes the machine" ;;
        *) fail "README has a block this test does not know:"$'\n'"$block" ;;
      esac ;;
    "# ~/.odbc.ini") odbc_example "$block" ;;
    "merivan adresy adresati.db"*) echo "left out: needs the SQLite file and the PostgreSQL server named above" ;;
    "[ADRESATI]") echo "left out: the form of a schema file, not a command" ;;
    *) fail "README has a block this test does not know:"$'\n'"$block" ;;
  esac
done < <(readme_blocks)
((blocks == 9)) || fail "README has $blocks command blocks, this test knows 9"
echo "both commands and README's blocks pass on the bare tree"
