# Run by KLayout in batch mode:
#   klayout -b -r layout_pitch_check.py -rd jobs=FILE
# FILE holds lines "LAYOUT PITCH NODE_X NODE_Y". Checks that the pins of
# each LAYOUT (squares on layer 2) of a NODE_X x NODE_Y array lie PITCH um
# apart in both directions, the first PITCH um from the outline's corner.
# Raises (and so ends KLayout with a non-zero status) when they do not;
# prints what it saw.
import pya


def check(path, p, n_x, n_y):
    layout = pya.Layout()
    layout.read(path)
    top = layout.top_cells()[0]
    centres, sides = [], set()
    for li in layout.layer_indexes():
        if layout.get_info(li).layer != 2:
            continue
        for shape in top.shapes(li).each():
            b = shape.dbbox()
            centres.append(((b.left + b.right) / 2, (b.bottom + b.top) / 2))
            sides.add(round(b.width(), 6))
    xs, ys = sorted({round(x, 6) for x, _ in centres}), sorted({round(y, 6) for _, y in centres})
    print("%s: dbu %r, pins at x %s, y %s, sides %s" % (path, layout.dbu, xs[:3], ys[:3], sorted(sides)))
    assert len(centres) == n_x * n_y, "%d pins" % len(centres)
    assert len(xs) == n_x and len(ys) == n_y, "pins not on %d x %d lines" % (n_x, n_y)
    for k, v in enumerate(xs):
        assert abs(v - p * (k + 1)) < 1e-6 * p, "pin column %d at %r um, not %r" % (k, v, p * (k + 1))
    for k, v in enumerate(ys):
        assert abs(v - p * (k + 1)) < 1e-6 * p, "pin row %d at %r um, not %r" % (k, v, p * (k + 1))
    print("%s: pins at a pitch of %g um" % (path, p))


with open(jobs) as f:  # noqa: F821 (set by -rd)
    for line in f.read().splitlines():
        path, p, n_x, n_y = line.split()
        check(path, float(p), int(n_x), int(n_y))
