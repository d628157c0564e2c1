"""Checks the documents SavePdfTest wrote through CLeafmarkDoc::SaveAsPDF, one per row of its
option table, with qpdf and poppler-utils. Every document is US Letter (the test's printer at
300 dots per inch); page 1 holds a 2 x 1 inch blue image erased in its top-left 0.2 inch, the
text box "Saved text box", the text field Text1 at (1, 2.5) inch holding "Field value" and a
check mark; further pages hold an orange image only."""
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
    return p.stdout.decode("latin-1") if p.returncode == 0 else None


def pdf(name):
    return os.path.join(OUT, name + ".pdf")


def objects(name, password=None):
    args = ["qpdf", "--json", "--json-key=qpdf"]
    if password is not None:
        args.append("--password=" + password)
    doc = json.loads(run(*args, pdf(name)) or "{}")
    found = {}
    for key, value in doc.get("qpdf", [{}, {}])[1].items():
        if key.startswith("obj:"):
            v = value.get("value")
            if v is None and "stream" in value:
                v = dict(value["stream"]["dict"], __stream__=True)
            found[key] = v
    return found


def dicts(objs, type_name=None, subtype=None):
    for v in objs.values():
        if isinstance(v, dict):
            if type_name and v.get("/Type") != type_name:
                continue
            if subtype and v.get("/Subtype") != subtype:
                continue
            yield v


def catalog(objs):
    return next(dicts(objs, "/Catalog"), {})


def info(name, password=None):
    args = ["pdfinfo"] + (["-upw", password] if password else []) + [pdf(name)]
    out = run(*args) or ""
    return dict(re.findall(r"^([^:]+):\s*(.*)$", out, re.M))


def encryption(name, password=None):
    args = ["qpdf", "--show-encryption"] + (["--password=" + password] if password else []) + [pdf(name)]
    return run(*args) or ""


def images(objs):
    return list(dicts(objs, None, "/Image"))


def fonts_files(objs):
    return [v for v in dicts(objs, "/FontDescriptor") if "/FontFile2" in v]


def content_filters(objs):
    pages = list(dicts(objs, "/Page"))
    result = []
    for page in pages:
        ref = page.get("/Contents")
        refs = ref if isinstance(ref, list) else [ref]
        for r in refs:
            stream = objs.get("obj:" + r)
            result.append(stream.get("/Filter") if isinstance(stream, dict) else None)
    return result


def fields(name, password=None):
    args = ["qpdf", "--json", "--json-key=acroform"]
    if password is not None:
        args.append("--password=" + password)
    doc = json.loads(run(*args, pdf(name)) or "{}")
    return {f["fullname"]: f for f in doc.get("acroform", {}).get("fields", [])}


def field_da(objs, name):
    for v in objs.values():
        if isinstance(v, dict) and v.get("/T") in ("u:" + name, name) and "/DA" in v:
            return v["/DA"]
    return ""


def text(name, password=None):
    args = ["pdftotext"] + (["-upw", password] if password else []) + [pdf(name), "-"]
    return run(*args) or ""


