#!/usr/bin/env bash
# Times the hand-over of a file to a running route planner that has a tab
# open: from the start of the second instance until the running one has made
# the file's tab (its stage log says so). Runs offscreen in a private home against the
# stand-in data server, whose map tiles and routing are moved to a closed
# port of this machine (a routing service that cannot be reached). The home
# is warmed by one start first and holds the settings of a user past the
# first run, so that no first-run window holds up the running instance.
#
#   bench/handover.sh [path/to/vexa] [rounds]
#
# Needs: a built vexa (scripts/build), python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexa="${1:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
rounds="${2:-5}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
running_pid=""
cleanup() {
  vexa_pid="$running_pid"
  stop_vexa
  stop_stand_in
  rm -rf "$work"
}
trap cleanup EXIT

start_data_server
set_tiles "http://127.0.0.1:9/{z}/{x}/{y}.png"
private_home
export QT_QPA_PLATFORM=offscreen
returning_user_settings

# The warming start: it sets up the data folder and is not timed.
"$vexa" >/dev/null 2>&1 &
vexa_pid=$!
for _ in $(seq 1 600); do [ -f "$data/Vexa_1.html" ] && break; sleep 0.1; done
sleep 2
stop_vexa
rm -f "$mark"

VEXA_STAGE_LOG=1 "$vexa" >/dev/null 2>"$work/running.log" &
running_pid=$!
for _ in $(seq 1 600); do [ -s "$mark" ] && break; sleep 0.1; done
[ -s "$mark" ] || { echo "the route planner did not start" >&2; exit 1; }

# tabs_made: how many tabs for files the running instance has made.
tabs_made() { grep -c "^vexa-stage [0-9]* tab [0-9]* created" "$work/running.log" || true; }

printf '500000|5200000|Start|4|\r\n510000|5210000|Finish|2|\r\n' >"$work/Open.itn"
"$vexa" "$work/Open.itn" >/dev/null 2>&1
for _ in $(seq 1 600); do [ "$(tabs_made)" -ge 1 ] && break; sleep 0.1; done
[ "$(tabs_made)" -ge 1 ] || { echo "the first handed-over file did not open" >&2; exit 1; }
sleep 3 # the page loads and asks for its route

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "round  seconds until the handed-over file's tab exists"
for round in $(seq 1 "$rounds"); do
  file="$work/Handed$round.itn"
  printf '600000|5000000|Here|4|\r\n610000|5010000|There|2|\r\n' >"$file"
  made=$(tabs_made)
  start=$(date +%s.%N)
  "$vexa" "$file" >/dev/null 2>&1
  for _ in $(seq 1 1200); do [ "$(tabs_made)" -gt "$made" ] && break; sleep 0.05; done
  end=$(date +%s.%N)
  if [ "$(tabs_made)" -gt "$made" ]; then
    python3 -c 'import sys; print("%5d  %.2f" % (int(sys.argv[1]), float(sys.argv[3]) - float(sys.argv[2])))' "$round" "$start" "$end"
  else
    printf '%5d  not opened within 60 s\n' "$round"
  fi
done
