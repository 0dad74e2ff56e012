#!/usr/bin/python3
"""Reference 1-D linear interpolation for the lookup-table tests.

Reads three lines from stdin (breakpoints, values, queries; numbers separated by spaces),
evaluates numpy.interp in double precision, which holds the end values outside the
breakpoints, and prints one result per line.
"""
import sys

import numpy

lines = sys.stdin.read().splitlines()
breakpoints, values, queries = (numpy.array([float(t) for t in line.split()]) for line in lines[:3])
for result in numpy.interp(queries, breakpoints, values):
    print(repr(float(result)))
