#!/usr/bin/env python3
"""A map tile server on the loopback for the benchmarks that show a map:
web-mercator tiles of 256 x 256 pixels at /{z}/{x}/{y}.png, the same picture
for every program that asks (colour ramps that repeat every 2 degrees of
longitude and 1.5 of latitude, with a grid line every 0.05 degrees from zoom
8, every 10 degrees below). Each tile is drawn at its first request and
kept; the answers carry a day's Cache-Control, as a public tile server's
do. It prints
"Serving HTTP on 127.0.0.1 port N" once it listens.

    tile_server.py [PORT]      (0 or none: a free port)
"""
import http.server
import math
import struct
import sys
import threading
import zlib

SIZE = 256
tiles = {}
lock = threading.Lock()


def png(rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def on_grid(values, step):
    # A pixel is on a grid line when a multiple of the step lies between its
    # value and its neighbour's.
    return [math.floor(a / step) != math.floor(b / step) for a, b in zip(values, values[1:] + [values[-1]])]


def draw(z, x, y):
    n = 2 ** z
    lons = [(x + (i + 0.5) / SIZE) / n * 360.0 - 180.0 for i in range(SIZE)]
    lats = [math.degrees(math.atan(math.sinh(math.pi * (1 - 2 * (y + (j + 0.5) / SIZE) / n)))) for j in range(SIZE)]
    # A grid line every 0.05 degrees where the map shows a region, every 10
    # degrees where it shows the world.
    step = 0.05 if z >= 8 else 10.0
    column_grid, row_grid = on_grid(lons, step), on_grid(lats, step)
    reds = [150 + int((lon + 180.0) % 2.0 * 50) for lon in lons]
    grey = bytes((90, 90, 90))
    rows = []
    for j, lat in enumerate(lats):
        if row_grid[j]:
            rows.append(grey * SIZE)
        else:
            blue = 150 + int((lat + 90.0) % 1.5 * 60)
            rows.append(b"".join(grey if column_grid[i] else bytes((reds[i], 220, blue)) for i in range(SIZE)))
    return png(rows)


class Tiles(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        try:
            z, x, y = int(parts[0]), int(parts[1]), int(parts[2].removesuffix(".png"))
            if len(parts) != 3 or not parts[2].endswith(".png") or not 0 <= z <= 20 \
                    or not 0 <= x < 2 ** z or not 0 <= y < 2 ** z:
                raise ValueError
        except (ValueError, IndexError):
            self.send_error(404)
            return
        with lock:
            body = tiles.get((z, x, y))
        if body is None:
            body = draw(z, x, y)
            with lock:
                tiles[(z, x, y)] = body
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "max-age=86400")
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Tiles)
    server.daemon_threads = True
    print("Serving HTTP on 127.0.0.1 port %d (tiles)" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
