#include "EmfTranslator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace ikpdf {
namespace {

// Record types of the enhanced metafile format.
enum : uint32_t {
  kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
  kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11,
  kSetViewportOrg = 12, kEof = 14, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19,
  kSetTextAlign = 22, kSetTextColor = 24, kSetBkColor = 25, kOffsetClipRgn = 26, kMoveTo = 27,
  kExcludeClipRect = 29, kIntersectClipRect = 30, kSaveDc = 33, kRestoreDc = 34, kSetWorldTransform = 35,
  kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39, kDeleteObject = 40,
  kEllipse = 42, kRectangle = 43, kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47, kLineTo = 54,
  kArcTo = 55, kSetArcDirection = 57, kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62,
  kStrokeAndFillPath = 63, kStrokePath = 64, kAbortPath = 68, kGdiComment = 70, kFillRgn = 71,
  kPaintRgn = 74, kExtSelectClipRgn = 75, kBitBlt = 76, kStretchBlt = 77, kSetDiBitsToDevice = 80,
  kStretchDiBits = 81, kExtCreateFont = 82, kExtTextOutA = 83, kExtTextOutW = 84, kPolyBezier16 = 85,
  kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89, kPolyPolyline16 = 90,
  kPolyPolygon16 = 91, kCreateMonoBrush = 93, kCreateDibPatternBrush = 94, kExtCreatePen = 95
};

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086, kPatCopy = 0x00F00021,
                   kBlackness = 0x00000042, kWhiteness = 0x00FF0062;

struct Pen {
  int style = 0;  // PS_SOLID
  double width = 0;
  bool cosmetic = true;
  uint32_t color = 0;
  int endCap = 0, join = 0;
};
struct Brush {
  bool hollow = false;
  uint32_t color = 0xFFFFFF;
};
struct Font {
  FontRequest request;
  int height = 0, width = 0, escapement = 0;
  bool underline = false, strikeOut = false;
};
struct GdiObject {
  enum Kind { None, PenKind, BrushKind, FontKind } kind = None;
  Pen pen;
  Brush brush;
  Font font;
};

struct Xf {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  Xf Then(const Xf& b) const {  // apply *this, then b
    return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22, m21 * b.m11 + m22 * b.m21,
            m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
  }
};

struct DcState {
  Xf world;
  int mapMode = 1;
  double winOrgX = 0, winOrgY = 0, vpOrgX = 0, vpOrgY = 0;
  double winExtX = 1, winExtY = 1, vpExtX = 1, vpExtY = 1;
  Pen pen{0, 0, true, 0};
  Brush brush{false, 0xFFFFFF};
  Font font;
  uint32_t textColor = 0, bkColor = 0xFFFFFF;
  int bkMode = 2, textAlign = 0, polyFill = 1;
  double curX = 0, curY = 0;
  std::optional<Region> clip;
  bool clockwiseArcs = false;
};

struct Pt {
  double x, y;
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Has(size_t at, size_t bytes) const { return at <= n_ && bytes <= n_ - at; }
  uint32_t U32(size_t at) const {
    if (!Has(at, 4)) throw PdfError("short record");
    return p_[at] | (p_[at + 1] << 8) | (p_[at + 2] << 16) | (static_cast<uint32_t>(p_[at + 3]) << 24);
  }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  int16_t I16(size_t at) const {
    if (!Has(at, 2)) throw PdfError("short record");
    return static_cast<int16_t>(p_[at] | (p_[at + 1] << 8));
  }
  float F32(size_t at) const {
    uint32_t v = U32(at);
    float f;
    std::memcpy(&f, &v, 4);
    return std::isfinite(f) ? f : 0.0f;
  }
  const uint8_t* At(size_t at) const { return p_ + at; }
  size_t Size() const { return n_; }

 private:
  const uint8_t* p_;
  size_t n_;
};

std::string Rgb(uint32_t c) {
  return Num((c & 0xFF) / 255.0) + " " + Num(((c >> 8) & 0xFF) / 255.0) + " " + Num(((c >> 16) & 0xFF) / 255.0);
}

class Translator {
 public:
  Translator(EmfHost& host, const EmfTranslateOptions& opt, ContentBuilder& out) : host_(host), opt_(opt), out_(out) {}

  void Run(const uint8_t* data, size_t size) {
    if (size < 88) throw PdfError("The page drawing is not a readable metafile.");
    Reader head(data, size);
    if (head.U32(0) != kHeader || head.U32(40) != 0x464D4520) throw PdfError("The page drawing is not a readable metafile.");
    out_ << "q\n";
    size_t at = 0;
    while (at + 8 <= size) {
      uint32_t type = head.U32(at), len = head.U32(at + 4);
      if (len < 8 || len % 4 || len > size - at) break;
      try {
        Record(type, Reader(data + at, len));
      } catch (const PdfError&) {
        // A record shorter than its kind needs is left out; the rest of the page still draws.
      }
      if (type == kEof) break;
      at += len;
    }
    out_ << "Q\n";
  }

