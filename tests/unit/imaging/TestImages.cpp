#include "TestImages.h"
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace testimg {

void MakePattern(LBitmapBase& bitmap, int width, int height, int bpp, bool grey)
{
    RGBQUAD palette[256] = {};
    int entries = bpp <= 8 ? 1 << bpp : 0;
    for (int i = 0; i < entries; ++i) {
        if (grey) {
            BYTE v = (BYTE)(i * 255 / (entries - 1));
            palette[i] = RGBQUAD{v, v, v, 0};
        } else {
            palette[i] = RGBQUAD{(BYTE)(i * 37 % 256), (BYTE)(i * 91 % 256), (BYTE)(255 - i * 13 % 256), 0};
        }
    }
    if (bpp == 1 && !grey) {
        palette[0] = RGBQUAD{0, 0, 0, 0};
        palette[1] = RGBQUAD{255, 255, 255, 0};
    }
    bitmap.Create(width, height, bpp, ORDER_BGR, entries ? palette : nullptr);
    std::vector<BYTE> row(bitmap.GetBytesPerLine());
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < width; ++x) {
            int v = (x * 7 + y * 3 + (x / 5 == y / 5 ? 100 : 0)) & 255;
            if (bpp == 24) {
                row[x * 3] = (BYTE)v;
                row[x * 3 + 1] = (BYTE)(x * 255 / (width > 1 ? width - 1 : 1));
                row[x * 3 + 2] = (BYTE)(y * 255 / (height > 1 ? height - 1 : 1));
            } else if (bpp == 8) {
                row[x] = (BYTE)v;
            } else if (bpp == 4) {
                int n = v & 15;
                row[x / 2] |= (BYTE)((x & 1) ? n : n << 4);
            } else if (((x / 3 + y / 2) & 1) || x == y) {
                row[x / 8] |= (BYTE)(0x80 >> (x & 7));
            }
        }
        bitmap.PutRowCol(y, 0, row.data(), row.size());
    }
}

unsigned PixelRgb(const LBitmapBase& bitmap, int x, int y)
{
    std::vector<BYTE> row(bitmap.GetBytesPerLine());
    bitmap.GetRow(y, row.data(), row.size());
    if (bitmap.GetBitsPerPixel() == 24)
        return (unsigned)row[x * 3 + 2] << 16 | (unsigned)row[x * 3 + 1] << 8 | row[x * 3];
    int index;
    switch (bitmap.GetBitsPerPixel()) {
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4; break;
    default: index = row[x];
    }
    HPALETTE pal = bitmap.GetPalette();
    PALETTEENTRY e = {};
    GetPaletteEntries(pal, (UINT)index, 1, &e);
    DeleteObject(pal);
    return (unsigned)e.peRed << 16 | (unsigned)e.peGreen << 8 | e.peBlue;
}

int MaxDifference(const LBitmapBase& a, const LBitmapBase& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return -1;
    int worst = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            unsigned p = PixelRgb(a, x, y), q = PixelRgb(b, x, y);
            for (int s = 0; s < 24; s += 8)
                worst = std::max(worst, std::abs((int)((p >> s) & 255) - (int)((q >> s) & 255)));
        }
    return worst;
}

double MeanDifference(const LBitmapBase& a, const LBitmapBase& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            unsigned p = PixelRgb(a, x, y), q = PixelRgb(b, x, y);
            for (int s = 0; s < 24; s += 8)
                sum += std::abs((int)((p >> s) & 255) - (int)((q >> s) & 255));
        }
    return sum / (3.0 * a.GetWidth() * a.GetHeight());
}

ScratchDir::ScratchDir()
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%simgtest_%lu_%d", base, GetCurrentProcessId(), ++counter);
    CreateDirectoryA(name, nullptr);
    m_path = name;
}

ScratchDir::~ScratchDir()
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((m_path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(Path(fd.cFileName).c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(m_path.c_str());
}

int ScratchDir::FileCount() const
{
    int n = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((m_path + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++n;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a))
        return -1;
    return (long long)a.nFileSizeHigh << 32 | a.nFileSizeLow;
}

std::string ReadFile(const std::string& path)
{
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

} // namespace testimg
