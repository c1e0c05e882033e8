#!/usr/bin/python3
"""Reads a layout with a second reader and writes the dump that
layout_compare.py reads (the format of layout_klayout_dump.py).

Usage: layout_second_reader.py gdspy|ezdxf LAYOUT DUMP
gdspy reads GDSII; ezdxf reads DXF and audits it (any error fails).
Beside DUMP, DUMP.layers holds what the reader says of units and layers:
for gdspy "units UNIT PRECISION" (metres, Python's shortest exact text),
for ezdxf "layer NAME COLOUR" for each layer of the LAYER table."""
import sys


def units(v):
    return int(round(v * 1000))


def gdspy_dump(path):
    import gdspy
    lib = gdspy.GdsLibrary(infile=path)
    lines = ["cell " + c.name for c in lib.top_level()]
    unit, precision = gdspy.get_gds_units(path)
    facts = ["units %r %r" % (unit, precision)]
    assert abs(lib.unit - 1e-6) < 1e-12 and abs(lib.precision - 1e-9) < 1e-15, "units"
    for cell in lib.top_level():
        for p in cell.paths:
            pts = " ".join("%d,%d" % (units(x), units(y)) for x, y in p.points)
            lines.append("path %d %d %d %s" % (p.layers[0], p.datatypes[0], units(p.widths[0][0]), pts))
        for poly in cell.polygons:
            for pts, layer, dt in zip(poly.polygons, poly.layers, poly.datatypes):
                xs, ys = [units(x) for x, _ in pts], [units(y) for _, y in pts]
                assert len(set(xs)) == 2 and len(set(ys)) == 2, "not a rectangle"
                lines.append("box %d %d %d %d %d %d" % (layer, dt, min(xs), min(ys), max(xs), max(ys)))
    return lines, facts


def ezdxf_dump(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    assert not auditor.has_errors, "audit: %s" % [str(e.message) for e in auditor.errors]
    names = [b.name for b in doc.blocks if not b.name.startswith("*")]
    lines = ["cell " + n for n in names]
    facts = ["layer %s %d" % (layer.dxf.name, layer.dxf.color) for layer in doc.layers]
    for e in doc.modelspace():
        assert e.dxftype() == "LWPOLYLINE", e.dxftype()
        pts = [(units(x), units(y)) for x, y in e.get_points("xy")]
        if e.closed:
            xs, ys = [x for x, _ in pts], [y for _, y in pts]
            assert len(pts) == 4 and len(set(xs)) == 2 and len(set(ys)) == 2, "not a rectangle"
            lines.append("box %s %d %d %d %d" % (e.dxf.layer, min(xs), min(ys), max(xs), max(ys)))
        else:
            text = " ".join("%d,%d" % p for p in pts)
            lines.append("path %s %d %s" % (e.dxf.layer, units(e.dxf.const_width), text))
    return lines, facts


def main():
    reader, path, dump = sys.argv[1:4]
    lines, facts = gdspy_dump(path) if reader == "gdspy" else ezdxf_dump(path)
    with open(dump, "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(dump + ".layers", "w") as f:
        f.write("\n".join(facts) + "\n")


if __name__ == "__main__":
    main()
