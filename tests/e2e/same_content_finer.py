#!/usr/bin/env python3
# Whether pictures of the portrait window on scaled screens show the unscaled picture's content drawn finer:
# same_content_finer.py WORK NAME=SCALE... reads WORK/scale1.ppm (after a click on the portrait),
# WORK/scale1-before.ppm (before it) and WORK/NAME.ppm for each scaled one, binary PPMs of the client area.
# Each scaled picture must be the unscaled size times the scale; reduced to the unscaled size it must be
# close to the unscaled picture, but hold more detail than that picture enlarged (the portrait, the letters
# of the button and the links, the aphorism's are not blocks of enlarged pixels). Exits 1 naming each fault.
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace(): pos += 1
        end = pos
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[pos:end]); pos = end
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return w, h, lambda x, y: pixels[3 * (y * w + x):3 * (y * w + x) + 3]

work = sys.argv[1]
scaled = [(name, float(scale)) for name, scale in (arg.split("=") for arg in sys.argv[2:])]
w1, h1, base = read_ppm(f"{work}/scale1.ppm")
# The aphorism is drawn at random: its panel (logical 207..420 x 47..174) is compared only in kind.
def in_panel(x, y): return 207 <= x < 421 and 47 <= y < 175
faults = []

# The click changed the face (and what else it should): the pictures before and after differ there.
_, _, before = read_ppm(f"{work}/scale1-before.ppm")
if all(before(x, y) == base(x, y) for x in range(38, 138) for y in range(24, 215)):
    faults.append("the face did not change after the click")

def reduced(shot, scale, lx, ly):
    """The logical pixel's colour in a scaled picture: the mean of the device pixels it covers."""
    x0, x1 = int(lx * scale + 0.5), int((lx + 1) * scale + 0.5)
    y0, y1 = int(ly * scale + 0.5), int((ly + 1) * scale + 0.5)
    sums, n = [0, 0, 0], 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = shot(x, y)
            for c in range(3): sums[c] += p[c]
            n += 1
    return [s / n for s in sums]

def detail(pixel, w, h, inside):
    """Share of horizontally neighbouring pixel pairs (within `inside`) whose colours differ."""
    pairs = differ = 0
    for y in range(h):
        for x in range(1, w):
            if inside(x, y):
                pairs += 1
                differ += pixel(x, y) != pixel(x - 1, y)
    return differ / max(pairs, 1)

for name, scale in scaled:
    w, h, shot = read_ppm(f"{work}/{name}.ppm")
    if (w, h) != (round(w1 * scale), round(h1 * scale)):
        faults.append(f"{name}: window {w}x{h}, expected {round(w1 * scale)}x{round(h1 * scale)}")
        continue
    # Same content: reduced to logical pixels, it is the unscaled picture up to the finer edges.
    far = total = 0
    error = 0.0
    for ly in range(h1):
        for lx in range(w1):
            if in_panel(lx, ly): continue
            mean = reduced(shot, scale, lx, ly)
            d = max(abs(mean[c] - base(lx, ly)[c]) for c in range(3))
            error += d
            total += 1
            far += d > 64
    if error / total > 6 or far > total * 3 // 100:
        faults.append(f"{name}: reduced to the unscaled size it is not the unscaled picture "
                      f"(mean difference {error / total:.1f}, {far} of {total} pixels far off)")
    # Drawn finer: outside the aphorism, more detail than the unscaled picture enlarged.
    enlarged = lambda x, y: base(min(int(x / scale), w1 - 1), min(int(y / scale), h1 - 1))
    outside = lambda x, y: not in_panel(int(x / scale), int(y / scale))
    fine, coarse = detail(shot, w, h, outside), detail(enlarged, w, h, outside)
    if not fine > coarse * 1.15:
        faults.append(f"{name}: outside the aphorism the picture is the unscaled one enlarged "
                      f"(neighbours differ in {fine:.3f} of pairs, enlarged {coarse:.3f})")
    # The aphorism's letters: enlarged, every logical pixel's device pixels would be one colour; drawn at
    # the device size, many of those with ink in them are not.
    inked = mixed = 0
    for ly in range(47, 175):
        for lx in range(207, 421):
            x0, x1 = int(lx * scale + 0.5), int((lx + 1) * scale + 0.5)
            y0, y1 = int(ly * scale + 0.5), int((ly + 1) * scale + 0.5)
            colours = {shot(x, y) for x in range(x0, x1) for y in range(y0, y1)}
            if colours != {bytes((192, 192, 192))}:
                inked += 1
                mixed += len(colours) > 1
    if inked == 0 or mixed < inked // 4:
        faults.append(f"{name}: the aphorism's letters are enlarged pixels ({mixed} of {inked} inked logical pixels mixed)")
if faults:
    print("FAIL: " + "; ".join(faults), file=sys.stderr)
    sys.exit(1)
