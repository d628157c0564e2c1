#include "RasterImage.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "Deflate.h"
#include "Deflater.h"
#include "PdfFormat.h"

namespace ikpdf {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint32_t Be32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

void CheckSize(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
      static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxImagePixels)
    throw PdfError("The image size " + std::to_string(w) + " x " + std::to_string(h) + " is not supported.");
}

int ShiftOf(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

uint8_t Scale(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  uint32_t m = mask >> ShiftOf(mask);
  value = (value & mask) >> ShiftOf(mask);
  return static_cast<uint8_t>(m ? (value * 255 + m / 2) / m : 0);
}

// True when every pixel of the 8-bit BGR or RGB rows (pixelBytes apart) has three equal components:
// such an image is written as grey, a third of the data with the same pixels.
bool AllGray(const uint8_t* rows, ptrdiff_t stride, int width, int height, size_t pixelBytes) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = rows + stride * y;
    for (int x = 0; x < width; ++x, p += pixelBytes)
      if (p[0] != p[1] || p[1] != p[2]) return false;
  }
  return true;
}

// Gives row y of an image with 8-bit components, either in place or filled into `scratch`.
using RowReader = std::function<const uint8_t*(int y, uint8_t* scratch)>;

// The stream data of rows of `components` 8-bit samples: raw, or filtered by the PNG predictors
// and compressed a row at a time (no copy of the image is made). Adds the filter to `dict`.
Bytes EncodeRows(int width, int height, int components, const RowReader& row, const ImageEncodeOptions& options,
                 std::string& dict) {
  const size_t rowBytes = static_cast<size_t>(width) * components;
  Bytes scratch[2] = {Bytes(rowBytes), Bytes(rowBytes)};
  if (!options.compress) {
    Bytes data(rowBytes * height);
    for (int y = 0; y < height; ++y) std::memcpy(&data[rowBytes * y], row(y, scratch[0].data()), rowBytes);
    return data;
  }
  const Bytes zero(rowBytes, 0);
  Bytes filtered(rowBytes + 1);
  // Page images compress to about a tenth; the buffer grows when that was wrong.
  Deflater z(options.level, true, rowBytes * height / 8);
  const uint8_t* above = zero.data();
  for (int y = 0; y < height; ++y) {
    // Two scratch rows: the row above stays valid while the next one is read.
    const uint8_t* cur = row(y, scratch[y & 1].data());
    PngPredictRow(cur, above, rowBytes, components, filtered.data());
    z.Put(filtered.data(), filtered.size());
    above = cur;
  }
  dict += " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + std::to_string(components) +
          " /BitsPerComponent 8 /Columns " + std::to_string(width) + " >>";
  return z.Finish();
}

std::string ImageDict(int width, int height, RasterImage::Space space, const Bytes& palette, int bitsPerComponent,
                      bool interpolate) {
  std::string cs;
  switch (space) {
    case RasterImage::Space::Gray: cs = "/DeviceGray"; break;
    case RasterImage::Space::Rgb: cs = "/DeviceRGB"; break;
    case RasterImage::Space::Cmyk: cs = "/DeviceCMYK"; break;
    case RasterImage::Space::Indexed:
      cs = "[/Indexed /DeviceRGB " + std::to_string(palette.size() / 3 - 1) + " " + HexString(palette) + "]";
      break;
  }
  std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                     std::to_string(height) + " /ColorSpace " + cs + " /BitsPerComponent " +
                     std::to_string(bitsPerComponent);
  if (interpolate) dict += " /Interpolate true";
  return dict;
}

void DecodeRle(const uint8_t* src, size_t size, int bpp, int width, int height, Bytes& indices) {
  indices.assign(static_cast<size_t>(width) * height, 0);
  int x = 0, y = 0;
  size_t i = 0;
  auto put = [&](int v) {
    if (x < width && y < height) indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(v);
    ++x;
  };
  while (i + 1 < size && y < height) {
    int count = src[i], value = src[i + 1];
    i += 2;
    if (count) {
      for (int k = 0; k < count; ++k) put(bpp == 8 ? value : (k & 1 ? value & 15 : value >> 4));
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 1 >= size) break;
      x += src[i];
      y += src[i + 1];
      i += 2;
    } else {
      size_t bytes = bpp == 8 ? value : (value + 1) / 2;
      if (i + bytes > size) throw PdfError("The bitmap's compressed data is damaged.");
      for (int k = 0; k < value; ++k) put(bpp == 8 ? src[i + k] : (k & 1 ? src[i + k / 2] & 15 : src[i + k / 2] >> 4));
      i += (bytes + 1) & ~static_cast<size_t>(1);
    }
  }
}

