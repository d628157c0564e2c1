#include "PixelImage.h"
#include <cstring>
#include <mutex>

namespace imaging {

namespace {

// The DIB sections of large 24-bit images are kept for the next image of the same size: when a
// page image is freed and the next one decoded (paging through a document, taking in a print
// job), the next one then takes memory that is already mapped in. Mapping and zeroing tens of
// megabytes afresh each time costs more than decoding the page. Two are kept at most, only of
// images of kSmallestSpare bytes or more; freed on worker threads too, hence the lock.
constexpr size_t kSmallestSpare = (size_t)4 << 20;
constexpr size_t kMostSpares = 2;

struct Spare {
    int32_t width, height;
    HBITMAP bitmap;
    uint8_t* bits;
};

struct Spares {
    std::mutex lock;
    std::vector<Spare> kept;  // oldest first
};

Spares& TheSpares()
{
    // Never destroyed: images may still be freed while the program's statics go away.
    static Spares* spares = new Spares;
    return *spares;
}

bool KeepsSpare(int32_t width, int32_t height, int bitsPerPixel)
{
    return bitsPerPixel == 24 && StrideOf(width, 24) * (uint64_t)height >= kSmallestSpare;
}

bool TakeSpare(int32_t width, int32_t height, HBITMAP& bitmap, uint8_t*& bits)
{
    Spares& spares = TheSpares();
    std::lock_guard<std::mutex> hold(spares.lock);
    for (size_t i = 0; i < spares.kept.size(); ++i) {
        if (spares.kept[i].width == width && spares.kept[i].height == height) {
            bitmap = spares.kept[i].bitmap;
            bits = spares.kept[i].bits;
            spares.kept.erase(spares.kept.begin() + (std::ptrdiff_t)i);
            return true;
        }
    }
    return false;
}

void KeepSpare(int32_t width, int32_t height, HBITMAP bitmap, uint8_t* bits)
{
    HBITMAP dropped = nullptr;
    {
        Spares& spares = TheSpares();
        std::lock_guard<std::mutex> hold(spares.lock);
        if (spares.kept.size() >= kMostSpares) {
            dropped = spares.kept.front().bitmap;
            spares.kept.erase(spares.kept.begin());
        }
        spares.kept.push_back(Spare{width, height, bitmap, bits});
    }
    if (dropped)
        DeleteObject(dropped);
}

}  // namespace

PixelImage::~PixelImage()
{
    if (!m_bitmap)
        return;
    if (KeepsSpare(m_width, m_height, m_bpp)) {
        try {
            KeepSpare(m_width, m_height, m_bitmap, m_bits);
            return;
        } catch (...) {
            // No room to note it: the section goes as any other.
        }
    }
    DeleteObject(m_bitmap);
}

int PixelImage::Create(int32_t width, int32_t height, int bitsPerPixel, const std::vector<Rgb>& palette,
                       std::unique_ptr<PixelImage>& out)
{
    int rc = CheckImageSize(width, height, bitsPerPixel);
    if (rc != SUCCESS)
        return rc;
    std::unique_ptr<PixelImage> image(new PixelImage);
    image->m_width = width;
    image->m_height = height;
    image->m_bpp = bitsPerPixel;
    image->m_stride = (size_t)StrideOf(width, bitsPerPixel);
    if (bitsPerPixel <= 8) {
        image->m_palette = palette;
        image->m_palette.resize((size_t)1 << bitsPerPixel);
    }
    image->BuildInfo();
    if (KeepsSpare(width, height, bitsPerPixel) && TakeSpare(width, height, image->m_bitmap, image->m_bits)) {
        memset(image->m_bits, 0, image->m_stride * (size_t)height);
        out = std::move(image);
        return SUCCESS;
    }
    void* bits = nullptr;
    image->m_bitmap = CreateDIBSection(nullptr, image->Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image->m_bitmap || !bits)
        return LERR_NO_MEMORY;
    image->m_bits = static_cast<uint8_t*>(bits);
    out = std::move(image);
    return SUCCESS;
}

int PixelImage::Clone(std::unique_ptr<PixelImage>& out) const
{
    GdiFlush();
    std::unique_ptr<PixelImage> copy;
    int rc = Create(m_width, m_height, m_bpp, m_palette, copy);
    if (rc != SUCCESS)
        return rc;
    memcpy(copy->m_bits, m_bits, m_stride * (size_t)m_height);
    copy->xResolution = xResolution;
    copy->yResolution = yResolution;
    out = std::move(copy);
    return SUCCESS;
}

void PixelImage::BuildInfo()
{
    size_t entries = m_bpp <= 8 ? (size_t)1 << m_bpp : 0;
    m_info.assign(sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD), 0);
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(m_info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = m_width;
    h->biHeight = m_height;
    h->biPlanes = 1;
    h->biBitCount = (WORD)m_bpp;
    h->biCompression = BI_RGB;
    // Said outright: a metafile records a 1-bit image's colour table only when the count is given.
    h->biClrUsed = (DWORD)entries;
    h->biSizeImage = (DWORD)(m_stride * (size_t)m_height);
    h->biXPelsPerMeter = (LONG)PixelsPerMetreFromDpi(xResolution);
    h->biYPelsPerMeter = (LONG)PixelsPerMetreFromDpi(yResolution);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(m_info.data() + sizeof(BITMAPINFOHEADER));
    for (size_t i = 0; i < entries; ++i)
        table[i] = RGBQUAD{m_palette[i].b, m_palette[i].g, m_palette[i].r, 0};
}

void PixelImage::SetPalette(const std::vector<Rgb>& palette)
{
    if (m_bpp > 8)
        return;
    m_palette = palette;
    m_palette.resize((size_t)1 << m_bpp);
    BuildInfo();
    // The DIB section keeps its own copy of the colour table; GDI output needs it current.
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, m_bitmap);
        if (old) {
            SetDIBColorTable(dc, 0, (UINT)m_palette.size(),
                             reinterpret_cast<const RGBQUAD*>(m_info.data() + sizeof(BITMAPINFOHEADER)));
            SelectObject(dc, old);
        }
        DeleteDC(dc);
    }
}

