#!/usr/bin/env python3
"""Fails when a source folder includes a header from a higher layer or room.

Layers, from the bottom: platform/ and common/, then io/, model/, dxf/ and media/, then app/.
A file may include project headers of its own layer or below; an include that names a folder of
a higher layer is reported with file and line, and the check exits with 1.

Inside app/ the rooms are ordered the same way, from the top: startup/, then window/, then
boards/, remote/ and devices/ (one level, none including another), then bridge/, then views/,
then core/. A file of a room includes only its own room or lower ones; the files directly in
app/ belong to no room and are left out.

Inside app/views/ no family (controls/, plotter/, plots/, tables/, images/, text/, scenes/)
includes another, and shared/, what the families share, includes nothing of app/views/ outside
itself.

    check_layers.py <source root>      check the project
    check_layers.py --self-test        show that planted upward includes are caught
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
# Rooms of app/, from the top (0) to the bottom.
ROOMS = {
    "startup": 0,
    "window": 1,
    "boards": 2,
    "remote": 2,
    "devices": 2,
    "bridge": 3,
    "views": 4,
    "core": 5,
}
VIEW_FAMILIES = ("controls", "plotter", "plots", "tables", "images", "text", "scenes")
VIEWS_SHARED = "shared"
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def parts(path):
    return path.replace("\\", "/").split("/")


def includes(root, folder):
    """(path relative to root, line number, included name) of every include below folder."""
    base = os.path.join(root, folder)
    for directory, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield os.path.relpath(path, root).replace("\\", "/"), number, \
                            match.group(1)


def layer_violations(root):
    found = []
    for folder, level in LAYERS.items():
        for path, number, target in includes(root, folder):
            target_level = LAYERS.get(parts(target)[0], -1)
            if target_level > level:
                found.append("%s:%d: %s (layer %d) includes %s (layer %d)" % (
                    path, number, folder, level, target, target_level))
    return found


def room_of(path):
    """The room of a path below app/ ("app/views/x.h" -> "views"), or None."""
    names = parts(path)
    if len(names) < 3 or names[0] != "app":
        return None
    return names[1]


def room_violations(root):
    found = []
    for path, number, target in includes(root, "app"):
        room = room_of(path)
        other = room_of(target)
        if room not in ROOMS or other not in ROOMS or other == room:
            continue
        if ROOMS[other] <= ROOMS[room]:
            found.append("%s:%d: room %s (level %d) includes %s of room %s (level %d)" % (
                path, number, room, ROOMS[room], target, other, ROOMS[other]))
    return found


def view_part(path):
    """The part of app/views/ a path lies in: a family, "shared", or None for the top."""
    names = parts(path)
    if len(names) < 4 or names[:2] != ["app", "views"]:
        return None
    return names[2]


def family_violations(root):
    found = []
    for path, number, target in includes(root, os.path.join("app", "views")):
        part = view_part(path)
        target_names = parts(target)
        if target_names[:2] != ["app", "views"]:
            continue
        other = view_part(target)
        if part in VIEW_FAMILIES and other in VIEW_FAMILIES and other != part:
            found.append("%s:%d: view family %s includes %s of family %s" % (
                path, number, part, target, other))
        elif part == VIEWS_SHARED and other != VIEWS_SHARED:
            found.append("%s:%d: app/views/shared/ includes %s outside itself" % (
                path, number, target))
    return found


def violations(root):
    return layer_violations(root) + room_violations(root) + family_violations(root)


def plant(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for folder in ("common", "io", "app"):
            os.makedirs(os.path.join(root, folder))
        plant(root, "app/Fine.cpp", '#include "io/Lower.h"\n#include "common/Lowest.h"\n')
        plant(root, "io/Fine.cpp", '#include "common/Lowest.h"\n#include <QString>\n')
        plant(root, "app/window/Fine.cpp",
              '#include "app/window/Own.h"\n#include "app/devices/Hub.h"\n'
              '#include "app/views/PanelViews.h"\n#include "app/core/Record.h"\n')
        plant(root, "app/views/plots/Fine.cpp",
              '#include "app/views/BaseSubWindow.h"\n#include "app/views/shared/Read.h"\n'
              '#include "app/views/plots/Own.h"\n#include "app/core/PlotTarget.h"\n')
        plant(root, "app/views/shared/Fine.h", '#include "app/views/shared/Other.h"\n')
        if violations(root):
            print("self-test: a downward include was reported:", violations(root))
            return 1
        planted = {
            "common/Upward.h": '#pragma once\n  #  include <app/core/Thing.h>\n',
            "app/views/Upward.cpp": '#include "app/bridge/ModelBridge.h"\n',
            "app/boards/Sideways.cpp": '#include "app/devices/Hub.h"\n',
            "app/views/images/Across.cpp": '#include "app/views/controls/KBControl.h"\n',
            "app/views/shared/Out.cpp": '#include "app/views/PanelViews.h"\n',
        }
        for path, text in planted.items():
            plant(root, path, text)
        found = violations(root)
        missed = [path for path in planted if not any(path + ":" in line for line in found)]
        if len(found) != len(planted) or missed:
            print("self-test: the planted includes were not reported once each:", found)
            return 1
    print("self-test: upward and sideways includes are caught, downward ones pass")
    return 0


if __name__ == "__main__":
    sys.exit(tree_check.run(sys.argv, violations, __doc__,
                            "layers: every include points to the same layer, room or family, "
                            "or below",
                            self_test=self_test))
