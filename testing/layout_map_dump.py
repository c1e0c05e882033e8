# Run by KLayout in batch mode: klayout -b -r layout_map_dump.py -rd jobs=FILE
# FILE holds lines "LAYOUT<tab>DUMP". Writes what KLayout read from each
# LAYOUT to DUMP, in database units (layout_map_check.py reads it):
#   dbu DBU
#   layer NAME LAYER DATATYPE            (- for no name, -1 for no numbers)
#   path KEY WIDTH x,y x,y ...           a route
#   disc KEY X Y DIAMETER                a round pad: a polygon of many
#                                        corners, or a path of one point
#   box KEY LEFT BOTTOM RIGHT TOP        a rectangle
#   text KEY STRING X Y
# KEY is NAME/LAYER/DATATYPE.
import pya


def key(info):
    return "%s/%d/%d" % (info.name or "-", info.layer, info.datatype)


def shape_line(k, s):
    if s.is_text():
        t = s.text
        return "text %s %s %d %d" % (k, t.string, t.x, t.y)
    if s.is_path():
        p = s.path
        pts = [q for q in p.each_point()]
        if len(pts) == 1:
            return "disc %s %d %d %d" % (k, pts[0].x, pts[0].y, p.width)
        return "path %s %d %s" % (k, p.width, " ".join("%d,%d" % (q.x, q.y) for q in pts))
    if s.is_box():
        b = s.box
        return "box %s %d %d %d %d" % (k, b.left, b.bottom, b.right, b.top)
    if s.is_polygon():
        poly = s.polygon
        b = poly.bbox()
        if poly.num_points() == 4 and poly.area() == b.area():
            return "box %s %d %d %d %d" % (k, b.left, b.bottom, b.right, b.top)
        # A round pad: symmetric, so its box's centre is the pad's centre.
        return "disc %s %d %d %d" % (k, (b.left + b.right) // 2, (b.bottom + b.top) // 2, b.width())
    return "other %s %s" % (k, s.to_s())


with open(jobs) as f:
    for job in f.read().splitlines():
        layout_path, dump_path = job.split("\t")
        layout = pya.Layout()
        layout.read(layout_path)
        top = layout.top_cells()[0]
        lines = ["dbu %r" % layout.dbu]
        for li in layout.layer_indexes():
            info = layout.get_info(li)
            lines.append("layer %s %d %d" % (info.name or "-", info.layer, info.datatype))
        for li in layout.layer_indexes():
            k = key(layout.get_info(li))
            lines += [shape_line(k, s) for s in top.shapes(li).each()]
        with open(dump_path, "w") as out:
            out.write("\n".join(lines) + "\n")
