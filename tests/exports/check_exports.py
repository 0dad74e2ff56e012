#!/usr/bin/env python3
"""Checks the dynamic symbols a library exports against its expected families.

Usage: check_exports.py <library.so> <expected-folder>

Every *.txt file in the folder lists, one per line:
    require <name>     a symbol that must be exported (exact name)
    allow <regex>      exported symbols that may also appear (full match)
    hidden <name>      a symbol the library must contain but not export (exact name)
    not-linked <regex> no shared library the library needs may match (full match)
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
# Markers that a sanitizer build adds beside our own globals.
SANITIZER_PREFIXES = ("__odr_asan", "__asan", "__tsan", "__ubsan", "__sanitizer")


def exported_symbols(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3:
            names.add(parts[2].split("@")[0])
    return {n for n in names - LINKER_SYMBOLS if not n.startswith(SANITIZER_PREFIXES)}


def contained_symbols(library):
    out = subprocess.run(["nm", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    return {parts[2] for parts in (line.split() for line in out.splitlines()) if len(parts) >= 3}


def needed_libraries(library):
    out = subprocess.run(["readelf", "-d", library], check=True,
                         capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def expectations(folder):
    required, allowed, hidden, unlinked = set(), [], set(), []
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
            elif kind == "hidden":
                hidden.add(value)
            elif kind == "not-linked":
                unlinked.append(re.compile(value))
            else:
                sys.exit(f"{path}:{number}: unknown line kind '{kind}'")
    return required, allowed, hidden, unlinked


def main():
    library, folder = sys.argv[1], sys.argv[2]
    names = exported_symbols(library)
    required, allowed, hidden, unlinked = expectations(folder)
    missing = sorted(required - names)
    leaks = sorted(n for n in names - required if not any(rx.fullmatch(n) for rx in allowed))
    # A hidden symbol must be compiled in (else the check proves nothing) and stay unexported.
    contained = contained_symbols(library) if hidden else set()
    not_compiled = sorted(hidden - contained)
    leaks += sorted(hidden & names)
    linked = sorted(lib for lib in needed_libraries(library)
                    if any(rx.fullmatch(lib) for rx in unlinked))
    for name in not_compiled:
        print(f"hidden symbol not compiled in: {name}")
    for lib in linked:
        print(f"links a library it must not: {lib}")
    for name in missing:
        print(f"missing export: {name}")
    for name in leaks:
        demangled = subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip()
        print(f"unexpected export: {name}  ({demangled})")
    print(f"{library}: {len(names)} exported, {len(missing)} missing, {len(leaks)} unexpected")
    return 1 if missing or leaks or not_compiled or linked else 0


if __name__ == "__main__":
    sys.exit(main())
