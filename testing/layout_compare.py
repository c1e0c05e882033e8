#!/usr/bin/python3
"""Compares what a layout reader read (a dump, as layout_klayout_dump.py
writes it) with the route file of the same run.

Usage: layout_compare.py ROUTE_FILE DUMP NODE_X NODE_Y [ordered]

The dump must hold one cell ESCAPE_<NODE_X>X<NODE_Y>; on layer 1 the
routes in node order, each one path (or consecutive paths that repeat the
last segment of the one before) through the route file's points, half a
unit wide, datatype 0 for routes ending on the left or right border and 1
otherwise; on layer 2 one square of 0.4 units per pin, datatype 0 where the
pin has a route; on layer 3 the outline. With "ordered" (a reader that keeps
the file's order) the routes must come in node order too. DXF layers are named: they are
read as their numbers here."""
import sys

DXF_LAYERS = {"ROUTES_SIDE": "1 0", "ROUTES_EDGE": "1 1", "PINS": "2 0", "PINS_UNROUTED": "2 1", "OUTLINE": "3 0"}


def routes_of(route_file):
    """The route file's routes by node id: a list of point lists (empty for
    a node without a route)."""
    routes, current = [], None
    with open(route_file) as f:
        lines = f.read().split("\n")
    assert lines[0] == "width 0.15", "not a route file"
    for line in lines[1:-1]:
        words = line.split()
        if not words:
            routes.append([])
        elif words[0] == "input":
            current = [(int(words[1]), int(words[2]))]
        elif words[0] == "line":
            nums = words[3:-2]
            current += [(int(nums[k]), int(nums[k + 1])) for k in range(0, len(nums), 2)]
        elif words[0] == "output":
            current.append((int(words[1]), int(words[2])))
            routes.append(current)
    return routes


def read_dump(dump):
    cells, paths, boxes = [], [], []
    with open(dump) as f:
        for line in f:
            words = line.split()
            kind, rest = words[0], words[1:]
            if kind == "cell":
                cells.append(rest[0])
                continue
            if rest[0] in DXF_LAYERS:
                rest = DXF_LAYERS[rest[0]].split() + rest[1:]
            layer = (int(rest[0]), int(rest[1]))
            if kind == "path":
                pts = [tuple(int(v) for v in p.split(",")) for p in rest[3:]]
                paths.append((layer, int(rest[2]), pts))
            elif kind == "box":
                boxes.append((layer, tuple(int(v) for v in rest[2:6])))
            else:
                raise AssertionError("unexpected shape: " + line.strip())
    return cells, paths, boxes


def by_start(paths, starts):
    """The routes of `paths` by their first point, one of `starts`: a path
    that starts elsewhere continues the route whose last segment it
    repeats (a format that limits the points of one element). Readers need
    not keep the file's order."""
    heads, rest = {}, {}
    for layer, width, pts in paths:
        assert len(pts) >= 2, "a path of %d points" % len(pts)
        if pts[0] in starts:
            assert pts[0] not in heads, "two routes start at %s" % (pts[0],)
            heads[pts[0]] = (layer, width, list(pts))
        else:
            rest[tuple(pts[:2])] = pts
    for layer, width, pts in heads.values():
        while tuple(pts[-2:]) in rest:
            pts.extend(rest.pop(tuple(pts[-2:]))[2:])
    assert not rest, "%d paths continue no route" % len(rest)
    return heads


def main():
    route_file, dump, nx, ny = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    ordered = sys.argv[5:] == ["ordered"]
    routes = routes_of(route_file)
    assert len(routes) == nx * ny, "route file holds %d routes for %d pins" % (len(routes), nx * ny)
    first = next(k for k, r in enumerate(routes) if r)
    interval = routes[first][0][0] // (first // ny + 1)
    gx, gy = interval * (nx + 1) + 1, interval * (ny + 1) + 1
    cells, paths, boxes = read_dump(dump)
    # DXF has no cells: KLayout calls its drawing TOP, ezdxf none.
    assert cells in (["ESCAPE_%dX%d" % (nx, ny)], ["TOP"], []), "cells: %s" % cells
    assert all(p[0][0] == 1 for p in paths), "paths off the route layer"
    expected = {(r[0][0] * 1000, r[0][1] * 1000): (k, r) for k, r in enumerate(routes) if r}
    read = by_start(paths, expected)
    assert len(read) == len(expected), "%d routes read, %d in the route file" % (len(read), len(expected))
    if ordered:
        # The file's own order, where the reader keeps it: node order.
        firsts = [p[2][0] for p in paths if p[2][0] in expected]
        assert [expected[f][0] for f in firsts] == sorted(expected[f][0] for f in firsts), "not in node order"
    for start, (layer, width, pts) in read.items():
        k, want = expected[start]
        want_dt = 0 if want[-1][0] in (0, gx - 1) else 1
        assert layer == (1, want_dt), "route %d on layer %s" % (k, layer)
        assert width == 500, "route %d is %d wide" % (k, width)
        assert pts == [(x * 1000, y * 1000) for x, y in want], "route %d: points %s, not %s" % (k, pts[:8], want[:8])
    pins = sorted(b for b in boxes if b[0][0] == 2)
    want_pins = []
    for i in range(nx):
        for j in range(ny):
            x, y = interval * (i + 1) * 1000, interval * (j + 1) * 1000
            want_pins.append(((2, 0 if routes[i * ny + j] else 1), (x - 200, y - 200, x + 200, y + 200)))
    assert pins == sorted(want_pins), "pins differ: %d read, %d pins" % (len(pins), len(want_pins))
    outline = [b for b in boxes if b[0][0] == 3]
    assert outline == [((3, 0), (0, 0, (gx - 1) * 1000, (gy - 1) * 1000))], "outline: %s" % outline
    assert len(boxes) == len(pins) + 1, "boxes off the pin and outline layers"
    print("%s: %d routes, %d pins, outline %dx%d as in the route file" % (dump, len(read), len(pins), gx, gy))


if __name__ == "__main__":
    main()
