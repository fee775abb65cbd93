#!/usr/bin/env python3
"""Writes a Garmin CSV POI file for the benchmarks: a UTF-8 byte-order mark
and an empty line, then COUNT lines "lon,lat,"name","Phone: ..."" at random
places, each name with an accented letter, lines ending in CR LF.

    make_poi_csv.py COUNT PATH
"""
import random
import sys

random.seed(11)
with open(sys.argv[2], "wb") as f:
    f.write(b"\xef\xbb\xbf\r\n")
    for i in range(int(sys.argv[1])):
        f.write(b'%.5f,%.5f,"Caf\xc3\xa9 %06d","Phone: +31-%06d"\r\n'
                % (random.uniform(-180, 180), random.uniform(-90, 90), i, i))
