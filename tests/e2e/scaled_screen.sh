#!/usr/bin/env bash
# The portrait window on scaled X11 screens, as desktops set to 150 % or 200 % run it: after a click on the
# portrait (the face laughs, a new aphorism grows), the window shows the picture of an unscaled screen
# enlarged, the animation frames included.
source "$(dirname "$0")/lib.bash"
program=$1
command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"
start_display
work=$(mktemp -d)
trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; } || true' EXIT

# Captures window id into file $2 (binary PPM, 8 bits a channel).
capture() { import -window "$1" -depth 8 "ppm:$2" 2>/dev/null; }
# The window's picture as a checksum.
picture_sum() { capture "$1" "$work/now.ppm" && md5sum <"$work/now.ppm"; }

# shoot NAME ENV...: starts the program with ENV, captures the window before ($work/NAME-before.ppm) and
# after a click on the portrait, once the window has settled ($work/NAME.ppm), and ends the program.
shoot() {
  local name=$1 scale id x y
  shift
  start_x11_program "$@"
  local pid=$PROGRAM_PID
  id=$PROGRAM_WINDOW
  settle "$name: the window did not settle after it opened" picture_sum "$id" >/dev/null
  capture "$id" "$work/$name-before.ppm"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # The portrait's face, at logical (80, 100), wherever the scale puts it.
  scale=$(python3 -c "import sys; print(int(sys.argv[1]) / 434)" "$WIDTH")
  x=$(python3 -c "print(round($X + 80 * $scale))")
  y=$(python3 -c "print(round($Y + 100 * $scale))")
  xdotool mousemove "$x" "$y" click 1
  # Until the laugh and the growing aphorism are over.
  settle "$name: the window did not settle after the click" picture_sum "$id" >/dev/null
  capture "$id" "$work/$name.ppm"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

shoot scale1
shoot scale2 QT_SCALE_FACTOR=2
shoot scale1.5 QT_SCREEN_SCALE_FACTORS=1.5

python3 - "$work" <<'EOF'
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
w1, h1, base = read_ppm(f"{work}/scale1.ppm")
# The aphorism is drawn at random: its panel (logical 207..420 x 47..174) is compared only in kind.
def in_panel(x, y): return 207 <= x < 421 and 47 <= y < 175
faults = []

# The click changed the face (and what else it should): the pictures before and after differ there.
_, _, before = read_ppm(f"{work}/scale1-before.ppm")
if all(before(x, y) == base(x, y) for x in range(38, 138) for y in range(24, 215)):
    faults.append("the face did not change after the click")

for name, scale in (("scale2", 2), ("scale1.5", 1.5)):
    w, h, shot = read_ppm(f"{work}/{name}.ppm")
    if (w, h) != (round(w1 * scale), round(h1 * scale)):
        faults.append(f"{name}: window {w}x{h}, expected {round(w1 * scale)}x{round(h1 * scale)}")
        continue
    wrong = 0
    for y in range(h):
        for x in range(w):
            lx, ly = min(int(x / scale), w1 - 1), min(int(y / scale), h1 - 1)
            if in_panel(lx, ly):
                continue
            # Enlarged by whole pixels, every device pixel shows its own logical pixel; at a fractional
            # scale, the rounding may take it from a neighbour.
            reach = 0 if scale == int(scale) else 1
            if not any(shot(x, y) == base(min(max(lx + dx, 0), w1 - 1), min(max(ly + dy, 0), h1 - 1))
                       for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)):
                wrong += 1
    if wrong:
        faults.append(f"{name}: {wrong} device pixels outside the aphorism are not the unscaled picture enlarged")
    if scale == 2:
        # In the panel, every 2x2 block is one logical pixel: nothing drawn there at device size.
        blocks = sum(1 for y in range(94, 350, 2) for x in range(414, 842, 2)
                     if len({shot(x, y), shot(x + 1, y), shot(x, y + 1), shot(x + 1, y + 1)}) > 1)
        if blocks:
            faults.append(f"{name}: {blocks} blocks of the aphorism panel are not whole enlarged pixels")
if faults:
    print("FAIL: " + "; ".join(faults), file=sys.stderr)
    sys.exit(1)
EOF
echo "scaled screens: the unscaled picture enlarged at 2 and 1.5, after a laugh and a new aphorism"
