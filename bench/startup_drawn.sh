#!/usr/bin/env bash
# Times a start to a drawn window, by one screen rule for the route planner
# and for QMapShack: from the process start until the window's map area last
# changed before it stayed the same for two seconds, once the start's
# placeholders had gone (a splash window, a message box, the bare screen, and
# the route planner's loading cover until its stage "tab N cover gone"): a
# placeholder that stands still is not the drawn window. Twice: with no
# file (the empty "New File" document) and with a GPX track of 5,000 points
# on the command line; 5 runs each, the two programs in turn, under a virtual
# X server, each in a warm private home (one start first).
#
# Both programs draw the same map: web-mercator tiles of a local tile server
# on the loopback (bench/tile_server.py), the route planner's as its
# OpenStreetMap tile address (handed out by the stand-in data server; its
# map provider and routing never answer), QMapShack's as the active TMS map
# of its view. With the track, both show it whole, centred on it, at about
# the same scale (the route planner fits its view to the track itself;
# QMapShack's view is placed on the track's middle at 70 m a pixel, its zoom
# level nearest Leaflet's zoom 11); with no file, the route planner shows its
# world start view and QMapShack the track's region. Windows of the screen's
# size.
# VEXA_BENCH_DRAWN=stage stops the route planner's clock at its own stage
# "tab N cover gone" instead (its page may still change after that).
# VEXA_BENCH_SHOTS=FOLDER keeps each timed run's drawn screen there as a PNG
# picture (vexa-track-1.png, qmapshack-none-1.png, ...), to see what was
# timed.
#
#   taskset -c 2-7 bench/startup_drawn.sh [path/to/vexa] [runs]
#
# Run it pinned (both programs on the same cores). Bars by this rule: no file
# <= 2.0 x QMapShack, the 5,000-point track <= 1.2 x. The load average is
# printed before and after the runs.
#
# Each dialog box is answered once, at once (Return), as by a user who reads
# them later; the time counts to the drawn window behind them. Windows that
# are no boxes (the reading's progress window) get no keys.
#
# Needs: a built vexa (scripts/build), python3, Xvfb, xdotool, xprop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexa="${1:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
runs="${2:-5}"
wait_s="${VEXA_BENCH_WAIT:-60}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
. "$root/bench/xvfb.sh"
cleanup() {
  stop_stand_in
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
start_local_map
answer_boxes_start
python3 "$root/bench/make_gpx.py" track 5000 "$work/Track.gpx"

# Each program's map area on this screen, as X,Y,W,H (measured on
# screenshots of its window).
vexa_map=662,126,618,896
qmapshack_map=286,114,641,906
shots="${VEXA_BENCH_SHOTS:-}"
[ -z "$shots" ] || mkdir -p "$shots"
# shot NAME: the timer's picture for a timed run (none without
# VEXA_BENCH_SHOTS).
shot() {
  [ -z "$shots" ] || echo "$shots/$1.png"
}
# vexa_drawn NAME [FILE]: seconds from the start to the drawn window.
vexa_drawn() {
  local name="$1"
  shift
  if [ "${VEXA_BENCH_DRAWN:-screen}" = stage ]; then
    python3 -c "$launch_timer" stage " tab [0-9]+ cover gone" "$wait_s" -- "$vexa" "$@"
  else
    python3 -c "$launch_timer" area "$vexa_map" "$screen" "$wait_s" "$(shot "vexa-$name")" " tab [0-9]+ cover gone" \
      -- "$vexa" "$@"
  fi
}
# qmapshack_settings: the settings a QMapShack start begins with: a map
# folder whose TMS map (the tile server's) is active in the view, centred on
# the track at 70 m a pixel (zoom index 17), and a window of the screen's
# size at its top left.
qmapshack_settings() {
  mkdir -p "$work/qhome/.config/QLandkarte" "$work/qmaps"
  python3 - "$work/qmaps" "$work/qhome/.config/QLandkarte/QMapShack.conf" "$tile_port" "$work/Track.gpx" <<'PY'
import hashlib, math, os, re, struct, sys
maps, out, port, track = sys.argv[1:]
tms = ("<TMS>\n <Title>Bench</Title>\n <MinZoomLevel>1</MinZoomLevel>\n <MaxZoomLevel>18</MaxZoomLevel>\n"
       " <Layer idx=\"0\">\n  <ServerUrl>http://127.0.0.1:%s/%%1/%%2/%%3.png</ServerUrl>\n </Layer>\n"
       " <Copyright>bench</Copyright>\n</TMS>\n" % port).encode()
with open(os.path.join(maps, "bench.tms"), "wb") as f:
    f.write(tms)
key = hashlib.md5(tms).hexdigest()
points = [(float(lat), float(lon)) for lat, lon in re.findall(r'lat="([-0-9.]+)" lon="([-0-9.]+)"', open(track).read())]
lat = (min(p[0] for p in points) + max(p[0] for p in points)) / 2
lon = (min(p[1] for p in points) + max(p[1] for p in points)) / 2
def hexed(data):
    return "".join("\\x%02x" % c for c in data)
focus = hexed(struct.pack(">Idd", 0x1a, math.radians(lon), math.radians(lat)))
# A saved window geometry (version 3): frame, normal size, screen, not
# maximised nor full screen, screen width, geometry.
geometry = hexed(struct.pack(">IHH4i4iiBBi4i", 0x1d9d0cb, 3, 0, 0, 0, 1279, 1023, 0, 0, 1279, 1023,
                             0, 0, 0, 1280, 0, 0, 1279, 1023))
with open(out, "w") as f:
    f.write("[Canvas]\nmapPath=%s\nViews\\View%%201\\map\\active=%s\n"
            "Views\\View%%201\\map\\zoomIndex=17\nViews\\View%%201\\posFocus=@Variant(%s)\n\n"
            "[MainWindow]\ngeometry=@ByteArray(%s)\n" % (maps, key, focus, geometry))
PY
}
# qmapshack_drawn NAME [FILE]: seconds from the start to the drawn window.
qmapshack_drawn() {
  local name="$1"
  shift
  qmapshack_settings
  HOME="$work/qhome" XDG_CONFIG_HOME="$work/qhome/.config" XDG_DATA_HOME="$work/qhome/.local/share" \
    XDG_CACHE_HOME="$work/qhome/.cache" python3 -c "$launch_timer" area "$qmapshack_map" "$screen" "$wait_s" \
    "$(shot "qmapshack-$name")" -- qmapshack "$@"
}
# median VALUES...: the median of the numbers, "-" when one is missing.
median() {
  python3 -c 'import sys; v = sys.argv[1:]
print("-" if not v or "-" in v else "%.2f" % sorted(map(float, v))[len(v) // 2])' "$@"
}

peer=""
command -v qmapshack >/dev/null && peer=qmapshack
# The warming starts, with the track: each program's tiles of it are drawn
# once (QMapShack keeps them in its tile cache, as it does for its users).
vexa_drawn warm "$work/Track.gpx" >/dev/null
if [ -n "$peer" ]; then
  mkdir -p "$work/qhome"
  qmapshack_drawn warm "$work/Track.gpx" >/dev/null
fi

load() {
  echo "load average $1: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(taskset -pc $$ | sed 's/.*: //')"
}
load before
printf '%-12s | %-32s %6s | %-32s %6s | %6s\n' case "Vexa runs (s)" median "QMapShack runs (s)" median ratio
for case in "no file" "track 5000"; do
  files=()
  name=none
  [ "$case" = "no file" ] || { files=("$work/Track.gpx"); name=track; }
  ours=() theirs=()
  for run in $(seq 1 "$runs"); do
    ours+=("$(vexa_drawn "$name-$run" "${files[@]}")")
    [ -z "$peer" ] || theirs+=("$(qmapshack_drawn "$name-$run" "${files[@]}")")
  done
  ours_median=$(median "${ours[@]}")
  theirs_median="-" ratio="-"
  if [ -n "$peer" ]; then
    theirs_median=$(median "${theirs[@]}")
    ratio=$(python3 -c 'import sys; a, b = sys.argv[1:]
print("-" if "-" in (a, b) or float(b) == 0 else "%.2f" % (float(a) / float(b)))' "$ours_median" "$theirs_median")
  fi
  printf '%-12s | %-32s %6s | %-32s %6s | %6s\n' "$case" "${ours[*]}" "$ours_median" \
    "${theirs[*]:-not installed}" "$theirs_median" "$ratio"
done
load after
