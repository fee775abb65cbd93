#!/usr/bin/env bash
# Times opening itinerary files of 50, 5,000, 50,000 and 100,000 points, each
# by a fresh start of the route planner with the file on its command line, as
# a user double-clicking it would. Runs offscreen in a private home against
# the stand-in data server, twice: with the map page in its stub mode, and in
# map mode with no map tiles reachable (the tile address and the map
# provider's script address accept connections and never answer, as a network
# that is down may do; routing is a closed port). The program writes its stage
# log (VEXA_STAGE_LOG=1) and the table gives the stages in milliseconds from
# the start: the tab created, the file read, the page loaded, the page's
# "mapLoaded", the page verified by the program, the program seeing
# "mapLoaded" (the hand-over starts), the hand-over
# written, the points drawn by the page and painted (the next frame), then
# mapLoaded to drawn, page loaded to drawn and hand-over to drawn.
#
#   bench/open_itn.sh [path/to/vexa] [point counts...]
#
# Needs: a built vexa (scripts/build), python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexa="${1:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(50 5000 50000 100000)
wait_s="${VEXA_BENCH_WAIT:-60}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
cleanup() {
  stop_vexa
  stop_stand_in
  rm -rf "$work"
}
trap cleanup EXIT

start_silent_server
start_data_server
private_home
export QT_QPA_PLATFORM=offscreen VEXA_MAP_PROVIDER="http://127.0.0.1:$silent" VEXA_STAGE_LOG=1
returning_user_settings

# make_itn COUNT PATH: an itinerary of COUNT points (bench/make_itn.awk).
make_itn() {
  awk -v n="$1" -f "$root/bench/make_itn.awk" >"$2"
}

# open_once FILE LOG: starts the route planner with FILE, waits until the
# page painted its points (or gave up), and ends it.
open_once() {
  "$vexa" "$1" >/dev/null 2>"$2" &
  vexa_pid=$!
  for _ in $(seq 1 $((wait_s * 10))); do
    grep -q "page painted" "$2" && break
    kill -0 "$vexa_pid" 2>/dev/null || break
    sleep 0.1
  done
  # A frame that never comes (an idle offscreen page) is waited for briefly.
  if grep -q "page drawn" "$2" && ! grep -q "page painted" "$2"; then sleep 2; fi
  stop_vexa
}

# The first start sets up the data folder; it is not timed.
set_tiles stub
make_itn 2 "$work/Warm.itn"
open_once "$work/Warm.itn" "$work/warm.log"

# The stage columns: a pattern of the stage line, first match after the start.
stages=("tab [0-9]* created" "file read" "page loaded Vexa_[0-9]*.html" "page mapLoaded" "page verified"
  "tab [0-9]* mapLoaded" "handed over" "page drawn" "page painted")
printf '%-5s %7s | %6s %6s %6s %6s %6s %6s %6s %6s %7s | %8s %8s %8s\n' mode points tab read loaded \
  mapLd verify seen handed drawn painted "mL>drawn" "ld>drawn" "ho>drawn"
for mode in stub map; do
  if [ "$mode" = stub ]; then set_tiles stub; else set_tiles "http://127.0.0.1:$silent/{z}/{x}/{y}.png"; fi
  for count in "${counts[@]}"; do
    file="$work/Open$count.itn"
    make_itn "$count" "$file"
    log="$work/stages-$mode-$count.log"
    start=$(date +%s%3N)
    open_once "$file" "$log"
    cp "$log" "${VEXA_BENCH_LOGS:-$work}/" 2>/dev/null || true
    python3 - "$log" "$start" "$mode" "$count" "${stages[@]}" <<'EOF'
import re, sys
log, start, mode, count, patterns = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5:]
lines = [l.split(" ", 2) for l in open(log, errors="replace") if l.startswith("vexa-stage ")]
found = []
after = False
for i, p in enumerate(patterns):
    t = None
    for _, when, what in lines:
        # Stages are taken once the file's own tab exists (a start tab may come first).
        if re.search(p, what) and (i == 0 or int(when) >= found[0]):
            t = int(when)
            if i > 0:
                break
    found.append(t)
    if i == 0 and t is None:
        found[0] = 0
rel = [("%d" % (t - start)) if t is not None else "-" for t in found]
rel[0] = rel[0] if found[0] else "-"
def gap(a, b):
    return "%d" % (found[b] - found[a]) if found[a] and found[b] else "-"
print("%-5s %7s | %6s %6s %6s %6s %6s %6s %6s %6s %7s | %8s %8s %8s" % (
    (mode, count) + tuple(rel) + (gap(3, 7), gap(2, 7), gap(5, 7))))
EOF
  done
done
