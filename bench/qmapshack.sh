# Sourced by the benchmark scripts that start QMapShack beside the route
# planner, so that both draw the same map: the tiles of bench/tile_server.py
# (started by bench/stand_in.sh's start_local_map). Needs $work.

# qmapshack_settings: the settings a QMapShack start begins with, in the
# home $work/qhome: a map folder whose TMS map (the tile
# server's, $tile_port) is active in the view, centred on the track given
# ($work/Track.gpx unless named) at 70 m a pixel (zoom index 17, the level
# nearest Leaflet's zoom 11), and a window of the screen's size at its top
# left.
qmapshack_settings() {
  local track="${1:-$work/Track.gpx}"
  mkdir -p "$work/qhome/.config/QLandkarte" "$work/qmaps"
  python3 - "$work/qmaps" "$work/qhome/.config/QLandkarte/QMapShack.conf" "$tile_port" "$track" <<'PY'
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
# qmapshack_home: the command prefix (an array) that runs a command with
# QMapShack's private home ($work/qhome) as its home; env starts the command
# in its own process, so that $! of "${qmapshack_home[@]}" qmapshack & is
# QMapShack's.
qmapshack_home=(env HOME="$work/qhome" XDG_CONFIG_HOME="$work/qhome/.config"
  XDG_DATA_HOME="$work/qhome/.local/share" XDG_CACHE_HOME="$work/qhome/.cache")
