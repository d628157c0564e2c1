"""Checks the documents the COM test client wrote, with qpdf and poppler-utils."""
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


def run(*args, ok_codes=(0,)):
    p = subprocess.run(args, capture_output=True)
    if p.returncode not in ok_codes:
        return None
    return p.stdout


def text(*args):
    out = run(*args)
    return out.decode("utf-8", "replace") if out is not None else ""


def pdf(name):
    return os.path.join(OUT, name)


PASSWORDS = {"secure_rc4.pdf": "user", "secure_aes128.pdf": "user", "secure_aes256.pdf": "user",
             "same1.pdf": "user", "same2.pdf": "user"}

# Every document passes qpdf's check (with the password where it is encrypted).
for name in sorted(os.listdir(OUT)):
    if not name.endswith(".pdf") or name == "keep.pdf":
        continue
    args = ["qpdf", "--check"]
    if name in PASSWORDS:
        args.append("--password=" + PASSWORDS[name])
    out = text(*args, pdf(name))
    check("No syntax or stream encoding errors" in out, "qpdf --check " + name)
check(not os.path.exists(pdf("nopage.pdf")), "a document without a page leaves no file")
check(open(pdf("keep.pdf"), "rb").read() == b"KEEP", "a failed write keeps the old file")
check(open(pdf("same1.pdf"), "rb").read() == open(pdf("same2.pdf"), "rb").read(), "test mode is byte-stable")

# Document information, pages, sizes, form.
info = text("pdfinfo", "-f", "1", "-l", "2", pdf("basic.pdf"))
for expected in ["Title:           Quarterly report", "Subject:         Test subject", "Author:          Tester",
                 "Keywords:        Pressline 1.10", "Producer:        Pressline ikpdf", "Pages:           2",
                 "Form:            AcroForm", "Encrypted:       no"]:
    check(expected in info, "pdfinfo shows " + expected)
check(re.search(r"Page +1 size: +612 x 792 pts", info), "page 1 is 612 x 792 pt")
check(re.search(r"Page +2 size: +792 x 612 pts", info), "page 2 is 792 x 612 pt")

# Encryption: the method and permissions asked for; the user and owner passwords open it, a wrong one does not.
for name, algorithm, revision in [("secure_rc4.pdf", "RC4", "R = 2"), ("secure_aes128.pdf", "AES", "R = 4"),
                                  ("secure_aes256.pdf", "AES-256", "R = 6")]:
    info = text("pdfinfo", "-upw", "user", pdf(name))
    check("Encrypted:       yes (print:yes copy:no change:no addNotes:yes algorithm:%s)" % algorithm in info,
          "pdfinfo shows the encryption of " + name + ": " + info)
    check(revision in text("qpdf", "--show-encryption", "--password=owner", pdf(name)), name + " revision")
    check(run("qpdf", "--check", "--password=wrong", pdf(name), ok_codes=(0,)) is None, name + " refuses a wrong password")
    check(run("pdfinfo", pdf(name)) is None, name + " does not open without a password")
    check("Secret text" in text("pdftotext", "-upw", "user", pdf(name), "-"), "text of " + name)

# Images at their own pixel size and at the resolution the placement gives them.
images = text("pdfimages", "-list", pdf("basic.pdf")).splitlines()[2:]
rows = [r.split() for r in images]
page1 = [r for r in rows if r[0] == "1" and r[2] == "image"]
page2 = [r for r in rows if r[0] == "2" and r[2] == "image"]
check(any(r[3] == "200" and r[4] == "100" and r[12] == "192" and r[13] == "192" for r in page1),
      "the page image is 200 x 100 at 192 ppi: %s" % page1)
check(any(r[3] == "32" and r[4] == "32" for r in page1), "the copied bitmap is an image")
check(sorted((r[3], r[4]) for r in page2) ==
      sorted([("48", "32")] * 4 + [("40", "30"), ("30", "20"), ("30", "20"), ("64", "48")]),
      "every image of page 2 keeps its pixel size: %s" % page2)
check(any(r[2] == "smask" for r in rows if r[0] == "2"), "the PNG's alpha is a soft mask")
check(any(r[8] == "jpeg" and r[3] == "64" for r in page2), "the JPEG passes through as DCT")

# Rendering: what was drawn where it was drawn (the page device is 96 dpi under Wine: 1 unit = 1 pixel).
render = run("pdftoppm", "-r", "96", "-f", "1", "-l", "1", pdf("basic.pdf"))
assert render is not None
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", render)
width, height = int(header.group(1)), int(header.group(2))
pixels = render[header.end():]


def px(x, y):
    i = 3 * (y * width + x)
    return tuple(pixels[i:i + 3])


def near(c, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(c, want))


