# Sourced by the benchmark scripts that start the route planner: the
# stand-in data server, a server that takes connections and never answers,
# and a private home. Needs $root (the source tree) and $work (a scratch
# folder); the script's exit trap calls stop_stand_in.

stand_in_pids=()
vexa_pid=""

# stop_vexa: ends the route planner started as $vexa_pid (and waits for it).
stop_vexa() {
  [ -n "$vexa_pid" ] || return 0
  kill "$vexa_pid" 2>/dev/null || true
  for _ in $(seq 1 300); do kill -0 "$vexa_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$vexa_pid" 2>/dev/null && kill -9 "$vexa_pid" 2>/dev/null || true
  wait "$vexa_pid" 2>/dev/null || true
  vexa_pid=""
}

stop_stand_in() {
  local pid
  for pid in "${stand_in_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stand_in_pids=()
}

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

# start_silent_server: a server that takes connections and never answers, as
# a network that is down may do; its port in $silent.
start_silent_server() {
  python3 -u -c '
import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4096)
print("Serving HTTP on 127.0.0.1 port %d (silent)" % s.getsockname()[1])
while True:
    time.sleep(3600)
' >"$work/silent.log" 2>&1 &
  stand_in_pids+=($!)
  silent=$(port_of "$work/silent.log")
}

# start_data_server: a copy of server/ served on the loopback; its port in
# $port.
start_data_server() {
  cp -rL "$root/server" "$work/server"
  python3 -u -m http.server --bind 127.0.0.1 --directory "$work/server" 0 >"$work/server.log" 2>&1 &
  stand_in_pids+=($!)
  port=$(port_of "$work/server.log")
}

# set_tiles ADDRESS: the tile address the data server hands out ("stub" for
# the page's stub mode); routing goes to a closed port.
set_tiles() {
  local tiles="$1" f
  for f in "$work"/server/*/Vexa_data.txt; do
    [ -f "$f.orig" ] || cp "$f" "$f.orig"
    sed "s#^https://tile.openstreetmap.org/{z}/{x}/{y}.png#$tiles#; s#https://router.project-osrm.org/#http://127.0.0.1:9/#" \
      "$f.orig" >"$f"
  done
}

# private_home: a home of its own under $work, the program pointed at the
# data server; $data is its data folder, $mark its instance mark.
private_home() {
  home="$work/home"
  mkdir -p "$home/.config/Vexa" "$home/runtime"
  chmod 700 "$home/runtime"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QTWEBENGINE_DISABLE_SANDBOX=1 \
    VEXA_SERVER="http://127.0.0.1:$port/"
  data="$home/.local/share/Vexa"
  mark="$home/runtime/Vexa_Mutex_Name.lock"
}

# returning_user_settings: the settings of a user past the first run, who
# chose OpenStreetMap and a device and lets large files open without the size
# warning's box.
returning_user_settings() {
  "$root/scripts/write-settings" "$home/.config/Vexa/registry" Device/Selected=1 Google/UseGMaps=0 \
    Main/OptionsDone=1 Options/LargeFile=1
}

# start_unreachable_map: the stand-in servers with map tiles and a map
# provider that never answer, and a private home of a user past the first run
# whose program writes its stage log.
start_unreachable_map() {
  start_silent_server
  start_data_server
  map_home "http://127.0.0.1:$silent/{z}/{x}/{y}.png"
}

# map_home TILES: the data server handing out the tile address TILES, a map
# provider that never answers, and a private home of a user past the first
# run whose program writes its stage log.
map_home() {
  set_tiles "$1"
  private_home
  export VEXA_MAP_PROVIDER="http://127.0.0.1:$silent" VEXA_STAGE_LOG=1
  returning_user_settings
}

# start_tile_server: the map tile server of bench/tile_server.py on the
# loopback; its port in $tile_port.
start_tile_server() {
  python3 -u "$root/bench/tile_server.py" >"$work/tiles.log" 2>&1 &
  stand_in_pids+=($!)
  tile_port=$(port_of "$work/tiles.log")
}

# start_local_map: the stand-in data server handing out the tiles of a local
# tile server (bench/tile_server.py, its port in $tile_port), a map provider
# that never answers, and a private home of a user past the first run whose
# program writes its stage log.
start_local_map() {
  start_silent_server
  start_data_server
  start_tile_server
  map_home "http://127.0.0.1:$tile_port/{z}/{x}/{y}.png"
}
