#!/usr/bin/env python3
"""Checks the dynamic symbols a library exports against its expected families.

Usage: check_exports.py <library.so> <expected-folder>

Every *.txt file in the folder lists, one per line:
    require <name>     a symbol that must be exported (exact name)
    allow <regex>      exported symbols that may also appear (full match)
Lines starting with '#' and blank lines are ignored. The file common.txt next to the library
folders applies to every library. Any exported symbol that is neither
required nor allowed is a leak and fails the check, as does a missing required symbol.
"""
import pathlib
import re
import subprocess
import sys

# Symbols every shared object carries, whatever its sources.
LINKER_SYMBOLS = {"_init", "_fini", "_edata", "_end", "__bss_start"}


def exported_symbols(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3:
            names.add(parts[2].split("@")[0])
    return names - LINKER_SYMBOLS


def expectations(folder):
    required, allowed = set(), []
    folder = pathlib.Path(folder)
    files = sorted(folder.glob("*.txt"))
    common = folder.parent / "common.txt"
    if common.exists():
        files.append(common)
    for path in files:
        for number, raw in enumerate(path.read_text().splitlines(), 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            kind, _, value = line.partition(" ")
            value = value.strip()
            if kind == "require":
                required.add(value)
            elif kind == "allow":
                allowed.append(re.compile(value))
            else:
                sys.exit(f"{path}:{number}: unknown line kind '{kind}'")
    return required, allowed


def main():
    library, folder = sys.argv[1], sys.argv[2]
    names = exported_symbols(library)
    required, allowed = expectations(folder)
    missing = sorted(required - names)
    leaks = sorted(n for n in names - required if not any(rx.fullmatch(n) for rx in allowed))
    for name in missing:
        print(f"missing export: {name}")
    for name in leaks:
        demangled = subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip()
        print(f"unexpected export: {name}  ({demangled})")
    print(f"{library}: {len(names)} exported, {len(missing)} missing, {len(leaks)} unexpected")
    return 1 if missing or leaks else 0


if __name__ == "__main__":
    sys.exit(main())
