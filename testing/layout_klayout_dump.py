# Run by KLayout in batch mode: klayout -b -r layout_klayout_dump.py -rd jobs=FILE
# FILE holds lines "LAYOUT<tab>DUMP" (one start of KLayout reads them all).
# Writes what KLayout read from each LAYOUT as text to DUMP (layout_compare.py
# reads it):
#   cell NAME
#   path LAYER DATATYPE WIDTH x,y x,y ...      (database units of 1/1000 um)
#   box LAYER DATATYPE LEFT BOTTOM RIGHT TOP
# shapes in the order KLayout keeps them on each layer, layers in order.
# A DXF layer is its name instead of LAYER DATATYPE.
# Beside each DUMP, DUMP.layers holds the database unit as KLayout reads it
# ("dbu 0.001", Python's shortest exact text) and one line per layer as
# KLayout lists it: "layer NAME LAYER DATATYPE" (- for a missing name, -1
# for missing numbers).
import pya


def units(v):
    return int(round(v * 1000))


def layer_key(info):
    if info.name and info.layer < 0:
        return info.name
    return "%d %d" % (info.layer, info.datatype)


def shape_line(key, shape):
    if shape.is_path():
        p = shape.dpath
        pts = " ".join("%d,%d" % (units(q.x), units(q.y)) for q in p.each_point())
        return "path %s %d %s" % (key, units(p.width), pts)
    if shape.is_box() or shape.is_polygon():
        b = shape.dbbox()
        if shape.is_polygon() and units(shape.dpolygon.area()) != units(b.area()):
            return "polygon %s not a rectangle" % key
        return "box %s %d %d %d %d" % (key, units(b.left), units(b.bottom), units(b.right), units(b.top))
    return "other %s %s" % (key, shape.to_s())


def layers(layout):
    lines = ["dbu %r" % layout.dbu]
    for li in layout.layer_indexes():
        info = layout.get_info(li)
        lines.append("layer %s %d %d" % (info.name or "-", info.layer, info.datatype))
    return lines


def dump(path):
    layout = pya.Layout()
    layout.read(path)
    tops = layout.top_cells()
    lines = ["cell " + top.name for top in tops]
    for li in layout.layer_indexes():
        key = layer_key(layout.get_info(li))
        for top in tops:
            lines += [shape_line(key, shape) for shape in top.shapes(li).each()]
    return lines, layers(layout)


with open(jobs) as f:
    for job in f.read().splitlines():
        layout_path, dump_path = job.split("\t")
        shapes, names = dump(layout_path)
        with open(dump_path, "w") as out:
            out.write("\n".join(shapes) + "\n")
        with open(dump_path + ".layers", "w") as out:
            out.write("\n".join(names) + "\n")
