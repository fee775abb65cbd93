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
server_pid="" silent_pid="" vexa_pid=""
stop_vexa() {
  [ -n "$vexa_pid" ] || return 0
  kill "$vexa_pid" 2>/dev/null || true
  for _ in $(seq 1 300); do kill -0 "$vexa_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$vexa_pid" 2>/dev/null && kill -9 "$vexa_pid" 2>/dev/null || true
  wait "$vexa_pid" 2>/dev/null || true
  vexa_pid=""
}
cleanup() {
  stop_vexa
  for pid in "$server_pid" "$silent_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

# port_of LOG: the port a server announced in its log.
port_of() {
  local port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^Serving HTTP on .* port \([0-9][0-9]*\).*/\1/p' "$1" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "a server did not start ($1)" >&2; exit 1; }
  echo "$port"
}

# A server that takes connections and never answers.
python3 -u -c '
import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4096)
print("Serving HTTP on 127.0.0.1 port %d (silent)" % s.getsockname()[1])
while True:
    time.sleep(3600)
' >"$work/silent.log" 2>&1 &
silent_pid=$!
silent=$(port_of "$work/silent.log")

cp -rL "$root/server" "$work/server"
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/server" 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=$(port_of "$work/server.log")

# set_tiles ADDRESS: the tile address the server hands out ("stub" for the
# page's stub mode); routing goes to a closed port.
set_tiles() {
  local tiles="$1"
  for f in "$work"/server/*/Vexa_data.txt; do
    [ -f "$f.orig" ] || cp "$f" "$f.orig"
    sed "s#^https://tile.openstreetmap.org/{z}/{x}/{y}.png#$tiles#; s#https://router.project-osrm.org/#http://127.0.0.1:9/#" \
      "$f.orig" >"$f"
  done
}

home="$work/home"
mkdir -p "$home/.config/Vexa" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
  QTWEBENGINE_DISABLE_SANDBOX=1 VEXA_SERVER="http://127.0.0.1:$port/" \
  VEXA_MAP_PROVIDER="http://127.0.0.1:$silent" VEXA_STAGE_LOG=1
data="$home/.local/share/Vexa"
mark="$home/runtime/Vexa_Mutex_Name.lock"

# Settings of a user who chose OpenStreetMap and lets large files open
# without the size warning's box.
"$root/scripts/write-settings" "$home/.config/Vexa/registry" Google/UseGMaps=0 Options/LargeFile=1

# make_itn COUNT PATH: points on a grid over the Netherlands, a start, waypoints
# and a destination.
make_itn() {
  awk -v n="$1" 'BEGIN {
    side = int(sqrt(n)) + 1
    for (i = 0; i < n; i++) {
      lon = 400000 + (i % side) * int(300000 / side)
      lat = 5100000 + int(i / side) * int(250000 / side)
      type = i == 0 ? 4 : (i == n - 1 ? 2 : 0)
      printf "%d|%d|Point %d|%d|\r\n", lon, lat, i + 1, type
    }
  }' >"$2"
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