RasterImage DecodePng(const Bytes& f);
RasterImage DecodeJpeg(const Bytes& f);

}  // namespace

RasterImage DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize, bool headerOnly) {
  if (infoSize < 12) throw PdfError("The bitmap header is damaged.");
  uint32_t hsize = Le32(info);
  if (hsize < 12 || hsize > infoSize) throw PdfError("The bitmap header is damaged.");
  int64_t w, h;
  int bpp;
  uint32_t compression = 0, clrUsed = 0;
  bool core = hsize < 40;
  if (core) {
    w = Le16(info + 4);
    h = static_cast<int16_t>(Le16(info + 6));
    bpp = Le16(info + 10);
  } else {
    w = static_cast<int32_t>(Le32(info + 4));
    h = static_cast<int32_t>(Le32(info + 8));
    bpp = Le16(info + 14);
    compression = Le32(info + 16);
    clrUsed = Le32(info + 32);
  }
  bool topDown = h < 0;
  if (topDown) h = -h;
  CheckSize(w, h);
  uint32_t masks[3] = {0, 0, 0};
  size_t tableAt = hsize;
  if (compression == 3 || compression == 6) {
    if (hsize >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = Le32(info + 40 + 4 * i);
    } else {
      if (infoSize < hsize + 12) throw PdfError("The bitmap header is damaged.");
      for (int i = 0; i < 3; ++i) masks[i] = Le32(info + hsize + 4 * i);
      tableAt += 12;
    }
  } else if (bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bpp == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
  if (compression != 0 && compression != 1 && compression != 2 && compression != 3 && compression != 6)
    throw PdfError("The bitmap's compression is not supported.");
  RasterImage img;
  img.width = static_cast<int>(w);
  img.height = static_cast<int>(h);
  if (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8) {
    size_t entries = clrUsed ? clrUsed : (1u << bpp);
    if (entries > (1u << bpp)) entries = 1u << bpp;
    size_t entrySize = core ? 3 : 4;
    if (tableAt + entries * entrySize > infoSize) throw PdfError("The bitmap's colour table is damaged.");
    img.space = RasterImage::Space::Indexed;
    img.bitsPerComponent = bpp;
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = info + tableAt + i * entrySize;
      img.palette.push_back(e[2]);
      img.palette.push_back(e[1]);
      img.palette.push_back(e[0]);
    }
  } else if (bpp == 16 || bpp == 24 || bpp == 32) {
    img.space = RasterImage::Space::Rgb;
    img.bitsPerComponent = 8;
  } else {
    throw PdfError("Bitmaps of " + std::to_string(bpp) + " bits per pixel are not supported.");
  }
  if (compression == 1 || compression == 2) {
    if (bpp != (compression == 1 ? 8 : 4)) throw PdfError("The bitmap's compression does not fit its depth.");
    if (headerOnly) return img;
    Bytes idx;
    DecodeRle(bits, bitsSize, bpp, img.width, img.height, idx);
    img.bitsPerComponent = 8;
    img.pixels.resize(idx.size());
    for (int y = 0; y < img.height; ++y) {
      int srcRow = topDown ? y : img.height - 1 - y;
      std::memcpy(&img.pixels[static_cast<size_t>(y) * img.width], &idx[static_cast<size_t>(srcRow) * img.width],
                  img.width);
    }
    return img;
  }
  size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  if (bitsSize < stride * (h - 1) + (static_cast<size_t>(w) * bpp + 7) / 8)
    throw PdfError("The bitmap's pixel data is shorter than its size says.");
  if (headerOnly) return img;
  size_t rowBytes = img.RowBytes();
  img.pixels.resize(rowBytes * img.height);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* src = bits + stride * (topDown ? y : img.height - 1 - y);
    uint8_t* dst = &img.pixels[rowBytes * y];
    if (bpp <= 8) {
      std::memcpy(dst, src, rowBytes);
    } else if (bpp == 24) {
      for (int x = 0; x < img.width; ++x, src += 3, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
      }
    } else if (bpp == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) {
      for (int x = 0; x < img.width; ++x, src += 4, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
      }
    } else {
      for (int x = 0; x < img.width; ++x, dst += 3) {
        uint32_t v = bpp == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
        dst[0] = Scale(v, masks[0]);
        dst[1] = Scale(v, masks[1]);
        dst[2] = Scale(v, masks[2]);
      }
    }
  }
  return img;
}

