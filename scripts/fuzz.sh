#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target of tests/fuzz at once, each on its own
# core: first on every seed of tests/fuzz/corpus/<target>/ and every case of
# tests/fuzz/regressions/<target>/, then fuzzing for the time given. Fails when any target crashes.
#
#   scripts/fuzz.sh --minutes 10            # the full run
#   scripts/fuzz.sh --seconds 20            # the bounded run of ./test
#   scripts/fuzz.sh --seconds 60 names record
#
# Options: --minutes M | --seconds S (default 20 s), --out DIR (default build/fuzz/findings: the
# new inputs each target found, its crashes and its log), --keep-going (a crash does not end a
# target's run: libFuzzer's fork mode goes on and keeps every crash), --no-build.
# The repository's corpus is only read; whatever the runs find is written under --out.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds=20
out="$root/build/fuzz/findings"
keep_going=0
build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) seconds=$(( $2 * 60 )); shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --keep-going) keep_going=1; shift ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

all=(record record_store screw_level daily_level board_layout remote_values date_header names)
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

if [ "$build" -eq 1 ]; then
  cmake --preset fuzz >/dev/null || exit 1
  cmake --build --preset fuzz -j "$(nproc)" >/dev/null || { cmake --build --preset fuzz -j 1; exit 1; }
fi
bin="$root/build/fuzz/tests/fuzz"

mkdir -p "$out"
# The files the targets write (the store's database, the names file) live here, removed at the end.
scratch="$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )/glasspin-fuzz-run-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export GLASSPIN_FUZZ_TMP="$scratch"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_target() {
  local t="$1" dir="$out/$1" seeds="$root/tests/fuzz/corpus/$1" cases="$root/tests/fuzz/regressions/$1"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/crashes"
  local files=()
  for d in "$seeds" "$cases"; do
    [ -d "$d" ] && while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$d" -type f -print0 | sort -z)
  done
  # Every seed and regression case once, each on its own: a case that fails names itself.
  if [ ${#files[@]} -gt 0 ] && ! "$bin/fuzz_$t" -timeout=10 -rss_limit_mb=2048 "${files[@]}" >"$dir/replay.log" 2>&1; then
    echo "replay failed" >"$dir/result"
    return 1
  fi
  local mode=()
  [ "$keep_going" -eq 1 ] && mode=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  local dirs=("$dir/corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  [ -d "$cases" ] && dirs+=("$cases")
  "$bin/fuzz_$t" "${mode[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/" "${dirs[@]}" >"$dir/fuzz.log" 2>&1
  local rc=$?
  local crashes
  crashes=$(find "$dir/crashes" -type f | wc -l)
  if [ "$rc" -ne 0 ] || [ "$crashes" -gt 0 ]; then
    echo "crashed ($crashes input(s) in $dir/crashes)" >"$dir/result"
    return 1
  fi
  echo "ok" >"$dir/result"
}

echo "Fuzzing ${#targets[@]} target(s) for ${seconds} s each, in parallel; findings in $out"
pids=()
for t in "${targets[@]}"; do
  [ -x "$bin/fuzz_$t" ] || { echo "fuzz.sh: no target $t" >&2; exit 2; }
  run_target "$t" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

passed=0
failed=0
printf '%-14s %12s %8s %8s %8s  %s\n' target execs cov ft corpus result
for t in "${targets[@]}"; do
  dir="$out/$t"
  result="$(cat "$dir/result" 2>/dev/null || echo "no result")"
  line="$(grep -aoE '#[0-9]+:?[[:space:]]+[A-Z]*[[:space:]]*cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$dir/fuzz.log" 2>/dev/null | tail -1)"
  execs="$(grep -a 'stat::number_of_executed_units' "$dir/fuzz.log" 2>/dev/null | awk '{print $2}' | tail -1)"
  [ -z "$execs" ] && execs="$(echo "$line" | sed -n 's/^#\([0-9]*\).*/\1/p')"
  cov="$(echo "$line" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')"
  ft="$(echo "$line" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')"
  corp="$(echo "$line" | sed -n 's/.*corp: \([0-9]*\).*/\1/p')"
  printf '%-14s %12s %8s %8s %8s  %s\n' "$t" "${execs:--}" "${cov:--}" "${ft:--}" "${corp:--}" "$result"
  if [ "$result" = ok ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    log="$dir/fuzz.log"
    [ "$result" = "replay failed" ] && log="$dir/replay.log"
    echo "---- $t: the end of $log"
    tail -n 40 "$log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
