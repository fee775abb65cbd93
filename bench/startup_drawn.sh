#!/usr/bin/env bash
# Times a start to a drawn window, by one screen rule for the route planner
# and for QMapShack: from the process start until the part of the screen
# below the window's menu and tool bar last changed before it stayed the
# same for two seconds. The tool bars are left out: the route planner's
# video-routes button blinks there for as long as the program runs. Twice:
# with no file (the empty "New File" document) and with a GPX track of 5,000
# points on the command line; 5 runs each, the two programs in turn, under a
# virtual X server, each in a warm private home (one start first).
#
# The route planner is a user past the first run, against the stand-in data
# server whose map tiles and map provider never answer. QMapShack shows a
# raster map of the track's region (bench/make_raster_map.py), activated in
# its view, in a window of the screen's size, as the route planner's.
# VEXA_BENCH_DRAWN=stage stops the route planner's clock at its own stage
# "tab N cover gone" instead (its page may still change after that).
#
#   taskset -c 6,7 bench/startup_drawn.sh [path/to/vexa] [runs]
#
# Run it pinned (both programs on the same cores). Bars by this rule: no file
# <= 2.0 x QMapShack, the 5,000-point track <= 1.2 x.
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
start_unreachable_map
answer_boxes_start
python3 "$root/bench/make_gpx.py" track 5000 "$work/Track.gpx"
python3 "$root/bench/make_raster_map.py" "$work/maps"

# The first screen rows that the rule leaves out: the menu and tool bar of
# each program's window (measured on screenshots of this screen).
vexa_bars=56
qmapshack_bars=80
# vexa_drawn [FILE]: seconds from the start to the drawn window.
vexa_drawn() {
  if [ "${VEXA_BENCH_DRAWN:-screen}" = stage ]; then
    python3 -c "$launch_timer" stage " tab [0-9]+ cover gone" "$wait_s" -- "$vexa" "$@"
  else
    python3 -c "$launch_timer" below "$vexa_bars" "$screen" "$wait_s" -- "$vexa" "$@"
  fi
}
# qmapshack_settings: the settings a QMapShack start begins with: the map
# folder with its map active in the view, centred on the track's region,
# and a window of the screen's size at its top left.
qmapshack_settings() {
  mkdir -p "$work/qhome/.config/QLandkarte"
  python3 - "$work/maps" "$work/qhome/.config/QLandkarte/QMapShack.conf" <<'PY'
import hashlib, math, os, struct, sys
maps, out = sys.argv[1:]
key = hashlib.md5(open(os.path.join(maps, "bench.vrt"), "rb").read()).hexdigest()
def hexed(data):
    return "".join("\\x%02x" % c for c in data)
focus = hexed(struct.pack(">Idd", 0x1a, math.radians(5.5), math.radians(52.25)))
# A saved window geometry (version 3): frame, normal size, screen, not
# maximised nor full screen, screen width, geometry.
geometry = hexed(struct.pack(">IHH4i4iiBBi4i", 0x1d9d0cb, 3, 0, 0, 0, 1279, 1023, 0, 0, 1279, 1023,
                             0, 0, 0, 1280, 0, 0, 1279, 1023))
with open(out, "w") as f:
    f.write("[Canvas]\nmapPath=%s\nViews\\View%%201\\map\\active=%s\n"
            "Views\\View%%201\\map\\zoomIndex=5\nViews\\View%%201\\posFocus=@Variant(%s)\n\n"
            "[MainWindow]\ngeometry=@ByteArray(%s)\n" % (maps, key, focus, geometry))
PY
}
# qmapshack_drawn [FILE]: seconds from the start to the drawn window.
qmapshack_drawn() {
  qmapshack_settings
  HOME="$work/qhome" XDG_CONFIG_HOME="$work/qhome/.config" XDG_DATA_HOME="$work/qhome/.local/share" \
    XDG_CACHE_HOME="$work/qhome/.cache" python3 -c "$launch_timer" below "$qmapshack_bars" "$screen" "$wait_s" \
    -- qmapshack "$@"
}
# median VALUES...: the median of the numbers, "-" when one is missing.
median() {
  python3 -c 'import sys; v = sys.argv[1:]
print("-" if not v or "-" in v else "%.2f" % sorted(map(float, v))[len(v) // 2])' "$@"
}

peer=""
command -v qmapshack >/dev/null && peer=qmapshack
vexa_drawn >/dev/null # the warming start
if [ -n "$peer" ]; then
  mkdir -p "$work/qhome"
  qmapshack_drawn >/dev/null
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(taskset -pc $$ | sed 's/.*: //')"
printf '%-12s | %-32s %6s | %-32s %6s | %6s\n' case "Vexa runs (s)" median "QMapShack runs (s)" median ratio
for case in "no file" "track 5000"; do
  files=()
  [ "$case" = "no file" ] || files=("$work/Track.gpx")
  ours=() theirs=()
  for _ in $(seq 1 "$runs"); do
    ours+=("$(vexa_drawn "${files[@]}")")
    [ -z "$peer" ] || theirs+=("$(qmapshack_drawn "${files[@]}")")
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
