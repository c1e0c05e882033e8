#!/usr/bin/env python3
"""Writes the benchmark ball maps of this folder, or with --check verifies
that the files are what this script writes.

  bga54.txt        54 x 54, corners and centre missing, power balls on a
                   checkerboard inside: 1,784 signal balls and 1,008 `g`
  memory_x16.txt   a x16 memory package, 9 x 16 at 0.8 mm, its three middle
                   columns empty
  memory_x16.csv   the same package as a vendor's pin table
  fpga34.txt       a 34 x 34 FPGA-like map at 1.0 mm: a power core and
                   power balls spread through the signal field
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
USUAL = "ABCDEFGHJKLMNPRTUVWY"


def row_letters(row):
    out = ""
    n = row + 1
    while n > 0:
        out = USUAL[(n - 1) % 20] + out
        n = (n - 1) // 20
    return out


def map_text(kinds, nx, ny, header, comment):
    """kinds(i, j) -> 'o', 'g' or '.'; rows top first."""
    lines = ["# " + c for c in comment] + ["balls"] + header
    for j in range(ny):
        lines.append("".join(kinds(i, j) for i in range(nx)))
    return "\n".join(lines) + "\n"


def bga54(i, j):
    n = 54
    if min(i, n - 1 - i) < 3 and min(j, n - 1 - j) < 2:
        return "."
    centre = 22 <= i < 32 and 22 <= j < 32
    if centre:
        return "."
    if 4 <= i < 50 and 4 <= j < 50 and (i + j) % 2 == 0:
        return "g"
    return "o"


# The x16 memory package: columns 1-3 and 7-9 hold balls, 4-6 none; rows
# A..T (16 rows). Names follow a DDR-like ball-out; power in the middle
# columns of each half.
MEMORY_ROWS = [
    ["VDDQ", "VSSQ", "DQU0", "DQU1", "VSSQ", "VDDQ"],
    ["VPP", "VSS", "VDD", "ZQ", "VDDQ", "VSS"],
    ["VDDQ", "DQU2", "DQU3", "DQU4", "DQU5", "VSSQ"],
    ["VSSQ", "DQU6", "DQSU_c", "DQSU_t", "DQU7", "VDDQ"],
    ["VDD", "VSS", "DMU_n", "DQL0", "VSS", "VDD"],
    ["VSSQ", "DQL1", "DQSL_c", "DQSL_t", "DQL2", "VSSQ"],
    ["VDDQ", "DQL3", "DQL4", "DQL5", "DQL6", "VDDQ"],
    ["VSSQ", "DQL7", "DML_n", "ODT", "CK_t", "VSS"],
    ["VDD", "CKE", "CK_c", "CS_n", "ACT_n", "VDD"],
    ["VSS", "WE_n", "RAS_n", "CAS_n", "BG0", "VSS"],
    ["VREFCA", "BA0", "BA1", "A10", "A12", "VSS"],
    ["VSS", "A0", "A1", "A2", "A3", "VDD"],
    ["VDD", "A4", "A5", "A6", "A7", "VSS"],
    ["VSS", "A8", "A9", "A11", "A13", "VDD"],
    ["VPP", "PAR", "ALERT_n", "RESET_n", "TEN", "VSS"],
    ["VDD", "NC", "A14", "A15", "NC", "VDD"],
]
MEMORY_COLUMNS = [1, 2, 3, 7, 8, 9]


def no_route(name):
    up = name.upper()
    return up.startswith(("GND", "VSS", "VCC", "VDD")) or up in ("NC", "DNU")


def memory_map():
    kinds = {}
    for j, names in enumerate(MEMORY_ROWS):
        for column, name in zip(MEMORY_COLUMNS, names):
            kinds[(column - 1, j)] = "g" if no_route(name) else "o"
    return map_text(lambda i, j: kinds.get((i, j), "."), 9, 16,
                    ["pitch 0.8 mm", "pad 0.4 mm", "track 0.1 mm", "space 0.1 mm"],
                    ["A x16 memory package, 9 x 16 balls at 0.8 mm, top view.",
                     "Columns 4 to 6 hold no balls; power and ground are g."])


def memory_table():
    lines = ["Ball,Signal Name,Type"]
    for j, names in enumerate(MEMORY_ROWS):
        for column, name in zip(MEMORY_COLUMNS, names):
            kind = "power" if no_route(name) else "signal"
            lines.append("%s%d,%s,%s" % (row_letters(j), column, name, kind))
    return "\n".join(lines) + "\n"


def fpga34(i, j):
    n = 34
    # Corner balls left out for the package's index mark.
    if min(i, n - 1 - i) + min(j, n - 1 - j) < 1:
        return "."
    # The core's supply: a power block in the middle.
    if 12 <= i < 22 and 12 <= j < 22:
        return "g"
    # Power and ground spread through the field on a diagonal lattice, and
    # the outer two rings kept for signals.
    ring = min(i, j, n - 1 - i, n - 1 - j)
    if ring >= 2 and (i + 2 * j) % 5 in (0, 3):
        return "g"
    return "o"


def files():
    return {
        "bga54.txt": map_text(bga54, 54, 54, [],
                              ["The benchmark map: 54 x 54 positions, four corner groups of 3 x 2 and the",
                               "10 x 10 centre without balls, power balls on a checkerboard inside."]),
        "memory_x16.txt": memory_map(),
        "memory_x16.csv": memory_table(),
        "fpga34.txt": map_text(fpga34, 34, 34,
                               ["pitch 1.0 mm", "pad 0.45 mm", "track 0.1 mm", "space 0.1 mm"],
                               ["An FPGA-like map, 34 x 34 at 1.0 mm: a power core and power balls",
                                "spread through the signal field; one ball at each corner left out."]),
    }


def counts(text):
    rows = [l for l in text.splitlines() if l and not l.startswith("#") and set(l) <= set("og.")]
    return sum(r.count("o") for r in rows), sum(r.count("g") for r in rows)


def main():
    check = "--check" in sys.argv[1:]
    made = files()
    if counts(made["bga54.txt"]) != (1784, 1008):
        sys.exit("bga54: %d signal balls and %d g, not 1784 and 1008" % counts(made["bga54.txt"]))
    faults = 0
    for name, text in sorted(made.items()):
        path = os.path.join(HERE, name)
        if check:
            with open(path) as f:
                if f.read() != text:
                    print("%s differs from what make_maps.py writes" % name)
                    faults += 1
        else:
            with open(path, "w") as f:
                f.write(text)
        if name.endswith(".txt"):
            print("%s: %d signal balls, %d g" % ((name,) + counts(text)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
