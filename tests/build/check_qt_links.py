#!/usr/bin/env python3
"""Fails when a built program links a Qt module it must not.

    check_qt_links.py <program> --only Core [Gui ...]   every Qt module it links is listed
    check_qt_links.py <program> --without Widgets ...   none of the listed modules is linked

The modules are read from the program's dynamic section (readelf -d, the NEEDED entries), which
holds every library it was linked with; each Qt module that breaks the rule is printed and the
check exits with 1.
"""
import re
import subprocess
import sys

NEEDED_QT = re.compile(r"\(NEEDED\)\s+Shared library: \[libQt5(\w+)\.so")


def qt_modules(program):
    out = subprocess.run(["readelf", "-d", program], check=True, capture_output=True, text=True)
    return sorted(set(NEEDED_QT.findall(out.stdout)))


def main(argv):
    if len(argv) < 4 or argv[2] not in ("--only", "--without"):
        print(__doc__)
        return 2
    program, rule, listed = argv[1], argv[2], set(argv[3:])
    modules = qt_modules(program)
    if rule == "--only":
        wrong = [m for m in modules if m not in listed]
    else:
        wrong = [m for m in modules if m in listed]
    for module in wrong:
        print("%s links Qt %s (%s %s)" % (program, module, rule, " ".join(sorted(listed))))
    if wrong:
        return 1
    print("%s links Qt %s" % (program, ", ".join(modules) or "nothing"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
