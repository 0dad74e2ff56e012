#!/usr/bin/env python3
"""Fails when the README points a new user at what is not there.

- The "Using the panel" section exists and points to docs/panel-controls.md and
  docs/main-window.md.
- Every docs/... and scripts/... path the README names exists.
- The screenshot settings the README lists are the ones scripts/screenshot.sh reads.

    check_readme.py <source root>
"""
import os
import re
import sys

import tree_check


def findings(root):
    text = open(os.path.join(root, "README.md"), encoding="utf-8").read()
    found = []
    section = re.search(r"^## Using the panel\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not section:
        found.append("README.md has no \"## Using the panel\" section")
    else:
        for doc in ("docs/panel-controls.md", "docs/main-window.md"):
            if doc not in section.group(1):
                found.append("README.md: \"Using the panel\" does not point to %s" % doc)
    for path in sorted(set(re.findall(r"\b((?:docs|scripts)/[\w./-]+\.(?:md|sh|txt))", text))):
        if not os.path.isfile(os.path.join(root, path)):
            found.append("README.md names %s, which does not exist" % path)
    script = open(os.path.join(root, "scripts", "screenshot.sh"), encoding="utf-8").read()
    read = set(re.findall(r"\$\{(QORV_SHOT_\w+):", script))
    named = set(re.findall(r"\b(QORV_SHOT_\w+)=", text))
    for name in sorted(read - named):
        found.append("README.md does not name the screenshot setting %s" % name)
    for name in sorted(named - read):
        found.append("README.md names %s, which scripts/screenshot.sh does not read" % name)
    return found


if __name__ == "__main__":
    sys.exit(tree_check.run(sys.argv, findings, __doc__,
                            "README: its pointers and screenshot settings hold"))
