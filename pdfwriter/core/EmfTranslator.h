// Translates the records of an enhanced metafile (the bytes GetEnhMetaFileBits gives) into
// PDF page content: paths, text with embedded fonts, images and clipping stay vector,
// text stays text. The content is written in the metafile's device pixels with y downward;
// the page places it with one transformation.
#pragma once
#include <string>
#include <vector>

#include "ClipRegion.h"
#include "PdfFont.h"
#include "PdfFormat.h"
#include "RasterImage.h"

namespace ikpdf {

// What the translator needs from the document it draws into.
class EmfHost {
 public:
  virtual ~EmfHost() = default;
  // A font for the page.
  virtual PdfFont* Font(const FontRequest& request) = 0;
  // How `font` shows the glyphs (PdfFont::Show); the host lists the runs' fonts in the page's resources.
  virtual std::vector<PdfFont::Run> ShowGlyphs(PdfFont* font, const std::vector<uint16_t>& glyphs,
                                               std::vector<uint16_t>& codes) = 0;
  virtual std::u16string DecodeAnsi(int charset, const uint8_t* bytes, size_t size) = 0;
  // Makes an image XObject of the bitmap and returns its resource name on the page.
  virtual std::string AddImage(RasterImage image) = 0;
  // Resource name of a graphics state with the blend mode `mode` ("Multiply", "Screen").
  virtual std::string BlendState(const std::string& mode) = 0;
  // A comment record of this system's own (GdiComment) and what it stands for in the content.
  virtual void Comment(const uint8_t* data, size_t size, ContentBuilder& content) = 0;
};

struct EmfTranslateOptions {
  double resolution = 96;  // device pixels per inch (for the metric mapping modes)
};

// Throws PdfError only for a metafile whose header is unreadable; damaged records end the translation.
void TranslateEmf(const uint8_t* emf, size_t size, EmfHost& host, const EmfTranslateOptions& options,
                  ContentBuilder& out);

}  // namespace ikpdf
