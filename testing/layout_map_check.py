"""Checks KLayout's reading of a ball map's layout against what it should hold.

    layout_map_check.py EXPECT DUMP FORMAT

EXPECT is written by map_outputs (the map, its rules and each ball's name,
position, kind and board layer); DUMP by layout_map_dump.py. FORMAT is gds,
oas or dxf. Checks, in database units of 1 nm:
  - the database unit is 1 nm;
  - every ball is on its layer (PINS or PINS_UNROUTED for signal balls,
    PINS_NO_ROUTE for g balls) at its centre: column i at (i + 1) pitches,
    row j at (rows - j) pitches (a top view, row A at the top), so that
    neighbouring balls lie exactly one pitch apart; nothing at a position
    without a ball; pads of the map's diameter;
  - each ball's name is a text on BALL_NAMES at its centre, and there are
    no other texts;
  - every route starts at the centre of a signal ball of its own, has the
    track width, and with pad, track and space its corners lie at legal
    places: in each gap between two ball centres, at least
    pad/2 + space + track/2 from both, and at least track + space apart;
  - a layered map's routes are on L1_ROUTES, L2_ROUTES, ... (layers 11,
    12, ...), each ball's on its board layer, with VIAS (layer 10) holding a
    via at exactly the balls whose route is below the top layer or that
    escape on no layer; layer
    numbers and names in the stack's order. KLayout reads a DXF layer named
    L2_ROUTES as layer 2 named ROUTES: its numbers are the board layer's.
Exits 1 with the first few faults.
"""
import sys

NUMBERED = {
    (1, 0): "ROUTES_SIDE", (1, 1): "ROUTES_EDGE", (2, 0): "PINS", (2, 1): "PINS_UNROUTED",
    (2, 2): "PINS_NO_ROUTE", (3, 0): "OUTLINE", (4, 0): "BALL_NAMES", (10, 0): "VIAS",
}


def role(key):
    """The layer's name, from its numbers where the format has no names."""
    name, layer, datatype = key.rsplit("/", 2)
    layer, datatype = int(layer), int(datatype)
    if name == "ROUTES" and layer > 0:
        # KLayout reads a DXF layer named L<b>_<NAME> as layer b named NAME.
        return "L%d_ROUTES" % layer
    if name != "-":
        if layer >= 0 and name in NUMBERED.values():
            assert NUMBERED.get((layer, datatype)) == name, "layer %s numbered %d/%d" % (name, layer, datatype)
        return name
    if layer > 10 and datatype == 0:
        return "L%d_ROUTES" % (layer - 10)
    return NUMBERED.get((layer, datatype), key)


def read_expect(path):
    balls = []
    for line in open(path):
        f = line.split()
        if f[0] == "ball":
            balls.append((f[1], int(f[2]), int(f[3]), f[4], int(f[5])))
        elif f[0] == "map":
            nx, ny, pitch, pad, track, space, layers = map(int, f[1:])
    return balls, nx, ny, pitch, pad, track, space, layers


