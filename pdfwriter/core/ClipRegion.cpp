#include "ClipRegion.h"

#include <algorithm>

namespace ikpdf {
namespace {

void SubtractRect(const IRect& a, const IRect& b, std::vector<IRect>& out) {
  IRect i{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (i.Empty()) {
    out.push_back(a);
    return;
  }
  if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

}  // namespace

Region Region::FromRects(const std::vector<IRect>& rects) {
  Region r;
  for (const IRect& x : rects) r = r.Union(Region(x));
  return r;
}

Region Region::Intersect(const Region& o) const {
  Region r;
  for (const IRect& a : rects_)
    for (const IRect& b : o.rects_) {
      IRect i{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
      if (!i.Empty()) r.rects_.push_back(i);
    }
  return r;
}

Region Region::Subtract(const Region& o) const {
  std::vector<IRect> cur = rects_;
  for (const IRect& b : o.rects_) {
    std::vector<IRect> next;
    for (const IRect& a : cur) SubtractRect(a, b, next);
    cur.swap(next);
  }
  Region r;
  r.rects_ = cur;
  return r;
}

Region Region::Union(const Region& o) const {
  Region r = *this;
  Region extra = o.Subtract(*this);
  r.rects_.insert(r.rects_.end(), extra.rects_.begin(), extra.rects_.end());
  return r;
}

Region Region::Xor(const Region& o) const { return Subtract(o).Union(o.Subtract(*this)); }

Region Region::Offset(int dx, int dy) const {
  Region r = *this;
  for (IRect& x : r.rects_) {
    x.left += dx;
    x.right += dx;
    x.top += dy;
    x.bottom += dy;
  }
  return r;
}

}  // namespace ikpdf