RasterImage DecodeImageFile(const Bytes& f, bool headerOnly) {
  if (f.size() >= 14 && f[0] == 'B' && f[1] == 'M') {
    uint32_t offBits = Le32(&f[10]);
    if (offBits > f.size() || offBits < 14) throw PdfError("The bitmap file is damaged.");
    return DecodeDib(&f[14], f.size() - 14, &f[offBits], f.size() - offBits, headerOnly);
  }
  if (f.size() >= 8 && std::memcmp(f.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(f);
  if (f.size() >= 3 && f[0] == 0xFF && f[1] == 0xD8 && f[2] == 0xFF) return DecodeJpeg(f);
  throw PdfError("The file is not a BMP, PNG or JPEG image.");
}

RasterImage CropImage(const RasterImage& src, int x, int y, int w, int h) {
  if (src.encoding != RasterImage::Encoding::Raw) return src;
  // The rectangle comes from a metafile record and may lie anywhere: clip it in 64 bits.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, src.width);
  const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, src.height);
  if (right <= left || bottom <= top) throw PdfError("The source rectangle lies outside the bitmap.");
  x = static_cast<int>(left);
  y = static_cast<int>(top);
  w = static_cast<int>(right - left);
  h = static_cast<int>(bottom - top);
  if (x == 0 && y == 0 && w == src.width && h == src.height) return src;
  RasterImage out = src;
  out.width = w;
  out.height = h;
  out.pixels.assign(out.RowBytes() * h, 0);
  size_t bitsPerPixel = static_cast<size_t>(src.Components()) * src.bitsPerComponent;
  for (int row = 0; row < h; ++row) {
    const uint8_t* s = &src.pixels[src.RowBytes() * (y + row)];
    uint8_t* d = &out.pixels[out.RowBytes() * row];
    if (bitsPerPixel % 8 == 0) {
      std::memcpy(d, s + x * bitsPerPixel / 8, w * bitsPerPixel / 8);
    } else {
      for (int col = 0; col < w; ++col) {
        size_t sb = (x + col) * bitsPerPixel, db = col * bitsPerPixel;
        for (size_t b = 0; b < bitsPerPixel; ++b) {
          int bit = (s[(sb + b) / 8] >> (7 - (sb + b) % 8)) & 1;
          if (bit) d[(db + b) / 8] |= static_cast<uint8_t>(0x80 >> ((db + b) % 8));
        }
      }
    }
  }
  if (!src.alpha.empty()) {
    out.alpha.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
      std::memcpy(&out.alpha[static_cast<size_t>(row) * w], &src.alpha[static_cast<size_t>(y + row) * src.width + x], w);
  }
  return out;
}

namespace {

RasterImage DecodeJpeg(const Bytes& f) {
  RasterImage img;
  img.encoding = RasterImage::Encoding::Dct;
  bool adobe = false;
  size_t i = 2;
  while (i + 4 <= f.size()) {
    if (f[i] != 0xFF) throw PdfError("The JPEG file is damaged.");
    uint8_t marker = f[i + 1];
    if (marker == 0xFF) { ++i; continue; }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { i += 2; continue; }
    size_t len = Be16(&f[i + 2]);
    if (len < 2 || i + 2 + len > f.size()) throw PdfError("The JPEG file is damaged.");
    const uint8_t* seg = &f[i + 4];
    if (marker == 0xEE && len >= 14 && std::memcmp(seg, "Adobe", 5) == 0) adobe = true;
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (len < 8) throw PdfError("The JPEG file is damaged.");
      if (seg[0] != 8) throw PdfError("JPEG images of " + std::to_string(seg[0]) + " bits are not supported.");
      int h = Be16(seg + 1), w = Be16(seg + 3), comps = seg[5];
      CheckSize(w, h);
      img.width = w;
      img.height = h;
      if (comps == 1) img.space = RasterImage::Space::Gray;
      else if (comps == 3) img.space = RasterImage::Space::Rgb;
      else if (comps == 4) img.space = RasterImage::Space::Cmyk;
      else throw PdfError("JPEG images with " + std::to_string(comps) + " components are not supported.");
      img.invertedCmyk = comps == 4 && adobe;
      img.encoded = f;
      return img;
    }
    if (marker == 0xDA || marker == 0xD9) break;
    i += 2 + len;
  }
  throw PdfError("The JPEG file has no frame header.");
}

RasterImage DecodePng(const Bytes& f) {
  size_t i = 8;
  int w = 0, h = 0, depth = 0, colorType = -1, interlace = 0;
  Bytes palette, trns, idat;
  while (i + 12 <= f.size()) {
    uint32_t len = Be32(&f[i]);
    if (len > f.size() - i - 12) throw PdfError("The PNG file is damaged.");
    const uint8_t* type = &f[i + 4];
    const uint8_t* data = &f[i + 8];
    if (!std::memcmp(type, "IHDR", 4) && len >= 13) {
      w = static_cast<int>(Be32(data));
      h = static_cast<int>(Be32(data + 4));
      depth = data[8];
      colorType = data[9];
      interlace = data[12];
      if (Be32(data) > static_cast<uint32_t>(kMaxImageSide) || Be32(data + 4) > static_cast<uint32_t>(kMaxImageSide))
        throw PdfError("The PNG image is too large.");
    } else if (!std::memcmp(type, "PLTE", 4)) {
      palette.assign(data, data + len);
    } else if (!std::memcmp(type, "tRNS", 4)) {
      trns.assign(data, data + len);
    } else if (!std::memcmp(type, "IDAT", 4)) {
      idat.insert(idat.end(), data, data + len);
    } else if (!std::memcmp(type, "IEND", 4)) {
      break;
    }
    i += 12 + len;
  }
  CheckSize(w, h);
  int channels;
  switch (colorType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: throw PdfError("The PNG file has no valid header.");
  }
  bool depthOk = depth == 8 || depth == 16 || ((colorType == 0 || colorType == 3) && (depth == 1 || depth == 2 || depth == 4));
  if (!depthOk || (colorType == 3 && depth == 16)) throw PdfError("The PNG file's bit depth is not valid.");
  if (colorType == 3 && (palette.size() < 3 || palette.size() % 3)) throw PdfError("The PNG file has no palette.");
  if (idat.empty()) throw PdfError("The PNG file has no image data.");
  RasterImage img;
  img.width = w;
  img.height = h;
  img.space = colorType == 3 ? RasterImage::Space::Indexed
              : (colorType == 2 || colorType == 6) ? RasterImage::Space::Rgb
                                                   : RasterImage::Space::Gray;
  img.palette = palette;
  if (interlace == 0 && (colorType == 0 || colorType == 2 || colorType == 3) && trns.empty()) {
    img.encoding = RasterImage::Encoding::FlatePng;
    img.bitsPerComponent = depth;
    img.encoded.swap(idat);
    return img;
  }
  // Alpha, transparency or interlacing: decode fully and split colour and opacity.
  const int bitsPerPixel = channels * depth;
  const int bpp = bitsPerPixel >= 8 ? bitsPerPixel / 8 : 1;
  auto rowBytesOf = [&](int width) { return (static_cast<size_t>(width) * bitsPerPixel + 7) / 8; };
  size_t expected = 0;
  static const int sx[7] = {0, 4, 0, 2, 0, 1, 0}, sy[7] = {0, 0, 4, 0, 2, 0, 1};
  static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  int passes = interlace ? 7 : 1;
  for (int p = 0; p < passes; ++p) {
    int pw = interlace ? (w - sx[p] + dx[p] - 1) / dx[p] : w;
    int ph = interlace ? (h - sy[p] + dy[p] - 1) / dy[p] : h;
    if (pw > 0 && ph > 0) expected += (rowBytesOf(pw) + 1) * ph;
  }
  Bytes raw = Inflate(idat.data(), idat.size(), expected);
  // Full-resolution samples, one 16-bit value per channel.
  std::vector<uint16_t> samples(static_cast<size_t>(w) * h * channels);
  size_t offset = 0;
  for (int p = 0; p < passes; ++p) {
    int pw = interlace ? (w - sx[p] + dx[p] - 1) / dx[p] : w;
    int ph = interlace ? (h - sy[p] + dy[p] - 1) / dy[p] : h;
    if (pw <= 0 || ph <= 0) continue;
    size_t rb = rowBytesOf(pw);
    if (offset > raw.size()) throw PdfError("The PNG image data is short.");
    Bytes rows = PngUnfilter(raw.data() + offset, raw.size() - offset, rb, ph, bpp);
    offset += (rb + 1) * ph;
    for (int y = 0; y < ph; ++y) {
      const uint8_t* r = &rows[rb * y];
      for (int x = 0; x < pw; ++x) {
        int X = interlace ? sx[p] + x * dx[p] : x, Y = interlace ? sy[p] + y * dy[p] : y;
        for (int c = 0; c < channels; ++c) {
          uint16_t v;
          if (depth == 16) {
            v = Be16(r + (x * channels + c) * 2);
          } else if (depth == 8) {
            v = r[x * channels + c];
          } else {
            size_t bit = static_cast<size_t>(x) * depth;
            v = (r[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
          }
          samples[(static_cast<size_t>(Y) * w + X) * channels + c] = v;
        }
      }
    }
  }
  auto to8 = [&](uint16_t v) -> uint8_t {
    if (depth == 16) return static_cast<uint8_t>(v >> 8);
    if (depth == 8 || colorType == 3) return static_cast<uint8_t>(v);
    return static_cast<uint8_t>(v * 255 / ((1 << depth) - 1));
  };
  size_t n = static_cast<size_t>(w) * h;
  img.bitsPerComponent = 8;
  int colorChannels = (colorType == 2 || colorType == 6) ? 3 : 1;
  img.pixels.resize(n * colorChannels);
  bool anyTransparent = false;
  Bytes alpha(n, 255);
  for (size_t k = 0; k < n; ++k) {
    const uint16_t* s = &samples[k * channels];
    for (int c = 0; c < colorChannels; ++c) img.pixels[k * colorChannels + c] = to8(s[c]);
    if (colorType == 4 || colorType == 6) {
      alpha[k] = to8(s[channels - 1]);
    } else if (!trns.empty()) {
      if (colorType == 3) {
        if (s[0] < trns.size()) alpha[k] = trns[s[0]];
      } else if (colorType == 0 && trns.size() >= 2) {
        if (s[0] == Be16(trns.data())) alpha[k] = 0;
      } else if (colorType == 2 && trns.size() >= 6) {
        if (s[0] == Be16(trns.data()) && s[1] == Be16(trns.data() + 2) && s[2] == Be16(trns.data() + 4)) alpha[k] = 0;
      }
    }
    if (alpha[k] != 255) anyTransparent = true;
  }
  if (anyTransparent) img.alpha.swap(alpha);
  return img;
}

}  // namespace

EncodedImage EncodeImage(const RasterImage& img, const ImageEncodeOptions& options) {
  EncodedImage out;
  const bool raw = img.encoding == RasterImage::Encoding::Raw;
  const size_t rowBytes = img.RowBytes();
  if (raw && img.pixels.size() < rowBytes * img.height) throw PdfError("Internal error: image data is short.");
  const bool samples8 = raw && img.bitsPerComponent == 8 && img.space != RasterImage::Space::Indexed;
  const bool gray = samples8 && img.space == RasterImage::Space::Rgb &&
                    AllGray(img.pixels.data(), static_cast<ptrdiff_t>(rowBytes), img.width, img.height, 3);
  out.dict = ImageDict(img.width, img.height, gray ? RasterImage::Space::Gray : img.space, img.palette,
                       img.bitsPerComponent, options.interpolate);
  switch (img.encoding) {
    case RasterImage::Encoding::Dct:
      out.dict += " /Filter /DCTDecode";
      if (img.invertedCmyk) out.dict += " /Decode [1 0 1 0 1 0 1 0]";
      out.data = img.encoded;
      break;
    case RasterImage::Encoding::FlatePng:
      out.dict += " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + std::to_string(img.Components()) +
                  " /BitsPerComponent " + std::to_string(img.bitsPerComponent) + " /Columns " +
                  std::to_string(img.width) + " >>";
      out.data = img.encoded;
      break;
    case RasterImage::Encoding::Raw:
      if (samples8) {
        RowReader row = [&](int y, uint8_t* scratch) -> const uint8_t* {
          const uint8_t* p = &img.pixels[rowBytes * y];
          if (!gray) return p;
          for (int x = 0; x < img.width; ++x) scratch[x] = p[3 * x];
          return scratch;
        };
        out.data = EncodeRows(img.width, img.height, gray ? 1 : img.Components(), row, options, out.dict);
      } else if (!options.compress) {
        out.data.assign(img.pixels.begin(), img.pixels.begin() + rowBytes * img.height);
      } else {
        out.data = Deflate(img.pixels.data(), rowBytes * img.height, options.level);
        out.dict += " /Filter /FlateDecode";
      }
      break;
  }
  if (!img.alpha.empty()) {
    out.hasMask = true;
    out.maskDict = ImageDict(img.width, img.height, RasterImage::Space::Gray, Bytes(), 8, false);
    if (options.compress) {
      out.maskData = Deflate(img.alpha, options.level);
      out.maskDict += " /Filter /FlateDecode";
    } else {
      out.maskData = img.alpha;
    }
  }
  return out;
}

bool EncodesInPlace(const Bytes& file) {
  // An uncompressed bitmap of 24 or 32 bits (a page image) with a BITMAPINFOHEADER or later.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || Le32(&file[14]) < 40) return false;
  const int bpp = Le16(&file[28]);
  return (bpp == 24 || bpp == 32) && Le32(&file[30]) == 0;
}

EncodedImage EncodeImageFile(const Bytes& file, const ImageEncodeOptions& options) {
  if (!EncodesInPlace(file)) return EncodeImage(DecodeImageFile(file), options);
  const RasterImage header = DecodeImageFile(file, true);  // refuses a damaged file
  const int bpp = Le16(&file[28]);
  const bool topDown = static_cast<int32_t>(Le32(&file[22])) < 0;
  const size_t pixelBytes = bpp / 8;
  const size_t stride = ((static_cast<size_t>(header.width) * bpp + 31) / 32) * 4;
  // DecodeImageFile checked that the rows lie within the file.
  const uint8_t* bits = &file[Le32(&file[10])];
  const uint8_t* first = topDown ? bits : bits + stride * (header.height - 1);
  const ptrdiff_t step = topDown ? static_cast<ptrdiff_t>(stride) : -static_cast<ptrdiff_t>(stride);
  const bool gray = AllGray(first, step, header.width, header.height, pixelBytes);
  EncodedImage out;
  out.dict = ImageDict(header.width, header.height, gray ? RasterImage::Space::Gray : RasterImage::Space::Rgb, Bytes(),
                       8, options.interpolate);
  RowReader row = [&](int y, uint8_t* scratch) -> const uint8_t* {
    const uint8_t* p = first + step * y;
    if (gray) {
      for (int x = 0; x < header.width; ++x, p += pixelBytes) scratch[x] = p[0];
    } else {
      uint8_t* d = scratch;
      for (int x = 0; x < header.width; ++x, p += pixelBytes, d += 3) {
        d[0] = p[2];
        d[1] = p[1];
        d[2] = p[0];
      }
    }
    return scratch;
  };
  out.data = EncodeRows(header.width, header.height, gray ? 1 : 3, row, options, out.dict);
  return out;
}

}  // namespace ikpdf
