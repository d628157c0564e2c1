// Helpers of the imaging tests: patterned images, pixel reads, a scratch folder.
#pragma once
#include "limaging.h"
#include <string>

namespace testimg {

// A picture with gradients and edges, so that row order, channel order and mirroring show.
// Depths below 24 get a palette of distinct colours (grey ramp for 8 when `grey`).
void MakePattern(LBitmapBase& bitmap, int width, int height, int bitsPerPixel, bool grey = false);
// Colour of a pixel (x, y from the top-left) as 0x00RRGGBB.
unsigned PixelRgb(const LBitmapBase& bitmap, int x, int y);
// Largest channel difference over all pixels; -1 when the sizes differ.
int MaxDifference(const LBitmapBase& a, const LBitmapBase& b);
// Mean channel difference; -1 when the sizes differ.
double MeanDifference(const LBitmapBase& a, const LBitmapBase& b);

// A fresh folder under the temporary folder, removed with its files by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string Path(const std::string& name) const { return m_path + "\\" + name; }
    const std::string& Folder() const { return m_path; }
    // Names of the files in the folder.
    int FileCount() const;
private:
    std::string m_path;
};

bool FileExists(const std::string& path);
long long FileSize(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace testimg
