#!/usr/bin/env python3
"""Writes a TomTom POI file of COUNT random records: make_ov2.py COUNT FILE."""
import random
import struct
import sys

random.seed(7)
with open(sys.argv[2], "wb") as f:
    for i in range(int(sys.argv[1])):
        name = b"POI %06d Caf\xe9 pl" % i
        body = struct.pack("<ii", random.randint(-18000000, 18000000), random.randint(-9000000, 9000000)) + name + b"\0"
        f.write(b"\x02" + struct.pack("<i", 5 + len(body)) + body)