ImageView PixelImage::View() const
{
    GdiFlush();
    ImageView v;
    v.width = m_width;
    v.height = m_height;
    v.bitsPerPixel = m_bpp;
    v.palette = m_palette;
    v.xResolution = xResolution;
    v.yResolution = yResolution;
    v.row = [this](int32_t y) { return Row(y); };
    return v;
}

uint8_t PixelImage::NearestIndex(Rgb c) const
{
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        long dr = m_palette[i].r - c.r, dg = m_palette[i].g - c.g, db = m_palette[i].b - c.b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = (int)i;
        }
    }
    return (uint8_t)best;
}

bool PixelImage::IsGreyRamp() const
{
    if (m_bpp > 8)
        return false;
    size_t n = m_palette.size();
    for (size_t i = 0; i < n; ++i) {
        uint8_t v = (uint8_t)(i * 255 / (n - 1));
        if (m_palette[i].r != v || m_palette[i].g != v || m_palette[i].b != v)
            return false;
    }
    return true;
}

uint8_t PixelImage::GetIndex(int32_t x, int32_t y) const
{
    const uint8_t* row = Row(y);
    switch (m_bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return row[x];
    }
}

void PixelImage::SetIndex(int32_t x, int32_t y, uint8_t v)
{
    uint8_t* row = Row(y);
    switch (m_bpp) {
    case 1: {
        uint8_t bit = (uint8_t)(0x80 >> (x & 7));
        row[x >> 3] = v ? (uint8_t)(row[x >> 3] | bit) : (uint8_t)(row[x >> 3] & ~bit);
        break;
    }
    case 4:
        row[x >> 1] = (x & 1) ? (uint8_t)((row[x >> 1] & 0xF0) | (v & 0x0F)) : (uint8_t)((row[x >> 1] & 0x0F) | (v << 4));
        break;
    default: row[x] = v;
    }
}

int PixelTarget::Allocate(const ImageHeader& header)
{
    int rc = PixelImage::Create(header.width, header.height, header.bitsPerPixel, header.palette, image);
    if (rc == SUCCESS) {
        image->xResolution = header.xResolution;
        image->yResolution = header.yResolution;
    }
    return rc;
}

