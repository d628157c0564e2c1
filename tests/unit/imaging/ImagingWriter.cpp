// Writes one file per format and depth into the folder given as the argument, for checking
// with ImageMagick (identify_check.sh). Exit code 0 when every save succeeded.
#include "TestImages.h"
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: imaging_writer <folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    CreateDirectoryA(folder.c_str(), nullptr);
    struct { const char* name; int format; int bpp; bool grey; } files[] = {
        {"pcx1.pcx", FILE_PCX, 1, false},  {"pcx4.pcx", FILE_PCX, 4, false}, {"pcx8.pcx", FILE_PCX, 8, false},
        {"pcx24.pcx", FILE_PCX, 24, false}, {"bmp1.bmp", FILE_BMP, 1, false}, {"bmp8.bmp", FILE_BMP, 8, false},
        {"bmp24.bmp", FILE_BMP, 24, false}, {"png1.png", FILE_PNG, 1, false}, {"png8.png", FILE_PNG, 8, false},
        {"png24.png", FILE_PNG, 24, false}, {"tif1.tif", FILE_TIF, 1, false}, {"tif8.tif", FILE_TIF, 8, true},
        {"tif24.tif", FILE_TIF, 24, false}, {"lzw1.tif", FILE_TIF_LZW, 1, false}, {"lzw8.tif", FILE_TIF_LZW, 8, false},
        {"lzw24.tif", FILE_TIF_LZW, 24, false}, {"jpg24.jpg", FILE_JPEG, 24, false}, {"jpg8.jpg", FILE_JPEG, 8, true},
    };
    int failures = 0;
    for (auto& f : files) {
        LBitmapBase b;
        testimg::MakePattern(b, 211, 97, f.bpp, f.grey);
        b.SetXResolution(300);
        b.SetYResolution(200);
        int rc = b.Save((folder + "\\" + f.name).c_str(), f.format, 0, 51);
        if (rc != SUCCESS) {
            fprintf(stderr, "%s: %s\n", f.name, LBase::GetErrorString(rc));
            ++failures;
        }
    }
    // Three pages of different widths, in order.
    LBitmapList list;
    for (int n = 1; n <= 3; ++n) {
        LBitmapBase page;
        testimg::MakePattern(page, 100 * n, 50, 24);
        page.SetXResolution(150);
        page.SetYResolution(150);
        list.InsertItem(&page);
    }
    for (int format : {FILE_TIF, FILE_TIF_LZW}) {
        std::string name = folder + (format == FILE_TIF ? "\\pages.tif" : "\\pageslzw.tif");
        int rc = list.Save(name.c_str(), format, 0, 2);
        if (rc != SUCCESS) {
            fprintf(stderr, "%s: %s\n", name.c_str(), LBase::GetErrorString(rc));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
