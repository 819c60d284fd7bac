#!/usr/bin/env bash
# Whole-process figures of the release build: start-up to the first drawn frame (headless and in
# a window under Xvfb), headless autoplay speed against simulated time, and the window's resident
# memory. Medians of several runs, each on a fresh data folder.
#
#     bench/process_bench.sh [runs]        # after: cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/app/glasspin
runs=${1:-7}
[[ -x $game ]] || { echo "build the release preset first: cmake --preset release && cmake --build --preset release"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# Wall-clock milliseconds of one command.
ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N); echo $(( (t1 - t0) / 1000000 )); }

for i in $(seq "$runs"); do ms "$game" --headless --frames 1 --data-dir "$scratch/h$i"; done | median |
    xargs printf 'start to first frame, headless: %s ms\n'

seconds=120
for ads in on off; do
    for i in 1 2 3; do ms "$game" --headless --autoplay --seconds $seconds --ads $ads --data-dir "$scratch/a$ads$i"; done |
        median | awk -v s=$seconds -v a=$ads '{printf "headless autoplay, ads %s: %.0fx real time (%d ms for %d s)\n", a, s * 1000 / $1, $1, s}'
done

if command -v Xvfb >/dev/null; then
    Xvfb :97 -screen 0 1280x2000x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 0.5
    # The game logs "First frame shown" (with the time of day to the millisecond) once its first
    # frame is presented; the whole process also counts the way out.
    : >"$scratch/shown"
    for i in $(seq "$runs"); do
        t0=$(date +%s%N)
        launched=$(date -d "@${t0:0:10}.${t0:10}" +%H:%M:%S.%N)
        DISPLAY=:97 "$game" --frames 1 --data-dir "$scratch/w$i" >"$scratch/wlog" 2>&1
        t1=$(date +%s%N)
        echo $(( (t1 - t0) / 1000000 ))
        awk -v l="$launched" '
            function ms(t,  a) { split(t, a, ":"); return ((a[1] * 60 + a[2]) * 60 + a[3]) * 1000 }
            / First frame shown/ { d = ms($1) - ms(l); if (d < 0) d += 86400000; printf "%d\n", d; exit }
        ' "$scratch/wlog" >>"$scratch/shown"
    done | median | xargs printf 'start to exit, window (--frames 1, Xvfb, software GL): %s ms\n'
    [[ -s $scratch/shown ]] && median <"$scratch/shown" |
        xargs printf 'start to the first frame shown, window (Xvfb, software GL): %s ms\n'
    # Memory after the game has run a while: the loading scene, the first level and the clips.
    DISPLAY=:97 /usr/bin/time -f '%M' -o "$scratch/rss" "$game" --frames 900 --data-dir "$scratch/m" >/dev/null 2>&1
    awk '{printf "resident memory in the window after 900 frames: %.0f MB\n", $1 / 1024}' "$scratch/rss"
else
    echo "no Xvfb: window figures skipped (apt-get install xvfb)"
fi
