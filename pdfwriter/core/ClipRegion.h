// A region as a list of disjoint rectangles in device pixels, with the combinations GDI
// applies to clipping regions.
#pragma once
#include <vector>

namespace ikpdf {

struct IRect {
  int left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const IRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

class Region {
 public:
  Region() = default;
  explicit Region(const IRect& r) { if (!r.Empty()) rects_.push_back(r); }
  static Region FromRects(const std::vector<IRect>& rects);  // union of possibly overlapping rectangles

  const std::vector<IRect>& Rects() const { return rects_; }
  bool Empty() const { return rects_.empty(); }
  Region Intersect(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Union(const Region& other) const;
  Region Xor(const Region& other) const;
  Region Offset(int dx, int dy) const;
  bool operator==(const Region& o) const { return rects_ == o.rects_; }
  bool operator!=(const Region& o) const { return !(*this == o); }

 private:
  std::vector<IRect> rects_;
};

}  // namespace ikpdf