def main():
    expect, dump, fmt = sys.argv[1:4]
    balls, nx, ny, pitch, pad, track, space, layers = read_expect(expect)
    faults = []
    shapes = {}
    listed = []
    dbu = None
    for line in open(dump):
        f = line.split()
        if f[0] == "dbu":
            dbu = float(f[1])
        elif f[0] == "layer":
            listed.append((f[1], int(f[2]), int(f[3])))
        else:
            shapes.setdefault(role(f[1]), []).append(f)
    if dbu is None or abs(dbu - 0.001) > 1e-12:
        faults.append("database unit %r, not 1 nm" % dbu)
    outline = shapes.get("OUTLINE", [])
    if len(outline) != 1:
        faults.append("%d outlines" % len(outline))
        outline = [["box", "", 0, 0, 0, 0]]
    left, bottom, right, top = map(int, outline[0][2:6])
    if pitch == 0:  # a grid unit of 1 um: the pitch is what the outline says
        pitch = right // (nx + 1)
    if (left, bottom, right, top) != (0, 0, (nx + 1) * pitch, (ny + 1) * pitch):
        faults.append("outline %s, not %d pitches by %d" % (outline[0][2:6], nx + 1, ny + 1))

    def centre(i, j):
        return (i + 1) * pitch, (ny - j) * pitch

    # Pads and vias: position -> layer.
    pads = {}
    for name in ("PINS", "PINS_UNROUTED", "PINS_NO_ROUTE", "VIAS"):
        for f in shapes.get(name, []):
            if f[0] == "disc":
                at, size = (int(f[2]), int(f[3])), int(f[4])
                if name != "VIAS" and pad and abs(size - pad) > 2:
                    faults.append("%s pad at %s is %d across, not %d" % (name, at, size, pad))
            elif f[0] == "box":
                l, b, r, t = map(int, f[2:6])
                at = ((l + r) // 2, (b + t) // 2)
                if name != "VIAS" and pad:
                    faults.append("%s pad at %s is square" % (name, at))
            else:
                faults.append("%s holds %s" % (name, " ".join(f)))
                continue
            pads.setdefault(at, []).append(name)
    texts = {}
    for f in shapes.get("BALL_NAMES", []):
        if f[0] != "text":
            faults.append("BALL_NAMES holds %s" % " ".join(f))
            continue
        texts[(int(f[3]), int(f[4]))] = texts.get((int(f[3]), int(f[4])), []) + [f[2]]

    signal_at = {}
    routed = set()
    for name, i, j, kind, layer in balls:
        at = centre(i, j)
        on = sorted(p for p in pads.pop(at, []))
        want_pin = {"o": ["PINS", "PINS_UNROUTED"], "g": ["PINS_NO_ROUTE"], ".": []}[kind]
        pins = [p for p in on if p != "VIAS"]
        if kind == "." and on:
            faults.append("%s at %s has no ball but %s" % (name, at, on))
        if kind != "." and (len(pins) != 1 or pins[0] not in want_pin):
            faults.append("ball %s (%s) at %s is on %s" % (name, kind, at, pins))
        # A ball that escapes on no layer has a via through them all.
        want_via = kind == "o" and layers > 0 and layer != 1
        if ("VIAS" in on) != want_via:
            faults.append("ball %s (layer %d): via %s" % (name, layer, "VIAS" in on))
        label = texts.pop(at, [])
        if kind == "." and label:
            faults.append("no ball at %s but a label %s" % (at, label))
        if kind != "." and label != [name]:
            faults.append("ball %s at %s labelled %s" % (name, at, label))
        if kind == "o":
            signal_at[at] = (name, layer)
            if pins == ["PINS"]:
                routed.add(at)
    for at, on in pads.items():
        faults.append("%s at %s, where no ball is" % (on, at))
    for at, label in texts.items():
        faults.append("label %s at %s, where no ball is" % (label, at))

    # Routes.
    route_layers = ["ROUTES_SIDE", "ROUTES_EDGE"] if layers == 0 else ["L%d_ROUTES" % b for b in range(1, layers + 1)]
    for name in shapes:
        if name.endswith("_ROUTES") or name.startswith("ROUTES"):
            if name not in route_layers:
                faults.append("routes on %s" % name)
    started = set()
    xs, ys = set(), set()
    for name in route_layers:
        for f in shapes.get(name, []):
            if f[0] != "path":
                faults.append("%s holds %s" % (name, " ".join(f)))
                continue
            width = int(f[2])
            points = [tuple(map(int, p.split(","))) for p in f[3:]]
            if track and width != track:
                faults.append("route at %s is %d wide, not %d" % (points[0], width, track))
            ball = signal_at.get(points[0])
            if ball is None or points[0] in started:
                faults.append("route at %s starts at no signal ball of its own" % (points[0],))
                continue
            started.add(points[0])
            if layers and name != "L%d_ROUTES" % ball[1]:
                faults.append("ball %s's route is on %s, not layer %d" % (ball[0], name, ball[1]))
            xs.update(p[0] for p in points)
            ys.update(p[1] for p in points)
    if routed != started:
        faults.append("routed balls and route starts differ at %s" % sorted(routed ^ started))
    if pad and track and space:
        clear = pad / 2 + space + track / 2
        for axis, values in (("x", xs), ("y", ys)):
            gaps = {}
            for v in values:
                if v % pitch:
                    gaps.setdefault(v // pitch, []).append(v % pitch)
            for gap, offsets in gaps.items():
                offsets.sort()
                if offsets[0] < clear or pitch - offsets[-1] < clear:
                    faults.append("%s tracks %s of gap %d too near a ball" % (axis, offsets, gap))
                if any(b - a < track + space for a, b in zip(offsets, offsets[1:])):
                    faults.append("%s tracks %s of gap %d too close" % (axis, offsets, gap))

    # The stack: layer numbers (where the format has them) in order, and names.
    if layers:
        want = ["VIAS"] + route_layers
        if fmt != "dxf":
            numbered = sorted((l, d, role("%s/%d/%d" % (n, l, d))) for n, l, d in listed)
            order = [r for _, _, r in numbered if r in want]
            if order != want:
                faults.append("layers by number: %s, not %s" % (order, want))
        if fmt != "gds":
            names = set(role("%s/%d/%d" % l) for l in listed)
            if not set(want) <= names:
                faults.append("layer names %s lack some of %s" % (sorted(names), want))
    if faults:
        print("%s: %d faults" % (dump, len(faults)))
        for f in faults[:12]:
            print("  " + f)
        sys.exit(1)


main()
