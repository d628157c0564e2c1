// bench_imaging make <folder>                  writes the A4 test page as page.png, page.tif, page.jpg
// bench_imaging convert <in> <out> <format> [quality]
//                                              loads and saves, prints "load_ms save_ms"
// bench_imaging op <in> <rotate-any|brightness|contrast>
//                                              loads, then times only the page-image change: "ms"
// bench_imaging memory <idle|make|load|save|rotate|rotate-any|brightness|undo> [file]
//                                              runs one operation for run.sh's memory figures
#include "limaging.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double Now()
{
    LARGE_INTEGER c, f;
    QueryPerformanceCounter(&c);
    QueryPerformanceFrequency(&f);
    return (double)c.QuadPart * 1000.0 / (double)f.QuadPart;
}

// A scanned-letter-like page: white paper, lines of dark "words", a photo-like block.
void MakePage(LBitmapBase& page)
{
    const int w = 2480, h = 3508;
    page.Create(w, h, 24);
    page.Fill(RGB(250, 250, 246));
    page.SetXResolution(300);
    page.SetYResolution(300);
    HDC dc = page.CreateLeadDC();
    HBRUSH ink = CreateSolidBrush(RGB(30, 30, 40));
    unsigned seed = 7;
    for (int line = 0; line < 90; ++line) {
        int y = 300 + line * 32;
        if (y > 2300)
            break;
        for (int x = 250; x < 2230;) {
            seed = seed * 1103515245u + 12345u;
            int word = 40 + (seed >> 16) % 160;
            RECT r = {x, y, std::min(x + word, 2230), y + 18};
            FillRect(dc, &r, ink);
            x += word + 22;
        }
    }
    DeleteObject(ink);
    page.DeleteLeadDC(dc);
    std::string row(page.GetBytesPerLine(), '\0');
    for (int y = 2450; y < 3300; ++y) {
        page.GetRow(y, &row[0], row.size());
        for (int x = 300; x < 2180; ++x) {
            seed = seed * 1103515245u + 12345u;
            int noise = (int)((seed >> 24) & 15);
            row[x * 3] = (char)((x / 8 + noise) & 255);
            row[x * 3 + 1] = (char)((y / 4 + x / 16 + noise) & 255);
            row[x * 3 + 2] = (char)((200 - y / 20 + noise) & 255);
        }
        page.PutRowCol(y, 0, row.data(), row.size());
    }
}

// The page-image changes measured against ImageMagick: a straightening turn of 7.5 degrees
// (white corners, the page grown to hold it), 10 % more brightness, 20 % more contrast.
int PageChange(LBitmap& page, const std::string& op)
{
    if (op == "rotate-any")
        return page.Rotate(750, ROTATE_RESIZE, RGB(255, 255, 255));
    if (op == "brightness")
        return page.ChangeIntensity(100);
    if (op == "contrast")
        return page.ChangeContrast(200);
    return LERR_INV_PARAMETER;
}

int Fail(const char* what, int rc)
{
    fprintf(stderr, "%s: %s\n", what, LBase::GetErrorString(rc));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "make") == 0) {
        LBitmapBase page;
        MakePage(page);
        std::string folder = argv[2];
        int rc = page.Save((folder + "\\page.png").c_str(), FILE_PNG, 0, 2);
        if (rc == SUCCESS)
            rc = page.Save((folder + "\\page.tif").c_str(), FILE_TIF, 0, 2);
        if (rc == SUCCESS)
            rc = page.Save((folder + "\\page.jpg").c_str(), FILE_JPEG, 0, 51);
        return rc == SUCCESS ? 0 : Fail("make", rc);
    }
    if (argc >= 5 && strcmp(argv[1], "convert") == 0) {
        LBitmapBase page;
        double t0 = Now();
        int rc = page.Load(argv[2]);
        if (rc != SUCCESS)
            return Fail("load", rc);
        double t1 = Now();
        rc = page.Save(argv[3], atoi(argv[4]), 0, argc > 5 ? atoi(argv[5]) : 2);
        if (rc != SUCCESS)
            return Fail("save", rc);
        double t2 = Now();
        printf("%.0f %.0f\n", t1 - t0, t2 - t1);
        return 0;
    }
    if (argc >= 4 && strcmp(argv[1], "op") == 0) {
        LBitmap page;
        int rc = page.Load(argv[2]);
        if (rc != SUCCESS)
            return Fail("load", rc);
        double t0 = Now();
        rc = PageChange(page, argv[3]);
        if (rc != SUCCESS)
            return Fail(argv[3], rc);
        printf("%.0f\n", Now() - t0);
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "memory") == 0) {
        // Only the operation: run.sh reads the process's peak resident memory from outside
        // (the Windows counters of this platform miss DIB sections) and compares the runs.
        std::string op = argv[2];
        const char* file = argc > 3 ? argv[3] : "";
        LBitmap page;
        int rc = SUCCESS;
        if (op == "load") {
            rc = page.Load(file);
        } else if (op != "idle") {
            MakePage(page);
            if (op == "save") {
                rc = page.Save(file, FILE_PNG, 0, 2);
            } else if (op == "rotate") {
                rc = page.Rotate(9000, ROTATE_RESIZE, RGB(255, 255, 255));
            } else if (op == "rotate-any" || op == "brightness") {
                rc = PageChange(page, op);
            } else if (op == "undo") {
                LBitmapBase undo;
                rc = undo.Copy(page);       // the page's undo copy
                if (rc == SUCCESS)
                    rc = page.Copy(undo);   // and the undo itself
            }
        }
        return rc == SUCCESS ? 0 : Fail(op.c_str(), rc);
    }
    fprintf(stderr, "usage: bench_imaging make <folder> | convert <in> <out> <format> [quality] | op <in> <change> | memory <op> <file>\n");
    return 2;
}