 private:
  // ---- coordinates ----
  Xf PageXf() const {
    double sx = 1, sy = 1;
    const double res = opt_.resolution;
    switch (s_.mapMode) {
      case 2: sx = res / 254; sy = -sx; break;     // MM_LOMETRIC
      case 3: sx = res / 2540; sy = -sx; break;    // MM_HIMETRIC
      case 4: sx = res / 100; sy = -sx; break;     // MM_LOENGLISH
      case 5: sx = res / 1000; sy = -sx; break;    // MM_HIENGLISH
      case 6: sx = res / 1440; sy = -sx; break;    // MM_TWIPS
      case 7:                                      // MM_ISOTROPIC
      case 8:                                      // MM_ANISOTROPIC
        sx = s_.winExtX ? s_.vpExtX / s_.winExtX : 1;
        sy = s_.winExtY ? s_.vpExtY / s_.winExtY : 1;
        if (s_.mapMode == 7) {
          double m = std::min(std::fabs(sx), std::fabs(sy));
          sx = sx < 0 ? -m : m;
          sy = sy < 0 ? -m : m;
        }
        break;
      default: break;
    }
    Xf p;
    p.m11 = sx;
    p.m22 = sy;
    p.dx = s_.vpOrgX - s_.winOrgX * sx;
    p.dy = s_.vpOrgY - s_.winOrgY * sy;
    return s_.world.Then(p);
  }
  Pt Dev(double x, double y) const {
    Xf t = PageXf();
    return {x * t.m11 + y * t.m21 + t.dx, x * t.m12 + y * t.m22 + t.dy};
  }
  double ScaleX() const { Xf t = PageXf(); return std::hypot(t.m11, t.m12); }
  double ScaleY() const { Xf t = PageXf(); return std::hypot(t.m21, t.m22); }
  IRect DevRect(int l, int t, int r, int b) const {
    Pt a = Dev(l, t), c = Dev(r, b);
    // Damaged records can place a rectangle anywhere: clamped, its width and height stay integers.
    auto px = [](double v) { return static_cast<int>(std::lround(std::min(268435456.0, std::max(-268435456.0, v)))); };
    return {px(std::min(a.x, c.x)), px(std::min(a.y, c.y)), px(std::max(a.x, c.x)), px(std::max(a.y, c.y))};
  }

  // ---- clipping: every drawing happens inside a q ... Q group carrying the current clip ----
  void SyncClip() {
    if (emittedClip_ == s_.clip) return;
    out_ << "Q q\n";
    if (s_.clip) {
      if (s_.clip->Empty()) {
        out_ << "0 0 0 0 re W n\n";
      } else {
        for (const IRect& r : s_.clip->Rects())
          out_ << Num(r.left) << " " << Num(r.top) << " " << Num(r.right - r.left) << " " << Num(r.bottom - r.top)
               << " re\n";
        out_ << "W n\n";
      }
    }
    emittedClip_ = s_.clip;
  }
  void SetClip(const Region& r, int mode) {  // RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5
    Region cur = s_.clip ? *s_.clip : Region(IRect{-1000000, -1000000, 1000000, 1000000});
    switch (mode) {
      case 1: s_.clip = cur.Intersect(r); break;
      case 2: if (s_.clip) s_.clip = cur.Union(r); break;
      case 3: s_.clip = cur.Xor(r); break;
      case 4: s_.clip = cur.Subtract(r); break;
      default: s_.clip = r; break;
    }
  }