namespace {

const Rgb kVga16[16] = {{0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 0, 0}, {128, 0, 128},
                        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},
                        {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

inline int Luma(int r, int g, int b) { return (r * 299 + g * 587 + b * 114 + 500) / 1000; }

// Row y of the source as B, G, R triples.
void RowToBgr(const PixelImage& s, int32_t y, uint8_t* out)
{
    if (s.Bpp() == 24) {
        memcpy(out, s.Row(y), (size_t)s.Width() * 3);
        return;
    }
    const std::vector<Rgb>& p = s.Palette();
    for (int32_t x = 0; x < s.Width(); ++x) {
        const Rgb& c = p[s.GetIndex(x, y)];
        out[x * 3] = c.b;
        out[x * 3 + 1] = c.g;
        out[x * 3 + 2] = c.r;
    }
}

struct DepthPlan {
    int bpp;
    bool greyTarget = false;
    std::vector<Rgb> palette;
};

DepthPlan PlanDepth(const PixelImage& source, int bpp)
{
    DepthPlan plan;
    plan.bpp = bpp;
    if (bpp == 8) {
        bool grey = true;
        if (source.Bpp() == 24) {
            for (int32_t y = 0; y < source.Height() && grey; ++y) {
                const uint8_t* r = source.Row(y);
                for (int32_t x = 0; x < source.Width(); ++x)
                    if (r[x * 3] != r[x * 3 + 1] || r[x * 3] != r[x * 3 + 2]) {
                        grey = false;
                        break;
                    }
            }
        } else {
            for (const Rgb& c : source.Palette())
                grey = grey && c.r == c.g && c.g == c.b;
        }
        plan.greyTarget = grey;
        plan.palette.resize(256);
        for (int i = 0; i < 256; ++i) {
            if (grey)
                plan.palette[i] = Rgb{(uint8_t)i, (uint8_t)i, (uint8_t)i};
            else if (i < 216)
                plan.palette[i] = Rgb{(uint8_t)(i % 6 * 51), (uint8_t)(i / 6 % 6 * 51), (uint8_t)(i / 36 * 51)};
        }
    } else if (bpp == 4) {
        plan.palette.assign(kVga16, kVga16 + 16);
    } else if (bpp == 1) {
        plan.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    }
    return plan;
}

void BgrToRow(const DepthPlan& plan, const uint8_t* bgr, int32_t width, uint8_t* out)
{
    switch (plan.bpp) {
    case 24:
        memcpy(out, bgr, (size_t)width * 3);
        break;
    case 8:
        for (int32_t x = 0; x < width; ++x) {
            int b = bgr[x * 3], g = bgr[x * 3 + 1], r = bgr[x * 3 + 2];
            out[x] = plan.greyTarget ? (uint8_t)Luma(r, g, b)
                                     : (uint8_t)((b * 5 + 127) / 255 + (g * 5 + 127) / 255 * 6 + (r * 5 + 127) / 255 * 36);
        }
        break;
    case 4:
        for (int32_t x = 0; x < width; ++x) {
            int best = 0;
            long bestD = -1;
            for (int i = 0; i < 16; ++i) {
                long db = kVga16[i].b - bgr[x * 3], dg = kVga16[i].g - bgr[x * 3 + 1], dr = kVga16[i].r - bgr[x * 3 + 2];
                long d = db * db + dg * dg + dr * dr;
                if (bestD < 0 || d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            if (x & 1)
                out[x / 2] = (uint8_t)(out[x / 2] | best);
            else
                out[x / 2] = (uint8_t)(best << 4);
        }
        break;
    case 1:
        memset(out, 0, (size_t)(width + 7) / 8);
        for (int32_t x = 0; x < width; ++x)
            if (Luma(bgr[x * 3 + 2], bgr[x * 3 + 1], bgr[x * 3]) >= 128)
                out[x / 8] = (uint8_t)(out[x / 8] | (0x80 >> (x & 7)));
        break;
    }
}

} // namespace

int ConvertDepth(const PixelImage& source, int bpp, std::unique_ptr<PixelImage>& out)
{
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
        return LERR_INV_BITSPERPIXEL;
    if (bpp == source.Bpp())
        return source.Clone(out);
    GdiFlush();
    DepthPlan plan = PlanDepth(source, bpp);
    std::unique_ptr<PixelImage> image;
    int rc = PixelImage::Create(source.Width(), source.Height(), bpp, plan.palette, image);
    if (rc != SUCCESS)
        return rc;
    std::vector<uint8_t> bgr((size_t)source.Width() * 3);
    for (int32_t y = 0; y < source.Height(); ++y) {
        RowToBgr(source, y, bgr.data());
        BgrToRow(plan, bgr.data(), source.Width(), image->Row(y));
    }
    image->xResolution = source.xResolution;
    image->yResolution = source.yResolution;
    out = std::move(image);
    return SUCCESS;
}

ImageView ConvertedView(const PixelImage& source, int bpp)
{
    if (bpp == source.Bpp())
        return source.View();
    GdiFlush();
    auto plan = std::make_shared<DepthPlan>(PlanDepth(source, bpp));
    auto bgr = std::make_shared<std::vector<uint8_t>>((size_t)source.Width() * 3);
    auto row = std::make_shared<std::vector<uint8_t>>((size_t)StrideOf(source.Width(), bpp));
    ImageView v;
    v.width = source.Width();
    v.height = source.Height();
    v.bitsPerPixel = bpp;
    v.palette = plan->palette;
    v.xResolution = source.xResolution;
    v.yResolution = source.yResolution;
    const PixelImage* s = &source;
    v.row = [s, plan, bgr, row](int32_t y) -> const uint8_t* {
        RowToBgr(*s, y, bgr->data());
        BgrToRow(*plan, bgr->data(), s->Width(), row->data());
        return row->data();
    };
    return v;
}

} // namespace imaging
