#!/usr/bin/python3
"""Writes the calendar table that test_SimRTC checks the simulated clock against.

Each line: microseconds since 1970-01-01 00:00:00, then year month day hour minute second
microsecond of that instant, all from Python's datetime (proleptic Gregorian calendar).
Usage: make_simrtc_table.py > tests/data/model/runtime/simrtc_calendar.txt
"""
import datetime
import random

EPOCH = datetime.datetime(1970, 1, 1)
ONE_US = datetime.timedelta(microseconds=1)


def line(instant):
    micros = (instant - EPOCH) // ONE_US
    return (f"{micros} {instant.year} {instant.month} {instant.day} {instant.hour} "
            f"{instant.minute} {instant.second} {instant.microsecond}")


def edges():
    yield datetime.datetime(1970, 1, 1)
    yield datetime.datetime(1969, 12, 31, 23, 59, 59, 999999)
    yield datetime.datetime(1969, 1, 1)
    for year in (1900, 1904, 1968, 1972, 2000, 2023, 2024, 2096, 2100):
        for month, day in ((1, 1), (2, 28), (3, 1), (12, 31)):
            yield datetime.datetime(year, month, day, 23, 59, 59, 999999)
            yield datetime.datetime(year, month, day)
        if year % 4 == 0 and (year % 100 != 0 or year % 400 == 0):
            yield datetime.datetime(year, 2, 29, 12, 30, 15, 500000)
    yield datetime.datetime(2024, 9, 2, 7, 22, 16)
    yield datetime.datetime(2100, 12, 31, 23, 59, 59, 999999)


def randoms(rng, count):
    low = (datetime.datetime(1900, 1, 1) - EPOCH) // ONE_US
    high = (datetime.datetime(2101, 1, 1) - EPOCH) // ONE_US
    for _ in range(count):
        yield EPOCH + datetime.timedelta(microseconds=rng.randrange(low, high))


def main():
    rng = random.Random(20240902)
    print("# epoch_us year month day hour minute second microsecond (Python datetime)")
    for instant in list(edges()) + list(randoms(rng, 600)):
        print(line(instant))


if __name__ == "__main__":
    main()
