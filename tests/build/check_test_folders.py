#!/usr/bin/env python3
"""Fails when a test folder does not mirror a source folder.

Every folder below tests/ that holds a CMakeLists.txt or test sources must name a folder of the
project's sources (tests/app/window/ for app/window/, ...). The folders of the suite itself are
exempt: support/ (the Qt test main and shared fixtures), data/, build/ (checks of the tree),
exports/ (the export check) and fuzz/ (the fuzz targets).

    check_test_folders.py <source root>
"""
import os
import sys

import tree_check

SUITE_FOLDERS = {"support", "data", "build", "exports", "fuzz"}
TEST_FILES = (".cpp", ".h", ".py", ".js", ".sh")


def strays(root):
    tests = os.path.join(root, "tests")
    found = []
    for directory, folders, files in os.walk(tests):
        relative = os.path.relpath(directory, tests)
        if relative == ".":
            folders[:] = [f for f in folders if f not in SUITE_FOLDERS]
            continue
        holds_tests = "CMakeLists.txt" in files or any(f.endswith(TEST_FILES) for f in files)
        if not holds_tests:
            continue
        # Helper subfolders (peer programs, emulators, reference scripts) sit inside a test
        # folder that mirrors a source folder; only the mirrored folder itself must exist.
        parts = relative.split(os.sep)
        mirrored = next((len(parts) - i for i in range(len(parts))
                         if os.path.isdir(os.path.join(root, *parts[:len(parts) - i]))), 0)
        if mirrored == 0 or "CMakeLists.txt" in files and mirrored != len(parts):
            found.append("tests/%s mirrors no source folder" % relative.replace(os.sep, "/"))
    return found


if __name__ == "__main__":
    sys.exit(tree_check.run(sys.argv, strays, __doc__,
                            "test folders: each mirrors a source folder"))
