#!/usr/bin/env python3
"""Writes an NMEA log of GGA and RMC sentence pairs along a straight track.

    make_nmea.py OUT COUNT STEP_MS LAT LON ALT DLAT DLON DALT

Fix i lies at (LAT + i*DLAT, LON + i*DLON, ALT + i*DALT), STEP_MS milliseconds after fix i-1,
starting at 12:00:00 UTC on 1 January 2024. tests/data/gps/moving.nmea was written with
`make_nmea.py moving.nmea 8 150 12.5 45.25 100 0.001 0.002 1`.
"""
import functools
import sys


def checksum(body):
    return functools.reduce(lambda a, b: a ^ b, (ord(c) for c in body), 0)


def degrees_minutes(value, latitude):
    whole = int(abs(value))
    minutes = (abs(value) - whole) * 60.0
    if latitude:
        return "%02d%07.4f" % (whole, minutes), "N" if value >= 0 else "S"
    return "%03d%07.4f" % (whole, minutes), "E" if value >= 0 else "W"


def sentence(body):
    return "$%s*%02X" % (body, checksum(body))


def main(argv):
    out, count, step = argv[1], int(argv[2]), int(argv[3])
    lat, lon, alt, dlat, dlon, dalt = (float(v) for v in argv[4:10])
    lines = []
    for i in range(count):
        ms = i * step
        stamp = "12%02d%02d.%02d" % (ms // 60000, (ms // 1000) % 60, (ms % 1000) // 10)
        la, ns = degrees_minutes(lat + i * dlat, True)
        lo, ew = degrees_minutes(lon + i * dlon, False)
        lines.append(sentence("GPGGA,%s,%s,%s,%s,%s,1,08,0.9,%.1f,M,0.0,M,," % (
            stamp, la, ns, lo, ew, alt + i * dalt)))
        lines.append(sentence("GPRMC,%s,A,%s,%s,%s,%s,0.5,0.0,010124,," % (stamp, la, ns, lo, ew)))
    with open(out, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main(sys.argv)
