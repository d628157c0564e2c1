"""Checks the documents ObjectsPdfTest wrote, with qpdf and poppler-utils. The page device is
96 dots per inch under Wine and the page context's origin was moved to (30, 20): a frame of
1 to 1.2 inch prints at device pixels 126 to 145 across and 116 to 135 down."""
import json
import os
import re
import subprocess
import sys

OUT = sys.argv[1]
failures = []
passes = 0


def check(ok, what):
    global passes
    if ok:
        passes += 1
    else:
        failures.append(what)
        print("FAIL:", what)


def run(*args):
    p = subprocess.run(args, capture_output=True)
    return p.stdout if p.returncode == 0 else None


def pdf(name):
    return os.path.join(OUT, name)


def render(name):
    out = run("pdftoppm", "-r", "96", "-f", "1", "-l", "1", pdf(name))
    if out is None:
        return None
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
    width = int(header.group(1))
    pixels = out[header.end():]

    def px(x, y):
        i = 3 * (y * width + x)
        return tuple(pixels[i:i + 3])
    return px


def dark(px, x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(px(x, y)) < 200)


def near(c, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(c, want))


def fields(name):
    doc = json.loads(run("qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", pdf(name)) or b"{}")
    found = doc.get("acroform", {}).get("fields", [])
    objects = doc.get("qpdf", [{}, {}])[1]
    return {f["fullname"]: (f, objects.get("obj:" + f["object"], {}).get("value", {})) for f in found}


for name in ["checkboxes.pdf", "ticks.pdf", "picture.pdf"]:
    check(os.path.exists(pdf(name)) and "No syntax or stream encoding errors" in
          (run("qpdf", "--check", pdf(name)) or b"").decode(), "qpdf --check " + name)

# Check boxes: real fields, in their state, where the frames print.
boxes = fields("checkboxes.pdf")
check(sorted(boxes) == ["CheckMark0", "CheckMark1"], "field names: %s" % sorted(boxes))
if sorted(boxes) == ["CheckMark0", "CheckMark1"]:
    first, first_obj = boxes["CheckMark0"]
    second, second_obj = boxes["CheckMark1"]
    check(first["fieldtype"] == "/Btn" and first["value"] == "/Yes", "CheckMark0 is a checked box: %s" % first)
    check(second["fieldtype"] == "/Btn" and second["value"] == "/Off", "CheckMark1 is an unchecked box: %s" % second)
    rect = [round(v, 2) for v in first_obj.get("/Rect", [])]
    check(rect == [94.5, 690.75, 108.75, 705], "CheckMark0 lies on its printed frame: %s" % rect)
    rect = [round(v, 2) for v in second_obj.get("/Rect", [])]
    check(rect == [166.5, 690.75, 180.75, 705], "CheckMark1 rectangle: %s" % rect)
px = render("checkboxes.pdf")
check(px is not None, "checkboxes.pdf renders")
if px:
    # The field's own border covers most of the printed frame: the frame shows beside it.
    blue = sum(1 for y in range(114, 138) for x in range(124, 148) if near(px(x, y), (0, 0, 255)))
    check(blue > 10, "the printed frame lies under the field")
    check(dark(px, 90, 90, 124, 114) == 0, "nothing where the frame would lie without the offset")
    check(dark(px, 129, 119, 142, 132) > 10, "the checked box shows its tick")
    check(dark(px, 225, 119, 238, 132) == 0, "the unchecked box is empty")

# Without the option: no fields, the tick drawn into the page.
check(fields("ticks.pdf") == {}, "no form fields without the option")
px = render("ticks.pdf")
if px:
    check(dark(px, 126, 116, 145, 135) > 10, "the checked mark prints its tick")
    check(dark(px, 0, 0, 126, 116) == 0, "nothing else printed")
    check(dark(px, 222, 116, 241, 135) == 0, "the unchecked mark prints nothing")

# The picture: an image at its place, white letting the page through.
images = (run("pdfimages", "-list", pdf("picture.pdf")) or b"").decode().splitlines()[2:]
rows = [r.split() for r in images if r.split() and r.split()[2] == "image"]
check(len(rows) == 1 and rows[0][3] == "40" and rows[0][4] == "20", "one 40 x 20 image: %s" % rows)
px = render("picture.pdf")
if px:
    for label, (x, y), colour in [("white half keeps the red", (240, 330), (255, 0, 0)),
                                  ("black half", (300, 330), (0, 0, 0)),
                                  ("right of the picture", (330, 330), (255, 255, 255)),
                                  ("above the picture", (240, 300), (255, 255, 255))]:
        check(near(px(x, y), colour), "%s at (%d, %d): %s" % (label, x, y, px(x, y)))

print("%d passed, %d failed" % (passes, len(failures)))
sys.exit(1 if failures else 0)
