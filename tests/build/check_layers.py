#!/usr/bin/env python3
"""Fails when a source folder includes a header from a higher layer.

Layers, from the bottom: platform/ and common/, then io/, model/, dxf/ and media/, then app/.
A file may include project headers of its own layer or below; an include that names a folder of
a higher layer is reported with file and line, and the check exits with 1.

    check_layers.py <source root>      check the project
    check_layers.py --self-test        show that a planted upward include is caught
"""
import os
import re
import sys

import tree_check
import tempfile

LAYERS = {
    "platform": 0,
    "common": 0,
    "io": 1,
    "model": 1,
    "dxf": 1,
    "media": 1,
    "app": 2,
}
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def top_folder(path):
    return path.replace("\\", "/").split("/", 1)[0]


def violations(root):
    found = []
    for folder, level in LAYERS.items():
        base = os.path.join(root, folder)
        for directory, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = top_folder(match.group(1))
                        if LAYERS.get(target, -1) > level:
                            found.append("%s:%d: %s (layer %d) includes %s (layer %d)" % (
                                os.path.relpath(path, root), number, folder, level,
                                match.group(1), LAYERS[target]))
    return found


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for folder in ("common", "io", "app"):
            os.makedirs(os.path.join(root, folder))
        with open(os.path.join(root, "app", "Fine.cpp"), "w") as f:
            f.write('#include "io/Lower.h"\n#include "common/Lowest.h"\n')
        with open(os.path.join(root, "io", "Fine.cpp"), "w") as f:
            f.write('#include "common/Lowest.h"\n#include <QString>\n')
        if violations(root):
            print("self-test: a downward include was reported")
            return 1
        with open(os.path.join(root, "common", "Upward.h"), "w") as f:
            f.write('#pragma once\n  #  include <app/core/Thing.h>\n')
        found = violations(root)
        if len(found) != 1 or "common/Upward.h:2" not in found[0]:
            print("self-test: the planted upward include was not reported exactly once:", found)
            return 1
    print("self-test: an upward include is caught, downward ones pass")
    return 0


if __name__ == "__main__":
    sys.exit(tree_check.run(sys.argv, violations, __doc__,
                            "layers: every include points to the same layer or below",
                            self_test=self_test))