def render_pixel(name, x, y, page=1):
    out = subprocess.run(["pdftoppm", "-r", "96", "-f", str(page), "-l", str(page), pdf(name)],
                         capture_output=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
    if not header:
        return None
    width = int(header.group(1))
    i = header.end() + 3 * (y * width + x)
    return tuple(out[i:i + 3])


def near(c, want, tolerance=40):
    return c is not None and all(abs(a - b) <= tolerance for a, b in zip(c, want))


# --- every document is sound ------------------------------------------------------------------
PASSWORDS = {"rc4_compatibility": "open", "aes128": "open", "aes256": "open"}
names = sorted(f[:-4] for f in os.listdir(OUT) if f.endswith(".pdf"))
check(len(names) >= 25, "the test program wrote its documents (%d)" % len(names))
for name in names:
    pw = PASSWORDS.get(name)
    args = ["qpdf", "--check"] + (["--password=" + pw] if pw else []) + [pdf(name)]
    check(subprocess.run(args, capture_output=True).returncode == 0, name + ": qpdf --check passes")

# --- the defaults -----------------------------------------------------------------------------
d = objects("defaults")
i = info("defaults")
check(i.get("Pages") == "1", "defaults: one page")
check(i.get("Page size", "").startswith("612 x 792"), "defaults: US Letter, got " + i.get("Page size", ""))
check(i.get("Title") == "Untitled" and i.get("Keywords") == "Pressline 1.10",
      "defaults: the document's information texts, the fourth as keywords: %r" % i)
check([v.get("/Filter") for v in images(d)] == ["/FlateDecode"], "defaults: the page image compressed")
check(all(f == "/FlateDecode" for f in content_filters(d)), "defaults: page content compressed")
check(fonts_files(d) and all("+" in v.get("/FontName", "") for v in fonts_files(d)),
      "defaults: subset fonts embedded")
check("Saved text box" in text("defaults"), "defaults: the text box's text")
f = fields("defaults")
check("Text1" in f and f["Text1"].get("value") == "u:Field value", "defaults: the text field and its value")
r = [round(v) for v in d.get("obj:" + f.get("Text1", {}).get("object", ""), {}).get("/Rect", [0, 0, 0, 0])]
check(r[0] == 72 and r[3] == 612, "defaults: the field at 1 inch from the left, 2.5 from the top: %r" % r)
check(near(render_pixel("defaults", 100, 60), (0, 128, 255)), "defaults: the page image drawn")
check(near(render_pixel("defaults", 8, 8), (255, 255, 255), 5), "defaults: the erased corner white")
check("/PageLayout" not in catalog(d) or catalog(d)["/PageLayout"] == "/SinglePage", "defaults: no page layout")
check("not encrypted" in encryption("defaults"), "defaults: not encrypted")
check(all(v.get("/Interpolate") in (None, False) for v in images(d)), "defaults: no image smoothing")
check(all("/Rotate" not in p or p["/Rotate"] == 0 for p in dicts(d, "/Page")), "defaults: pages upright")
ap = [v for v in d.values() if isinstance(v, dict) and v.get("/FT") == "/Tx"]
check(ap and all("/AP" in v for v in ap), "defaults: fields carry their appearance")

# --- each option ------------------------------------------------------------------------------
check([v.get("/Filter") for v in images(objects("images_uncompressed"))] == [None], "image compression 0: raw")
size = {n: os.path.getsize(pdf(n)) for n in names}
check(size["level_9"] <= size["level_1"], "level 9 no larger than level 1")
# The component's worker threads may finish images in another order, so the objects of two saves
# need not come in the same order: the streams as written (compressed) are compared as a set.
def written_streams(name):
    with open(pdf(name), "rb") as f:
        return sorted(re.findall(rb"stream\r?\n(.*?)\r?\nendstream", f.read(), re.S))
check(written_streams("level_damaged") == written_streams("defaults"),
      "a damaged compression level saves as the default level")
check(written_streams("level_1") != written_streams("defaults"), "level 1 compresses otherwise than the default")
check(all(f is None for f in content_filters(objects("content_uncompressed"))), "content compression off")
check(not fonts_files(objects("fonts_none")), "font embedding 0: no font file")
whole = fonts_files(objects("fonts_whole"))
check(whole and all("+" not in v.get("/FontName", "") for v in whole), "font embedding 2: whole fonts")
check(size["fonts_whole"] > size["defaults"], "whole fonts are larger than subsets")
check(catalog(objects("layout_two_left")).get("/PageLayout") == "/TwoColumnLeft", "page layout 3")
check(catalog(objects("layout_clamped")).get("/PageLayout") == "/TwoColumnRight", "page layout 9 clamped")
check(catalog(objects("mode_full_screen")).get("/PageMode") == "/FullScreen", "page mode 2")
check(catalog(objects("mode_clamped")).get("/PageMode") == "/FullScreen", "page mode 7 clamped")
vp = catalog(objects("viewer_all")).get("/ViewerPreferences", {})
if isinstance(vp, str):
    vp = objects("viewer_all").get("obj:" + vp, {})
check(all(vp.get(k) is True for k in ("/HideToolbar", "/HideMenubar", "/HideWindowUI", "/FitWindow",
                                      "/CenterWindow")), "every viewer preference: %r" % vp)
vp = catalog(objects("viewer_toolbar_only")).get("/ViewerPreferences", {})
if isinstance(vp, str):
    vp = objects("viewer_toolbar_only").get("obj:" + vp, {})
check(vp.get("/HideToolbar") is True and all(vp.get(k) in (None, False) for k in ("/HideMenubar", "/FitWindow")),
      "one viewer preference alone: %r" % vp)
i = info("info_texts")
check((i.get("Title"), i.get("Subject"), i.get("Author"), i.get("Keywords")) ==
      ("The title", "The subject", "The author", "alpha, beta"), "information texts: %r" % i)

e = encryption("rc4_compatibility", "open")
check("R = 2" in e or "R = 3" in e, "compatibility 0: RC4: " + e)
e = encryption("aes128", "open")
check("R = 4" in e and "AESv2" in e, "encryption choice 1: AES-128: " + e)
e = encryption("aes256", "open")
check("R = 6" in e and "AESv3" in e, "encryption choice 2: AES-256: " + e)
check("Saved text box" in text("aes256", "open"), "AES-256: the text decrypts")
# Every string of an encrypted file is encrypted, the fonts' system information among them: read
# back decrypted, it says what was written.
for name in ("rc4_compatibility", "aes128", "aes256"):
    plain = subprocess.run(["qpdf", "--password=open", "--decrypt", "--qdf", "--object-streams=disable", pdf(name),
                            "-"], capture_output=True).stdout
    check(b"/Registry (Adobe)" in plain and b"/Ordering (Identity)" in plain,
          name + ": the fonts' /CIDSystemInfo strings decrypt to what was written")
check(subprocess.run(["qpdf", "--check", pdf("aes128")], capture_output=True).returncode != 0,
      "the first password is asked for")
e = encryption("empty_passwords")
check("not encrypted" not in e and e, "empty passwords: encrypted, opening without a password")
e = encryption("permissions_print_only")
check(re.search(r"print (low|high) resolution: allowed", e) and "modify anything: not allowed" in e and
      "extract for any purpose: not allowed" in e, "permissions: printing only: " + e)
check("not encrypted" in encryption("security_off_keeps_passwords_out"), "security off: no encryption")

for name in ("field_font_1000", "field_font_above_limit"):
    da = field_da(objects(name), "Text1")
    check(re.search(r"\b1000 Tf", da), name + ": the field's font size 1000: " + da)

# --- pages from an index ----------------------------------------------------------------------
check(info("pages_all").get("Pages") == "4", "all pages")
check(info("pages_from_second").get("Pages") == "3", "pages from the second")
check(info("pages_third_only").get("Pages") == "1", "the third page only")
check(near(render_pixel("pages_third_only", 100, 60), (255, 128, 0)), "the third page's image")
check(not fields("pages_third_only"), "the first page's fields are not on the third")

print("%d checks passed, %d failed" % (passes, len(failures)))
sys.exit(1 if failures else 0)