RED, BLUE, WHITE, BLACK, GREEN = (255, 0, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (0, 160, 0)
check(width == 816 and height == 1056, "page rendered at 816 x 1056")
for label, (x, y), colour in [("image, red half", (100, 140), RED), ("image, blue half", (190, 140), BLUE),
                              ("erased area", (176, 116), WHITE), ("SRCAND black over red", (110, 116), BLACK),
                              ("SRCAND white keeps red", (132, 116), RED), ("copied bitmap", (590, 110), GREEN),
                              ("clipped fill inside", (298, 394), BLUE), ("clipped fill outside", (280, 394), WHITE),
                              ("hollow rectangle inside", (330, 215), WHITE), ("filled triangle", (624, 300), BLUE)]:
    check(near(px(x, y), colour), "%s at (%d, %d) is %s, got %s" % (label, x, y, colour, px(x, y)))


def dark(x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(px(x, y)) < 300)


check(dark(99, 675, 113, 689) > 10, "the checked box shows its tick")
check(dark(195, 675, 209, 689) == 0, "the unchecked box is empty")

# Text stays text, at its place.
bbox = text("pdftotext", "-bbox", pdf("basic.pdf"), "-")
words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', bbox)
hello = [w for w in words if w[4] == "Hello"]
check(len(hello) == 1 and abs(float(hello[0][0]) - 72) < 2 and abs(float(hello[0][1]) - 216) < 4,
      "'Hello' at (72, 216) pt: %s" % hello)
for word in ["PDF", "world", "Styled", "Rotated", "Second"]:
    check(any(w[4] == word for w in words), "pdftotext finds " + word)

# Form fields: names (sanitised, duplicates renamed), types, values, rectangles.
doc = json.loads(text("qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", pdf("basic.pdf")))
fields = doc["acroform"]["fields"]
objects = doc["qpdf"][1]
by_name = {f["fullname"]: f for f in fields}
check(sorted(by_name) == ["CheckMark0", "CheckMark0_2", "CheckMark1", "Text3", "a_b"], "field names: %s" % sorted(by_name))
if len(by_name) == 5:
    check(by_name["CheckMark0"]["fieldtype"] == "/Btn" and by_name["CheckMark0"]["value"] == "/Yes", "CheckMark0 checked")
    check(by_name["CheckMark1"]["value"] == "/Off", "CheckMark1 unchecked")
    check(by_name["Text3"]["fieldtype"] == "/Tx" and by_name["Text3"]["value"] == "u:Gr\u00fc\u00dfe 100\u20ac",
          "Text3 value: %s" % by_name["Text3"]["value"])
    check(by_name["a_b"]["value"] == "u:line one\r\nline two" and by_name["a_b"]["fieldflags"] & 4096,
          "multi-line field: %s" % by_name["a_b"])
    rect = objects["obj:" + by_name["Text3"]["object"]]["value"]["/Rect"]
    check([round(v, 1) for v in rect] == [72, 193.5, 360, 216], "Text3 rectangle: %s" % rect)

# Fonts: by embedding option and outline kind, each font as pdffonts lists it, the text as
# pdftotext extracts it (page and field), and glyphs drawn where that text lies.
def fonts(name):
    lines = text("pdffonts", pdf(name)).splitlines()
    if len(lines) < 2:
        return []
    cols = [(m.start(), m.end()) for m in re.finditer(r"-+", lines[1])]
    return [[line[a:b if i + 1 < len(cols) else None].strip() for i, (a, b) in enumerate(cols)] for line in lines[2:]]


def drawn(name, words):
    """Dark pixels inside the boxes pdftotext gives for `words` (page 1 at 96 dpi)."""
    out = run("pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-gray", pdf(name))
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", out or b"")
    if not m:
        return 0
    w, data = int(m.group(1)), out[m.end():]
    bbox = text("pdftotext", "-bbox", pdf(name), "-")
    boxes = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', bbox)
    dark = 0
    for x0, y0, x1, y1, word in boxes:
        if word in words:
            for y in range(int(float(y0) * 96 / 72), int(float(y1) * 96 / 72)):
                dark += sum(1 for x in range(int(float(x0) * 96 / 72), int(float(x1) * 96 / 72)) if data[y * w + x] < 128)
    return dark


# file, the words of the text, and the fonts pdffonts must list as (name part, type, embedded, encoding part)
FONT_CASES = [
    ("font_none.pdf", ["Caf\u00e9", "\u20ac5", "\u03a9mega"],
     [("LiberationSans", "TrueType", "no", "WinAnsi"), ("+LiberationSans", "CID TrueType", "yes", "Identity-H")]),
    ("font_cjk_subset.pdf", ["\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8", "Kana"],
     [("+NotoSansCJKjp-Regular", "CID Type 0C", "yes", "Identity-H")]),
    ("font_cjk_none.pdf", ["Mixed", "\u65e5\u672c\u8a9e", "text"],
     [("NotoSansCJKjp-Regular", "Type 1", "no", "WinAnsi"), ("+NotoSansCJKjp-Regular", "CID Type 0C", "yes", "Identity-H")]),
    ("font_otf_subset.pdf", ["Nimbus", "\u00c5ngstr\u00f6m"],
     [("+NimbusSans-Regular", "CID Type 0C (OT)", "yes", "Identity-H")]),
    ("font_otf_whole.pdf", ["Whole", "Nimbus"], [("NimbusSans-Regular", "CID Type 0C (OT)", "yes", "Identity-H")]),
]
for name, words, expected in FONT_CASES:
    listed = fonts(name)
    for part, kind, emb, encoding in expected:
        check(any(part in f[0] and f[1] == kind and f[3] == emb and encoding in f[2] for f in listed),
              "%s lists %s (%s, embedded %s, %s): %s" % (name, part, kind, emb, encoding, listed))
    check(not any(f[3] == "no" and f[2].startswith("Identity") for f in listed),
          "%s has no CID font without its font file: %s" % (name, listed))
    extracted = text("pdftotext", "-layout", pdf(name), "-").split()
    check(extracted.count(words[0]) == 2 and all(w in extracted for w in words),
          "%s: the page and the field give %s, got %s" % (name, words, extracted))
    dark = drawn(name, words)
    check(dark > 60 * len(words), "%s: glyphs drawn for %s (%d dark pixels)" % (name, words, dark))

print("%d passed, %d failed" % (passes, len(failures)))
sys.exit(1 if failures else 0)
