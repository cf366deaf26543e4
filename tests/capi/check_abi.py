#!/usr/bin/python3
"""The ABI guard of libtesvarov: the shared library exports exactly the
functions the header declares (nm -D), and against the baseline committed in
capi/ no exported function has gone away or changed its signature, nor any
type of the header its layout (abidiff, from abigail-tools). Functions added
since the baseline are allowed; they are exported only when the header has
them.

Only what the library exports and the header's own types count: the
handle's layout (tesvarov_source) stays the library's private business. The
baseline is refreshed, after a deliberate change of the ABI, from a native
build:
  abidw --exported-interfaces-only --drop-private-types --headers-dir include/tesvarov \\
        --no-corpus-path --no-comp-dir-path --no-show-locs --short-locs \\
        --out-file capi/libtesvarov.abi build/native/capi/libtesvarov.so.1

Usage: check_abi.py LIBRARY HEADERS_DIR BASELINE"""
import re
import subprocess
import sys
from pathlib import Path


def exported_functions(library):
    listing = subprocess.run(["nm", "-D", "--defined-only", str(library)], capture_output=True,
                             text=True, check=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] != "A":
            names.add(fields[2].split("@")[0])
    return names


def declared_functions(headers):
    names = set()
    for header in Path(headers).glob("*.h"):
        names.update(re.findall(r"^TESVAROV_API\b[^(;]*?\b(tesvarov_\w+)\s*\(", header.read_text(),
                                re.MULTILINE))
    return names


def main():
    library, headers, baseline = sys.argv[1:4]
    problems = []
    exported, declared = exported_functions(library), declared_functions(headers)
    if not declared:
        problems.append(f"no function declared in {headers}")
    if exported != declared:
        problems.append(f"exported but not declared: {sorted(exported - declared)}; "
                        f"declared but not exported: {sorted(declared - exported)}")
    # abidiff's exit status is a bit set; any bit is a change that breaks
    # callers (or a failure of abidiff itself), additions aside.
    # The baseline holds the handle as a declaration alone, so the layout the
    # library gives it is not compared.
    diff = subprocess.run(["abidiff", "--exported-interfaces-only", "--no-added-syms", baseline,
                           library], capture_output=True, text=True)
    if diff.returncode != 0:
        problems.append(f"abidiff against {baseline} (exit {diff.returncode}):\n"
                        f"{diff.stdout}{diff.stderr}")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{len(exported)} functions exported, as declared; no ABI change against the baseline")


main()