  // ---- paths ----
  void PathPoint(const Pt& p, const char* op) { path_ += Num(p.x) + " " + Num(p.y) + " " + op + "\n"; }
  void MoveLogical(double x, double y) { PathPoint(Dev(x, y), "m"); }
  void LineLogical(double x, double y) { PathPoint(Dev(x, y), "l"); }
  void CurveLogical(const double* p) {
    Pt a = Dev(p[0], p[1]), b = Dev(p[2], p[3]), c = Dev(p[4], p[5]);
    path_ += Num(a.x) + " " + Num(a.y) + " " + Num(b.x) + " " + Num(b.y) + " " + Num(c.x) + " " + Num(c.y) + " c\n";
  }
  void EllipsePath(double l, double t, double r, double b) {
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2, k = 0.5522847498;
    MoveLogical(cx + rx, cy);
    double q1[6] = {cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry};
    double q2[6] = {cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy};
    double q3[6] = {cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry};
    double q4[6] = {cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy};
    CurveLogical(q1);
    CurveLogical(q2);
    CurveLogical(q3);
    CurveLogical(q4);
    path_ += "h\n";
  }
  // Arc of the ellipse in (l, t, r, b) from the radial through (x1, y1) to the one through (x2, y2).
  void ArcPoints(double l, double t, double r, double b, double x1, double y1, double x2, double y2, bool moveFirst) {
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
    if (rx <= 0 || ry <= 0) return;
    double a1 = std::atan2((y1 - cy) / ry, (x1 - cx) / rx), a2 = std::atan2((y2 - cy) / ry, (x2 - cx) / rx);
    // Logical y grows downward: counter-clockwise on the page means decreasing angle here.
    double sweep = s_.clockwiseArcs ? a2 - a1 : a1 - a2;
    while (sweep <= 0) sweep += 2 * kPi;
    int steps = std::max(4, static_cast<int>(sweep / (kPi / 32)));
    for (int i = 0; i <= steps; ++i) {
      double a = s_.clockwiseArcs ? a1 + sweep * i / steps : a1 - sweep * i / steps;
      double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
      if (i == 0 && moveFirst) MoveLogical(x, y);
      else LineLogical(x, y);
      if (i == steps) { s_.curX = x; s_.curY = y; }
    }
  }
  std::string StrokeSetup() const {
    const Pen& p = s_.pen;
    double w = p.cosmetic ? 1 : std::max(p.width * (ScaleX() + ScaleY()) / 2, 1.0);
    std::string s = Rgb(p.color) + " RG " + Num(w) + " w ";
    int style = p.style & 0xF;
    if (style >= 1 && style <= 4) {
      double u = std::max(w, 1.0);
      static const double dash[4][6] = {{6, 2, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {3, 1, 1, 1, 0, 0}, {3, 1, 1, 1, 1, 1}};
      static const int n[4] = {2, 2, 4, 6};
      s += "[";
      for (int i = 0; i < n[style - 1]; ++i) s += Num(dash[style - 1][i] * u * (style == 2 ? 1 : 1.5)) + " ";
      s += "] 0 d ";
    }
    if (p.cosmetic) {
      s += "0 J 0 j ";
    } else {
      int cap = p.endCap == 0 ? 1 : p.endCap == 1 ? 2 : 0;  // round, square, flat
      int join = p.join == 0 ? 1 : p.join == 1 ? 2 : 0;     // round, bevel, miter
      s += std::to_string(cap) + " J " + std::to_string(join) + " j ";
    }
    return s;
  }
  bool HasStroke() const { return (s_.pen.style & 0xF) != 5; }
  bool HasFill() const { return !s_.brush.hollow; }
  void Paint(bool fill, bool stroke, bool closeForStroke = false) {
    if (path_.empty()) return;
    if (inPath_) {
      if (closeForStroke) path_ += "h\n";
      pathBuffer_ += path_;
      path_.clear();
      return;
    }
    fill = fill && HasFill();
    stroke = stroke && HasStroke();
    if (fill || stroke) {
      SyncClip();
      out_ << "q ";
      if (fill) out_ << Rgb(s_.brush.color) << " rg ";
      if (stroke) out_ << StrokeSetup();
      out_ << "\n" << path_;
      bool eo = s_.polyFill == 1;
      if (fill && stroke) out_ << (eo ? "B*" : "B");
      else if (fill) out_ << (eo ? "f*" : "f");
      else out_ << (closeForStroke ? "s" : "S");
      out_ << " Q\n";
    }
    path_.clear();
  }
  void FillRectDevice(const IRect& r, uint32_t color) {
    SyncClip();
    out_ << "q " << Rgb(color) << " rg " << Num(r.left) << " " << Num(r.top) << " " << Num(r.right - r.left) << " "
         << Num(r.bottom - r.top) << " re f Q\n";
  }

  template <typename GetPoint>
  void Poly(uint32_t type, size_t count, GetPoint get) {
    bool closed = type == kPolygon || type == kPolygon16;
    bool bezier = type == kPolyBezier || type == kPolyBezier16 || type == kPolyBezierTo || type == kPolyBezierTo16;
    bool to = type == kPolyBezierTo || type == kPolyBezierTo16 || type == kPolylineTo || type == kPolylineTo16;
    if (count == 0) return;
    size_t i = 0;
    if (to) {
      if (!inPath_ || pathBuffer_.empty()) MoveLogical(s_.curX, s_.curY);
    } else {
      Pt p = get(0);
      MoveLogical(p.x, p.y);
      i = 1;
    }
    if (bezier) {
      for (; i + 2 < count; i += 3) {
        Pt a = get(i), b = get(i + 1), c = get(i + 2);
        double q[6] = {a.x, a.y, b.x, b.y, c.x, c.y};
        CurveLogical(q);
      }
    } else {
      for (; i < count; ++i) {
        Pt p = get(i);
        LineLogical(p.x, p.y);
      }
    }
    Pt last = get(count - 1);
    if (to) {
      s_.curX = last.x;
      s_.curY = last.y;
    }
    if (inPath_) {
      pathBuffer_ += path_;
      path_.clear();
      return;
    }
    if (closed) {
      path_ += "h\n";
      Paint(true, true);
    } else {
      Paint(false, true);
    }
  }

  template <typename GetPoint>
  void PolyPoly(bool polygon, const Reader& r, size_t countsAt, size_t nPolys, size_t pointsAt, GetPoint get) {
    size_t base = 0;
    for (size_t k = 0; k < nPolys; ++k) {
      size_t n = r.U32(countsAt + 4 * k);
      if (n == 0) continue;
      Pt p = get(pointsAt, base);
      MoveLogical(p.x, p.y);
      for (size_t i = 1; i < n; ++i) {
        Pt q = get(pointsAt, base + i);
        LineLogical(q.x, q.y);
      }
      if (polygon) path_ += "h\n";
      base += n;
    }
    Paint(polygon, true);
  }

  Region ReadRegion(const Reader& r, size_t at, size_t size) {
    if (size < 32) return Region();
    uint32_t count = r.U32(at + 8);
    std::vector<IRect> rects;
    for (uint32_t i = 0; i < count && 32 + 16ull * (i + 1) <= size; ++i) {
      size_t p = at + 32 + 16 * i;
      rects.push_back({r.I32(p), r.I32(p + 4), r.I32(p + 8), r.I32(p + 12)});
    }
    return Region::FromRects(rects);
  }

  // ---- objects ----
  // (Boxes of the drawing records are inclusive: right and bottom are the last pixel, hence the +1 below.)
  void Select(uint32_t index) {
    if (index & 0x80000000u) {
      switch (index & 0x7FFFFFFF) {
        case 0: s_.brush = {false, 0xFFFFFF}; break;
        case 1: s_.brush = {false, 0xC0C0C0}; break;
        case 2: s_.brush = {false, 0x808080}; break;
        case 3: s_.brush = {false, 0x404040}; break;
        case 4: s_.brush = {false, 0}; break;
        case 5: s_.brush = {true, 0}; break;
        case 6: s_.pen = Pen{0, 0, true, 0xFFFFFF}; break;
        case 7: s_.pen = Pen{0, 0, true, 0}; break;
        case 8: s_.pen = Pen{5, 0, true, 0}; break;
        case 10: case 11: case 16:
          s_.font = Font{};
          s_.font.request.face = u"Courier New";
          s_.font.height = -13;
          break;
        case 12: case 13: case 14: case 17:
          s_.font = Font{};
          s_.font.request.face = u"Arial";
          s_.font.height = -13;
          break;
        default: break;
      }
      return;
    }
    auto it = objects_.find(index);
    if (it == objects_.end()) return;
    switch (it->second.kind) {
      case GdiObject::PenKind: s_.pen = it->second.pen; break;
      case GdiObject::BrushKind: s_.brush = it->second.brush; break;
      case GdiObject::FontKind: s_.font = it->second.font; break;
      default: break;
    }
  }

  // ---- text ----
  void Text(const Reader& r, bool wide) {
    // EMREXTTEXTOUT: bounds(8..24) graphicsMode(24) exScale(28) eyScale(32) EMRTEXT(36..)
    int32_t refX = r.I32(36), refY = r.I32(40);
    uint32_t nChars = r.U32(44), offString = r.U32(48), options = r.U32(52);
    int32_t rl = r.I32(56), rt = r.I32(60), rr = r.I32(64), rb = r.I32(68);
    uint32_t offDx = r.U32(72);
    if (nChars == 0 || nChars > 100000) {
      if (options & 2) FillRectDevice(DevRect(rl, rt, rr, rb), s_.bkColor);
      return;
    }
    std::u16string text;
    std::vector<uint16_t> glyphIndices;
    bool glyphIndex = (options & 0x10) != 0;
    if (wide) {
      if (!r.Has(offString, nChars * 2)) return;
      for (uint32_t i = 0; i < nChars; ++i) {
        uint16_t c = static_cast<uint16_t>(r.At(offString)[2 * i] | (r.At(offString)[2 * i + 1] << 8));
        if (glyphIndex) glyphIndices.push_back(c);
        else text += static_cast<char16_t>(c);
      }
    } else {
      if (!r.Has(offString, nChars)) return;
      text = host_.DecodeAnsi(s_.font.request.charset, r.At(offString), nChars);
    }
    size_t count = glyphIndex ? glyphIndices.size() : text.size();
    std::vector<double> dx(count, -1);
    bool pdy = (options & 0x2000) != 0;
    if (offDx && r.Has(offDx, nChars * 4 * (pdy ? 2 : 1)))
      for (size_t i = 0; i < count && i < nChars; ++i) dx[i] = r.I32(offDx + 4 * i * (pdy ? 2 : 1));
    PdfFont* font = host_.Font(s_.font.request);
    const TrueTypeFont* ttf = font->Ttf();
    // Sizes in device pixels.
    double sy = ScaleY(), sx = ScaleX();
    double em;
    int upm = ttf ? ttf->unitsPerEm : 1000;
    int winAsc = ttf ? ttf->winAscent : 905, winDesc = ttf ? ttf->winDescent : 212;
    if (s_.font.height < 0) em = -s_.font.height * sy;
    else if (s_.font.height > 0) em = s_.font.height * sy * upm / std::max(1, winAsc + winDesc);
    else em = opt_.resolution / 6;
    if (em <= 0) return;
    double hscale = 1;
    if (s_.font.width > 0 && ttf && ttf->avgCharWidth > 0) hscale = s_.font.width * sx / (ttf->avgCharWidth * em / upm);
    double ascentPx = winAsc * em / upm, descentPx = winDesc * em / upm;
    // Glyphs and their advances along the baseline.
    std::vector<uint16_t> codes;
    std::vector<double> natural;  // device pixels
    for (size_t i = 0; i < count; ++i) {
      uint16_t g;
      if (glyphIndex) {
        g = glyphIndices[i];
        font->UseGlyph(g);
      } else {
        g = font->UseChar(text[i]);
      }
      codes.push_back(g);
      natural.push_back(font->Advance1000(g) * em * hscale / 1000);
    }
    double total = 0;
    for (size_t i = 0; i < count; ++i) {
      if (dx[i] < 0) dx[i] = natural[i];
      else dx[i] *= sx;
      total += dx[i];
    }
    double angle = s_.font.escapement / 10.0 * kPi / 180.0;
    Xf t = PageXf();
    // Direction of the baseline and of "up" on the page (device y grows downward).
    double ux = std::cos(angle), uy = -std::sin(angle);
    if (t.m11 < 0) ux = -ux;
    if (t.m22 < 0) uy = -uy;
    double vx = uy, vy = -ux;  // up: rotate the baseline direction a quarter turn counter-clockwise on the page
    bool updateCp = (s_.textAlign & 1) != 0;
    Pt ref = updateCp ? Dev(s_.curX, s_.curY) : Dev(refX, refY);
    int h = s_.textAlign & 6, v = s_.textAlign & 24;
    double along = h == 2 ? -total : h == 6 ? -total / 2 : 0;
    double up = v == 24 ? 0 : v == 8 ? descentPx : -ascentPx;  // baseline offset along "up"
    double bx = ref.x + ux * along + vx * up, by = ref.y + uy * along + vy * up;
    if (updateCp && h != 6) {
      double nx = ref.x + ux * (h == 2 ? -total : total), ny = ref.y + uy * (h == 2 ? -total : total);
      Xf inv = Invert(t);
      s_.curX = nx * inv.m11 + ny * inv.m21 + inv.dx;
      s_.curY = nx * inv.m12 + ny * inv.m22 + inv.dy;
    }
    SyncClip();
    out_ << "q\n";
    if (options & 4) {  // ETO_CLIPPED
      IRect c = DevRect(rl, rt, rr, rb);
      out_ << Num(c.left) << " " << Num(c.top) << " " << Num(c.right - c.left) << " " << Num(c.bottom - c.top)
           << " re W n\n";
    }
    if (options & 2) {  // ETO_OPAQUE
      IRect c = DevRect(rl, rt, rr, rb);
      out_ << Rgb(s_.bkColor) << " rg " << Num(c.left) << " " << Num(c.top) << " " << Num(c.right - c.left) << " "
           << Num(c.bottom - c.top) << " re f\n";
    } else if (s_.bkMode == 2) {
      Quad(bx - vx * descentPx, by - vy * descentPx, ux * total, uy * total, vx * (ascentPx + descentPx),
           vy * (ascentPx + descentPx), s_.bkColor);
    }
    bool fakeBold = ttf && s_.font.request.weight >= 600 && ttf->weightClass < 600;
    bool fakeItalic = ttf && s_.font.request.italic && !ttf->italic;
    out_ << Rgb(s_.textColor) << " rg ";
    if (fakeBold) out_ << Rgb(s_.textColor) << " RG " << Num(em / 30) << " w 2 Tr ";
    out_ << "BT\n";
    // Text space: x along the baseline (scaled), y "up", with a slant for a simulated italic.
    double skew = fakeItalic ? 0.21 : 0;
    auto matrix = [&](double x, double y) {
      out_ << Num(ux * em * hscale, 4) << " " << Num(uy * em * hscale, 4) << " " << Num((vx + skew * ux) * em, 4)
           << " " << Num((vy + skew * uy) * em, 4) << " " << Num(x) << " " << Num(y) << " Tm\n";
    };
    std::vector<uint16_t> shown;
    std::vector<PdfFont::Run> runs = host_.ShowGlyphs(font, codes, shown);
    if (ttf) {
      // One TJ per run; a font change keeps the text position, which the glyph widths advanced.
      matrix(bx, by);
      for (const PdfFont::Run& run : runs) {
        out_ << "/" << run.resource << " 1 Tf\n";
        std::string tj = "[";
        for (size_t i = run.first; i < run.first + run.count; ++i) {
          tj += '<' + run.Hex(shown[i]) + '>';
          if (i + 1 < count) {
            double adj = (natural[i] - dx[i]) * 1000 / (em * hscale);
            if (std::fabs(adj) > 0.05) tj += Num(adj, 1);
          }
        }
        out_ << tj << "] TJ\n";
      }
    } else {
      if (!runs.empty()) out_ << "/" << runs[0].resource << " 1 Tf\n";
      double pos = 0;
      for (size_t i = 0; i < count; ++i) {
        matrix(bx + ux * pos, by + uy * pos);
        out_ << HexString(Bytes{static_cast<uint8_t>(shown[i])}) << " Tj\n";
        pos += dx[i];
      }
    }
    out_ << "ET\n";
    if (s_.font.underline || s_.font.strikeOut) {
      auto line = [&](double position, double thickness) {
        double off = position * em / upm, th = std::max(thickness * em / upm, 1.0);
        Quad(bx + vx * (off - th / 2), by + vy * (off - th / 2), ux * total, uy * total, vx * th, vy * th,
             s_.textColor);
      };
      if (s_.font.underline) line(ttf ? ttf->underlinePosition : -100, ttf ? ttf->underlineThickness : 50);
      if (s_.font.strikeOut) line(ttf ? ttf->strikeoutPosition : 250, ttf ? ttf->strikeoutSize : 50);
    }
    out_ << "Q\n";
  }
  void Quad(double x, double y, double ax, double ay, double bx, double by, uint32_t color) {
    out_ << "q " << Rgb(color) << " rg " << Num(x) << " " << Num(y) << " m " << Num(x + ax) << " " << Num(y + ay)
         << " l " << Num(x + ax + bx) << " " << Num(y + ay + by) << " l " << Num(x + bx) << " " << Num(y + by)
         << " l h f Q\n";
  }
  static Xf Invert(const Xf& t) {
    double det = t.m11 * t.m22 - t.m12 * t.m21;
    if (std::fabs(det) < 1e-12) return Xf{};
    Xf r;
    r.m11 = t.m22 / det;
    r.m12 = -t.m12 / det;
    r.m21 = -t.m21 / det;
    r.m22 = t.m11 / det;
    r.dx = -(t.dx * r.m11 + t.dy * r.m21);
    r.dy = -(t.dx * r.m12 + t.dy * r.m22);
    return r;
  }

  // ---- bitmaps ----
  void Blit(const Reader& r, double dl, double dt, double dw, double dh, uint32_t rop, size_t offBmi, size_t cbBmi,
            size_t offBits, size_t cbBits, int srcX, int srcY, int srcW, int srcH, bool bottomOrigin) {
    Pt a = Dev(dl, dt), b = Dev(dl + dw, dt + dh);
    if (rop == kWhiteness || rop == kBlackness || (cbBmi == 0 && rop == kPatCopy)) {
      uint32_t color = rop == kWhiteness ? 0xFFFFFF : rop == kBlackness ? 0 : s_.brush.color;
      if (rop == kPatCopy && s_.brush.hollow) return;
      IRect rc{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
               static_cast<int>(std::lround(std::max(a.x, b.x))), static_cast<int>(std::lround(std::max(a.y, b.y)))};
      FillRectDevice(rc, color);
      return;
    }
    if (cbBmi == 0 || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return;
    RasterImage img = DecodeDib(r.At(offBmi), cbBmi, r.At(offBits), cbBits);
    if (srcW > 0 && srcH > 0) {
      // Counted from the bottom: a row beyond either end of int lies outside the bitmap anyway.
      int64_t y = bottomOrigin ? static_cast<int64_t>(img.height) - srcY - srcH : srcY;
      y = std::min<int64_t>(std::max<int64_t>(y, INT32_MIN), INT32_MAX);
      img = CropImage(img, srcX, static_cast<int>(y), srcW, srcH);
    }
    std::string name = host_.AddImage(std::move(img));
    SyncClip();
    out_ << "q ";
    if (rop == kSrcAnd) out_ << "/" << host_.BlendState("Multiply") << " gs ";
    else if (rop == kSrcPaint) out_ << "/" << host_.BlendState("Screen") << " gs ";
    // Image space is the unit square with y upward; the destination's top-left is a.
    out_ << Num(b.x - a.x) << " 0 0 " << Num(a.y - b.y) << " " << Num(a.x) << " " << Num(b.y) << " cm /" << name
         << " Do Q\n";
  }

  void Record(uint32_t type, const Reader& r);

  EmfHost& host_;
  EmfTranslateOptions opt_;
  ContentBuilder& out_;
  DcState s_;
  std::vector<DcState> saved_;
  std::map<uint32_t, GdiObject> objects_;
  std::optional<Region> emittedClip_;
  std::string path_;
  bool inPath_ = false;
  std::string pathBuffer_;
};

void Translator::Record(uint32_t type, const Reader& r) {
  auto pointL = [&](size_t at) { return [&r, at](size_t i) { return Pt{double(r.I32(at + 8 * i)), double(r.I32(at + 8 * i + 4))}; }; };
  auto pointS = [&](size_t at) { return [&r, at](size_t i) { return Pt{double(r.I16(at + 4 * i)), double(r.I16(at + 4 * i + 2))}; }; };
  switch (type) {
    case kSetMapMode: s_.mapMode = r.I32(8); break;
    case kSetWindowExt: s_.winExtX = r.I32(8); s_.winExtY = r.I32(12); break;
    case kSetWindowOrg: s_.winOrgX = r.I32(8); s_.winOrgY = r.I32(12); break;
    case kSetViewportExt: s_.vpExtX = r.I32(8); s_.vpExtY = r.I32(12); break;
    case kSetViewportOrg: s_.vpOrgX = r.I32(8); s_.vpOrgY = r.I32(12); break;
    case kSetBkMode: s_.bkMode = r.I32(8); break;
    case kSetPolyFillMode: s_.polyFill = r.I32(8); break;
    case kSetTextAlign: s_.textAlign = r.I32(8); break;
    case kSetTextColor: s_.textColor = r.U32(8) & 0xFFFFFF; break;
    case kSetBkColor: s_.bkColor = r.U32(8) & 0xFFFFFF; break;
    case kSetArcDirection: s_.clockwiseArcs = r.I32(8) == 2; break;
    case kMoveTo: s_.curX = r.I32(8); s_.curY = r.I32(12); break;
    case kSaveDc: saved_.push_back(s_); break;
    case kRestoreDc: {
      int n = r.I32(8);
      size_t target = n < 0 ? (static_cast<size_t>(-n) <= saved_.size() ? saved_.size() + n : saved_.size())
                            : static_cast<size_t>(n - 1);
      if (target < saved_.size()) {
        s_ = saved_[target];
        saved_.resize(target);
      }
      break;
    }
    case kSetWorldTransform:
      s_.world = {r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      break;
    case kModifyWorldTransform: {
      Xf m{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      switch (r.U32(32)) {
        case 1: s_.world = Xf{}; break;
        case 2: s_.world = m.Then(s_.world); break;
        case 3: s_.world = s_.world.Then(m); break;
        case 4: s_.world = m; break;
      }
      break;
    }
    case kCreatePen: {
      GdiObject o;
      o.kind = GdiObject::PenKind;
      o.pen.style = r.I32(12);
      o.pen.width = r.I32(16);
      o.pen.cosmetic = o.pen.width <= 1;
      o.pen.color = r.U32(24) & 0xFFFFFF;
      objects_[r.U32(8)] = o;
      break;
    }
    case kExtCreatePen: {
      GdiObject o;
      o.kind = GdiObject::PenKind;
      uint32_t style = r.U32(28);
      o.pen.style = style & 0xF;
      o.pen.width = r.U32(32);
      o.pen.cosmetic = (style & 0x000F0000) == 0 ? o.pen.width <= 1 : false;
      o.pen.endCap = (style >> 8) & 0xF;
      o.pen.join = (style >> 12) & 0xF;
      o.pen.color = r.U32(40) & 0xFFFFFF;
      if (r.U32(36) == 1) o.pen.style = 5;  // BS_NULL brush: nothing drawn
      objects_[r.U32(8)] = o;
      break;
    }
    case kCreateBrush: {
      GdiObject o;
      o.kind = GdiObject::BrushKind;
      uint32_t style = r.U32(12);
      o.brush.hollow = style == 1;
      o.brush.color = r.U32(16) & 0xFFFFFF;
      objects_[r.U32(8)] = o;
      break;
    }
    case kCreateMonoBrush:
    case kCreateDibPatternBrush: {
      // Pattern brushes are not translated: their fills are left out rather than drawn in a wrong colour.
      GdiObject o;
      o.kind = GdiObject::BrushKind;
      o.brush.hollow = true;
      objects_[r.U32(8)] = o;
      break;
    }
    case kExtCreateFont: {
      GdiObject o;
      o.kind = GdiObject::FontKind;
      o.font.height = r.I32(12);
      o.font.width = r.I32(16);
      o.font.escapement = r.I32(20);
      o.font.request.weight = r.I32(28);
      if (o.font.request.weight == 0) o.font.request.weight = 400;
      o.font.request.italic = *r.At(32) != 0;
      o.font.underline = *r.At(33) != 0;
      o.font.strikeOut = *r.At(34) != 0;
      o.font.request.charset = *r.At(35);
      if (!r.Has(40, 64)) break;
      for (int i = 0; i < 32; ++i) {
        char16_t c = static_cast<char16_t>(r.At(40)[2 * i] | (r.At(40)[2 * i + 1] << 8));
        if (!c) break;
        o.font.request.face += c;
      }
      objects_[r.U32(8)] = o;
      break;
    }
    case kSelectObject: Select(r.U32(8)); break;
    case kDeleteObject: objects_.erase(r.U32(8)); break;
    case kRectangle: {
      double l = r.I32(8), t = r.I32(12), rr = r.I32(16) + 1.0, b = r.I32(20) + 1.0;
      MoveLogical(l, t);
      LineLogical(rr, t);
      LineLogical(rr, b);
      LineLogical(l, b);
      path_ += "h\n";
      Paint(true, true);
      break;
    }
    case kRoundRect: {
      double l = r.I32(8), t = r.I32(12), rr = r.I32(16) + 1.0, b = r.I32(20) + 1.0;
      double ex = std::min(r.I32(24) / 2.0, (rr - l) / 2), ey = std::min(r.I32(28) / 2.0, (b - t) / 2), k = 0.4477;
      MoveLogical(l + ex, t);
      LineLogical(rr - ex, t);
      double c1[6] = {rr - ex * k, t, rr, t + ey * k, rr, t + ey};
      CurveLogical(c1);
      LineLogical(rr, b - ey);
      double c2[6] = {rr, b - ey * k, rr - ex * k, b, rr - ex, b};
      CurveLogical(c2);
      LineLogical(l + ex, b);
      double c3[6] = {l + ex * k, b, l, b - ey * k, l, b - ey};
      CurveLogical(c3);
      LineLogical(l, t + ey);
      double c4[6] = {l, t + ey * k, l + ex * k, t, l + ex, t};
      CurveLogical(c4);
      path_ += "h\n";
      Paint(true, true);
      break;
    }
    case kEllipse:
      EllipsePath(r.I32(8), r.I32(12), r.I32(16) + 1.0, r.I32(20) + 1.0);
      Paint(true, true);
      break;
    case kArc: case kChord: case kPie: case kArcTo: {
      double l = r.I32(8), t = r.I32(12), rr = r.I32(16) + 1.0, b = r.I32(20) + 1.0;
      double x1 = r.I32(24), y1 = r.I32(28), x2 = r.I32(32), y2 = r.I32(36);
      if (type == kPie) MoveLogical((l + rr) / 2, (t + b) / 2);
      if (type == kArcTo) MoveLogical(s_.curX, s_.curY);
      ArcPoints(l, t, rr, b, x1, y1, x2, y2, type == kArc || type == kChord);
      if (type == kChord || type == kPie) {
        path_ += "h\n";
        Paint(true, true);
      } else {
        Paint(false, true);
      }
      break;
    }
    case kLineTo: {
      if (!inPath_ || pathBuffer_.empty()) MoveLogical(s_.curX, s_.curY);
      double x = r.I32(8), y = r.I32(12);
      LineLogical(x, y);
      s_.curX = x;
      s_.curY = y;
      if (inPath_) {
        pathBuffer_ += path_;
        path_.clear();
      } else {
        Paint(false, true);
      }
      break;
    }
    case kPolygon: case kPolyline: case kPolyBezier: case kPolyBezierTo: case kPolylineTo: {
      size_t n = r.U32(24);
      if (!r.Has(28, n * 8)) break;
      Poly(type, n, pointL(28));
      break;
    }
    case kPolygon16: case kPolyline16: case kPolyBezier16: case kPolyBezierTo16: case kPolylineTo16: {
      size_t n = r.U32(24);
      if (!r.Has(28, n * 4)) break;
      Poly(type == kPolygon16 ? kPolygon : type == kPolyline16 ? kPolyline : type == kPolyBezier16 ? kPolyBezier
           : type == kPolyBezierTo16 ? kPolyBezierTo : kPolylineTo, n, pointS(28));
      break;
    }
    case kPolyPolygon: case kPolyPolyline: case kPolyPolygon16: case kPolyPolyline16: {
      size_t nPolys = r.U32(24), nPoints = r.U32(28);
      bool small = type == kPolyPolygon16 || type == kPolyPolyline16;
      size_t pointsAt = 32 + 4 * nPolys;
      if (!r.Has(32, 4 * nPolys) || !r.Has(pointsAt, nPoints * (small ? 4 : 8))) break;
      bool polygon = type == kPolyPolygon || type == kPolyPolygon16;
      if (small)
        PolyPoly(polygon, r, 32, nPolys, pointsAt, [&r](size_t at, size_t i) { return Pt{double(r.I16(at + 4 * i)), double(r.I16(at + 4 * i + 2))}; });
      else
        PolyPoly(polygon, r, 32, nPolys, pointsAt, [&r](size_t at, size_t i) { return Pt{double(r.I32(at + 8 * i)), double(r.I32(at + 8 * i + 4))}; });
      break;
    }
    case kBeginPath: inPath_ = true; pathBuffer_.clear(); path_.clear(); break;
    case kEndPath: inPath_ = false; break;
    case kAbortPath: inPath_ = false; pathBuffer_.clear(); break;
    case kCloseFigure: if (inPath_) pathBuffer_ += "h\n"; break;
    case kFillPath: case kStrokePath: case kStrokeAndFillPath:
      path_ = pathBuffer_;
      pathBuffer_.clear();
      inPath_ = false;
      Paint(type != kStrokePath, type != kFillPath);
      break;
    case kFillRgn: case kPaintRgn: {
      size_t cb = r.U32(24);
      size_t at = type == kFillRgn ? 32 : 28;
      if (!r.Has(at, cb)) break;
      uint32_t color = s_.brush.color;
      bool hollow = s_.brush.hollow;
      if (type == kFillRgn) {
        uint32_t ih = r.U32(28);
        DcState keep = s_;
        Select(ih);
        color = s_.brush.color;
        hollow = s_.brush.hollow;
        s_.brush = keep.brush;
        s_.pen = keep.pen;
        s_.font = keep.font;
      }
      if (hollow) break;
      Region rg = ReadRegion(r, at, cb);
      if (rg.Empty()) break;
      SyncClip();
      out_ << "q " << Rgb(color) << " rg\n";
      for (const IRect& x : rg.Rects())
        out_ << Num(x.left) << " " << Num(x.top) << " " << Num(x.right - x.left) << " " << Num(x.bottom - x.top)
             << " re\n";
      out_ << "f Q\n";
      break;
    }
    case kExtSelectClipRgn: {
      size_t cb = r.U32(8);
      int mode = r.I32(12);
      if (cb == 0) {
        if (mode == 5) s_.clip.reset();
        break;
      }
      if (!r.Has(16, cb)) break;
      SetClip(ReadRegion(r, 16, cb), mode);
      break;
    }
    case kIntersectClipRect:
      SetClip(Region(DevRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20))), 1);
      break;
    case kExcludeClipRect:
      SetClip(Region(DevRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20))), 4);
      break;
    case kOffsetClipRgn:
      if (s_.clip) s_.clip = s_.clip->Offset(static_cast<int>(std::lround(r.I32(8) * ScaleX())),
                                             static_cast<int>(std::lround(r.I32(12) * ScaleY())));
      break;
    case kExtTextOutW: Text(r, true); break;
    case kExtTextOutA: Text(r, false); break;
    case kBitBlt: case kStretchBlt: {
      // bounds(8) xDest(24) yDest(28) cxDest(32) cyDest(36) rop(40) xSrc(44) ySrc(48) xform(52..76)
      // bkColor(76) usage(80) offBmi(84) cbBmi(88) offBits(92) cbBits(96) [cxSrc(100) cySrc(104)]
      int cx = r.I32(32), cy = r.I32(36);
      int sw = type == kStretchBlt ? r.I32(100) : cx, sh = type == kStretchBlt ? r.I32(104) : cy;
      Blit(r, r.I32(24), r.I32(28), cx, cy, r.U32(40), r.U32(84), r.U32(88), r.U32(92), r.U32(96), r.I32(44),
           r.I32(48), sw, sh, false);
      break;
    }
    case kStretchDiBits: {
      // bounds(8) xDest(24) yDest(28) xSrc(32) ySrc(36) cxSrc(40) cySrc(44) offBmi(48) cbBmi(52)
      // offBits(56) cbBits(60) usage(64) rop(68) cxDest(72) cyDest(76)
      Blit(r, r.I32(24), r.I32(28), r.I32(72), r.I32(76), r.U32(68), r.U32(48), r.U32(52), r.U32(56), r.U32(60),
           r.I32(32), r.I32(36), r.I32(40), r.I32(44), true);
      break;
    }
    case kSetDiBitsToDevice: {
      // bounds(8) xDest(24) yDest(28) xSrc(32) ySrc(36) cxSrc(40) cySrc(44) offBmi(48) cbBmi(52)
      // offBits(56) cbBits(60) usage(64) startScan(68) scans(72)
      int cx = r.I32(40), cy = r.I32(44);
      Blit(r, r.I32(24), r.I32(28), cx, cy, kSrcCopy, r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.I32(32),
           r.I32(36), cx, cy, true);
      break;
    }
    case kGdiComment: {
      size_t cb = r.U32(8);
      if (r.Has(12, cb)) {
        SyncClip();
        host_.Comment(r.At(12), cb, out_);
      }
      break;
    }
    default: break;
  }
}

}  // namespace

void TranslateEmf(const uint8_t* emf, size_t size, EmfHost& host, const EmfTranslateOptions& options,
                  ContentBuilder& out) {
  Translator(host, options, out).Run(emf, size);
}

}  // namespace ikpdf
