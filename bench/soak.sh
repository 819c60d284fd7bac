#!/usr/bin/env bash
# Soak: a headless autoplay of many levels (1000 by default) on a new data folder, through the
# home scene and its shows (level chests, the pass, the ladder, the collection, the climb, the
# day's bonus, spin and daily challenge), in the LeakSanitizer build, with the resident memory
# sampled from /proc/PID/status while it runs. It prints the samples, the memory after the
# warm-up (the first 100 levels: every feature has opened by then) against the end, and the
# leak report's verdict.
#
#     cmake --preset leak && cmake --build --preset leak -j 6
#     bench/soak.sh [levels] [seconds between samples]      # default 1000 levels, 5 s
#
# Exit status 0 when LeakSanitizer found no leak and the memory after the warm-up grew by less
# than GLASSPIN_SOAK_SLACK_MB (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/leak/app/glasspin
levels=${1:-1000}
every=${2:-5}
warmup=$(( levels < 200 ? levels / 2 : 100 ))
slack=${GLASSPIN_SOAK_SLACK_MB:-5}
[[ -x $game ]] || { echo "build the leak preset first: cmake --preset leak && cmake --build --preset leak"; exit 1; }
scratch=$(mktemp -d)
pid=
tailpid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; [[ -n $tailpid ]] && kill "$tailpid" 2>/dev/null; rm -rf "$scratch"' EXIT

ended=$scratch/ended   # one line per level ended, from the game's log on stdout
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# verbosity=2 makes the exit's leak check leave its trace ("Attached to thread"): proof that it ran.
export LSAN_OPTIONS=${LSAN_OPTIONS:-exitcode=23:verbosity=2:log_path=$scratch/lsan}
start=$(date +%s)
"$game" --headless --autoplay --autoplay-daily --autoplay-boosters --levels "$levels" --seconds 10000000 \
    --data-dir "$scratch/data" --time-url http://127.0.0.1:9/ >/dev/null 2>"$scratch/stderr" &
pid=$!
# The log rolls over at 4 MiB; following it by name reads on into the new file.
tail -n +1 -F "$scratch/data/glasspin.log" 2>/dev/null > >(grep --line-buffered -E 'Autoplay: level [0-9]+ (won|lost)' >"$ended") &
tailpid=$!

echo "soak of $levels levels, pid $pid; resident memory every $every s (warm-up: the first $warmup levels)"
printf '%8s %8s %10s\n' seconds levels "VmRSS MB"
samples=$scratch/samples
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n $rss ]] || break
    n=$(wc -l <"$ended")
    t=$(( $(date +%s) - start ))
    echo "$t $n $rss" >>"$samples"
    awk -v t="$t" -v n="$n" -v r="$rss" 'BEGIN {printf "%8d %8d %10.1f\n", t, n, r / 1024}'
    sleep "$every"
done
status=0
wait "$pid" || status=$?
pid=
sleep 1
kill "$tailpid" 2>/dev/null || true
tailpid=
rc=0
(( status == 0 )) || { echo "the game ended with status $status"; rc=1; }
n=$(wc -l <"$ended")
echo "levels ended: $n in $(( $(date +%s) - start )) s"
grep -h "levels won and" "$scratch"/data/glasspin*.log | sed 's/^.*Autoplay: /the bot: /' || true
(( n >= levels )) || { echo "the run stopped before $levels levels"; rc=1; }

# After the warm-up: the first sample at or past it against the last, and the highest.
awk -v w="$warmup" -v slack="$slack" '
    $2 >= w && !seen { seen = 1; first = $3; firstLevels = $2 }
    seen { last = $3; lastLevels = $2; if ($3 > top) top = $3 }
    END {
        if (!seen) { print "no sample after the warm-up"; exit 1 }
        printf "resident memory after the warm-up (level %d): %.1f MB; at the end (level %d): %.1f MB; highest: %.1f MB\n",
            firstLevels, first / 1024, lastLevels, last / 1024, top / 1024
        growth = (top - first) / 1024
        printf "growth after the warm-up: %+.1f MB (%s, allowed %d MB)\n", growth, growth < slack ? "flat" : "GROWING", slack
        exit growth < slack ? 0 : 1
    }' "$samples" || rc=1

if compgen -G "$scratch/lsan*" >/dev/null && grep -q "detected memory leaks" "$scratch"/lsan*; then
    echo "LeakSanitizer: leaks found"
    grep -h "SUMMARY" "$scratch"/lsan*
    grep -h -A12 "^Direct leak" "$scratch"/lsan* | head -60
    rc=1
elif compgen -G "$scratch/lsan*" >/dev/null && grep -q "Attached to thread" "$scratch"/lsan*; then
    echo "LeakSanitizer: no leaks (its check ran at exit)"
else
    echo "LeakSanitizer: its check did not run (is this the leak build?)"
    rc=1
fi
exit $rc
