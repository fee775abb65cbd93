#!/usr/bin/env python3
"""Writes a generated GPX file for the benchmarks.

    make_gpx.py track COUNT PATH      a vehicle's 1 Hz log: speed 3 to 30 m/s,
                                      gentle turns, 2 m of position noise
    make_gpx.py waypoints COUNT PATH  named waypoints with a description
    make_gpx.py route COUNT PATH      a GPX 1.1 route whose points carry
                                      Garmin shaping points (gpxx:rpt)
    make_gpx.py tracktext COUNT PATH  the points of "track" as the map page
                                      gives a route's track: "(lat, lon)" joined by ","
    A STRIDE after the path keeps one position in STRIDE of a longer log
    ("track" and "tracktext"), as a routing service's sparser track would.
"""
import math
import random
import sys

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<gpx version="1.1" creator="bench" xmlns="http://www.topografix.com/GPX/1/1" '
        'xmlns:gpxx="http://www.garmin.com/xmlschemas/GpxExtensions/v3" '
        'xmlns:trp="http://www.garmin.com/xmlschemas/TripExtensions/v1">\n')


def positions(count):
    random.seed(count)
    lat, lon, heading, speed = 52.0, 5.0, 0.0, 15.0
    for i in range(count):
        speed = min(30.0, max(3.0, speed + random.uniform(-1, 1)))
        heading += random.gauss(0, 0.05)
        lat += speed * math.cos(heading) / 111111
        lon += speed * math.sin(heading) / (111111 * math.cos(math.radians(lat)))
        yield i, lat + random.gauss(0, 2) / 111111, lon + random.gauss(0, 2) / 111111


def main():
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    stride = int(sys.argv[4]) if len(sys.argv) > 4 else 1

    def track_positions():
        for i, lat, lon in positions(count * stride):
            if i % stride == 0:
                yield i // stride, lat, lon
    with open(path, "w") as f:
        if kind == "track":
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                    '<gpx version="1.1" creator="bench" xmlns="http://www.topografix.com/GPX/1/1">\n')
            f.write('<trk><name>bench</name><trkseg>\n')
            for i, lat, lon in track_positions():
                f.write('<trkpt lat="%.6f" lon="%.6f"><ele>%.1f</ele>'
                        '<time>2024-06-01T%02d:%02d:%02dZ</time></trkpt>\n'
                        % (lat, lon, 10 + 5 * math.sin(i / 500), i // 3600 % 24, i // 60 % 60, i % 60))
            f.write('</trkseg></trk>\n</gpx>\n')
        elif kind == "waypoints":
            f.write(HEAD)
            for i, lat, lon in positions(count * 50):
                if i % 50 == 0:
                    f.write('<wpt lat="%.6f" lon="%.6f"><name>Point %d</name>'
                            '<desc>Stop number %d &amp; more</desc></wpt>\n' % (lat, lon, i // 50, i // 50))
            f.write('</gpx>\n')
        elif kind == "route":
            f.write(HEAD + '<rte><name>bench</name>\n')
            for i, lat, lon in positions(count * 20):
                if i % 20 == 0:
                    f.write('<rtept lat="%.6f" lon="%.6f"><name>R%d</name><extensions>%s'
                            '<gpxx:RoutePointExtension><gpxx:rpt lat="%.6f" lon="%.6f"/>'
                            '</gpxx:RoutePointExtension></extensions></rtept>\n'
                            % (lat, lon, i // 20, '<trp:ViaPoint/>' if i % 200 == 0 else '',
                               lat + 0.0005, lon + 0.0005))
            f.write('</rte>\n</gpx>\n')
        elif kind == "tracktext":
            f.write(",".join("(%.6f, %.6f)" % (lat, lon) for _, lat, lon in track_positions()))
        else:
            sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main()
