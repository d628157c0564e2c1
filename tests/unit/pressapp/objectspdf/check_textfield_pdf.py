#!/usr/bin/env python3
"""Checks the text fields written by the pressapp test program: kind, value, multi-line flag,
font size and rectangle with qpdf, the value's place on the page with pdftotext."""
import json
import math
import re
import subprocess
import sys

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def text(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


path = sys.argv[1]
RES = 96  # the component's resolution under Wine
PAGE_H = 11 * 72


def dots(units):
    return math.floor(units * 1e-5 * RES + 0.5)


def rect_pt(left, top, right, bottom, moved=(0, 0)):
    """A frame in document units as the PDF rectangle in points (origin at the page's bottom),
    moved by `moved` device dots."""
    to_pt = lambda d: d * 72.0 / RES
    dx, dy = moved
    return [to_pt(dots(left) + dx), PAGE_H - to_pt(dots(bottom) + dy), to_pt(dots(right) + dx),
            PAGE_H - to_pt(dots(top) + dy)]


doc = json.loads(text("qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", path))
fields = {f["fullname"]: f for f in doc["acroform"]["fields"]}
objects = doc["qpdf"][1]
check(sorted(fields) == ["Text0", "Text1", "Text2", "Text3"], "field names: %s" % sorted(fields))

expect = {
    "Text0": ("Hello field", False, None),
    "Text1": ("two\r\nlines", True, rect_pt(100000, 200000, 300000, 260000)),
    # At 1:2 on the screen the left edge still comes from 1.01 inch, not from the zoomed pixels.
    "Text2": ("Zoomed", False, rect_pt(101000, 300000, 251000, 315000)),
    # Through the page's context moved to (30, 20) the field moves as the page's drawing does.
    "Text3": ("Moved", False, rect_pt(100000, 400000, 300000, 415000, moved=(30, 20))),
}
for name, (value, multi, rect) in expect.items():
    f = fields.get(name)
    if not f:
        continue
    check(f["fieldtype"] == "/Tx", name + " is a text field")
    got = f["value"][2:] if str(f["value"]).startswith("u:") else f["value"]
    check(got == value, "%s value %r" % (name, got))
    check(bool(f["fieldflags"] & 4096) == multi, "%s multi-line %s" % (name, multi))
    obj = objects["obj:" + f["object"]]["value"]
    check(" 12 Tf" in obj.get("/DA", ""), "%s font size 12: %s" % (name, obj.get("/DA")))
    r = obj["/Rect"]
    if rect:
        check(all(abs(a - b) < 0.01 for a, b in zip(r, rect)), "%s rectangle %s, expected %s" % (name, r, rect))
    else:
        # One line high, three wide, its top-left corner at 1 inch, 1 inch.
        check(abs(r[0] - 72) < 0.01 and abs(r[3] - (PAGE_H - 72)) < 0.01, "%s at (1in, 1in): %s" % (name, r))
        check(abs((r[2] - r[0]) - 3 * (r[3] - r[1])) < 1.5, "%s three line heights wide: %s" % (name, r))

# The value is drawn inside its field.
bbox = text("pdftotext", "-bbox", path, "-")
words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', bbox)
for word, name in (("Hello", "Text0"), ("Zoomed", "Text2"), ("lines", "Text1"), ("Moved", "Text3")):
    f = fields.get(name)
    found = [w for w in words if w[4] == word]
    if not f or not found:
        check(False, "pdftotext finds %s" % word)
        continue
    r = objects["obj:" + f["object"]]["value"]["/Rect"]
    x0, y0, x1, y1 = (float(v) for v in found[0][:4])
    # pdftotext measures from the top of the page; a line may be taller than a short field,
    # so its middle is what must lie inside.
    middle = (y0 + y1) / 2
    inside = r[0] - 1 <= x0 and x1 <= r[2] + 1 and PAGE_H - r[3] <= middle <= PAGE_H - r[1]
    check(inside, "%s drawn inside %s: %s" % (word, name, found[0][:4]))

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
