#!/usr/bin/env python3
"""Writes a raster map for the benchmarks that start QMapShack with a map:
a 2,048 x 2,048 RGB picture (a grid over a colour ramp) of 4.5-6.5 E,
51.5-53 N (WGS 84), where the generated GPX tracks lie, as a GDAL virtual
raster over raw bytes (FOLDER/bench.vrt and FOLDER/bench.raw).

    make_raster_map.py FOLDER
"""
import os
import sys

SIZE = 2048


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "bench.raw"), "wb") as raw:
        for y in range(SIZE):
            row = bytearray()
            for x in range(SIZE):
                if x % 128 == 0 or y % 128 == 0:
                    row += b"\x5a\x5a\x5a"
                else:
                    row += bytes((200 + x * 40 // SIZE, 220, 180 + y * 60 // SIZE))
            raw.write(row)
    bands = "".join(
        f'  <VRTRasterBand dataType="Byte" band="{b + 1}" subClass="VRTRawRasterBand">\n'
        f"    <ColorInterp>{colour}</ColorInterp>\n"
        '    <SourceFilename relativetoVRT="1">bench.raw</SourceFilename>\n'
        f"    <ImageOffset>{b}</ImageOffset><PixelOffset>3</PixelOffset><LineOffset>{3 * SIZE}</LineOffset>\n"
        "  </VRTRasterBand>\n"
        for b, colour in enumerate(("Red", "Green", "Blue")))
    with open(os.path.join(folder, "bench.vrt"), "w") as vrt:
        vrt.write(f'<VRTDataset rasterXSize="{SIZE}" rasterYSize="{SIZE}">\n'
                  "  <SRS>EPSG:4326</SRS>\n"
                  f"  <GeoTransform>4.5, {2.0 / SIZE!r}, 0.0, 53.0, 0.0, {-1.5 / SIZE!r}</GeoTransform>\n"
                  f"{bands}</VRTDataset>\n")


if __name__ == "__main__":
    main()
