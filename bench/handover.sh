#!/usr/bin/env bash
# Times the hand-over of a file to a running route planner that has a tab
# open: from the start of the second instance until the running one has
# written the new tab's page. Runs offscreen in a private home against the
# stand-in data server, whose map tiles and routing are moved to a closed
# port of this machine (a routing service that cannot be reached).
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
server_pid="" running_pid=""
cleanup() {
  if [ -n "$running_pid" ]; then
    kill "$running_pid" 2>/dev/null || true
    while kill -0 "$running_pid" 2>/dev/null; do sleep 0.2; done
  fi
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$root/server" "$work/server"
sed -i 's#https://tile.openstreetmap.org/#http://127.0.0.1:9/#; s#https://router.project-osrm.org/#http://127.0.0.1:9/#' \
  "$work"/server/*/Vexa_data.txt
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/server" 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^Serving HTTP on .* port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the stand-in server did not start" >&2; exit 1; }

home="$work/home"
mkdir -p "$home/.config/Vexa" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
  QTWEBENGINE_DISABLE_SANDBOX=1 VEXA_SERVER="http://127.0.0.1:$port/"
data="$home/.local/share/Vexa"

# The first start asks for the map provider and starts itself again; the
# restarted instance (the holder of the instance mark) is the running one.
"$vexa" >/dev/null 2>&1 || true
mark="$home/runtime/Vexa_Mutex_Name.lock"
for _ in $(seq 1 600); do [ -s "$mark" ] && break; sleep 0.1; done
running_pid=$(head -n 1 "$mark" 2>/dev/null || true)
[ -n "$running_pid" ] || { echo "the route planner did not start" >&2; exit 1; }

printf '500000|5200000|Start|4|\r\n510000|5210000|Finish|2|\r\n' >"$work/Open.itn"
"$vexa" "$work/Open.itn" >/dev/null 2>&1
for _ in $(seq 1 600); do [ -f "$data/Vexa_1.html" ] && break; sleep 0.1; done
[ -f "$data/Vexa_1.html" ] || { echo "the first tab did not open" >&2; exit 1; }
sleep 3 # the page loads and asks for its route

echo "round  seconds until the handed-over file's tab exists"
for round in $(seq 1 "$rounds"); do
  file="$work/Handed$round.itn"
  printf '600000|5000000|Here|4|\r\n610000|5010000|There|2|\r\n' >"$file"
  start=$(date +%s.%N)
  "$vexa" "$file" >/dev/null 2>&1
  tab=$((round + 1))
  for _ in $(seq 1 1200); do [ -f "$data/Vexa_$tab.html" ] && break; sleep 0.05; done
  end=$(date +%s.%N)
  if [ -f "$data/Vexa_$tab.html" ]; then
    python3 -c 'import sys; print("%5d  %.2f" % (int(sys.argv[1]), float(sys.argv[3]) - float(sys.argv[2])))' "$round" "$start" "$end"
  else
    printf '%5d  not opened within 60 s\n' "$round"
  fi
done
