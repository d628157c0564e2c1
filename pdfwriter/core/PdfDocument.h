// The document being written: pages with their content, images, form fields, document
// information, viewer options and security, streamed to a byte sink as it goes. Works over
// the byte-stream, crypto and font interfaces only; the device context and the COM object
// live elsewhere.
#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "EmfTranslator.h"
#include "PdfWriter.h"

namespace ikpdf {

struct DocumentOptions {
  int imageCompression = 1;     // 0 raw pixels, otherwise Flate (JPEG always passes through)
  int flateLevel = 0;           // 0 zlib's default, 1..9 a level
  bool compressStreams = true;  // page content, fonts
  bool strictFonts = false;     // true: a font without TrueType data fails the page
  bool appearances = true;      // form fields carry appearance streams; false: the viewer builds them
  int compatibility = 1;        // 0 oldest readers (PDF 1.4, RC4 40-bit when encrypted); 1 PDF 1.6+
  int encryptionStrength = 0;   // <= 0 as the compatibility level says, 1 AES-128, >= 2 AES-256
  int fontEmbedding = 1;        // 0 none, 1 subsets, 2 whole fonts
  int pageLayout = 0;           // 0 viewer default, 1 single page, 2 one column, 3 two columns left, 4 right
  int pageMode = 0;             // 0 viewer default, 1 thumbnails, 2 full screen
  bool hideToolbar = false, hideMenubar = false, hideWindowUi = false, fitWindow = false, centerWindow = false;
  bool interpolateImages = false;
};

struct DocumentInfo {
  std::u16string title, subject, author, keywords;
};

struct SecurityRequest {
  bool enabled = false;
  std::u16string userPassword, ownerPassword;
  bool allowPrint = false, allowModify = false, allowCopy = false, allowAnnotate = false;
};

struct TextFieldStyle {
  int charset = 1;
  int fontSize = 12;
  uint32_t color = 0;
  std::u16string face = u"Arial";
  bool italic = false, underline = false, strikeOut = false, multiline = false;
  uint32_t background = 0xFFFFFF;
  std::u16string value;
};

class PdfDocument : public EmfHost {
 public:
  // resolution: device pixels per inch of every page coordinate.
  PdfDocument(CryptoProvider& crypto, FontResolver& fonts, double resolution, bool deterministic);
  ~PdfDocument() override;

  // Starts the file: header, encryption. The sink stays owned by the caller until Finish returns.
  void Begin(ByteSink& sink, const DocumentOptions& options, const SecurityRequest& security);
  bool Begun() const { return writer_ != nullptr; }

  // Page size in resolution units and rotation (0, 90, 180, 270) of the current page.
  void SetPageWidth(double w);
  void SetPageHeight(double h);
  void SetPageRotation(int degrees);
  double PageWidth() const { return width_; }
  double PageHeight() const { return height_; }
  // The current page exists from its first size, drawing, image or field on.
  void TouchPage();
  bool HasOpenPage() const { return pageOpen_; }
  int PageCount() const { return static_cast<int>(pages_.size()) + (pageOpen_ ? 1 : 0); }

  // Loads an image file's bytes (decoded at once) and returns its identifier (1, 2, ...).
  int AddImageFile(Bytes file);
  // A buffer of `size` bytes for the next image file, in the memory of a file already encoded
  // when there is one: memory the process has just been given costs more to touch than to fill.
  Bytes ImageBuffer(size_t size);
  bool HasImage(int id) const { return images_.count(id) != 0; }
  // Smoothing (/Interpolate) of the images placed from now on.
  void SetInterpolate(bool on) { options_.interpolateImages = on; }
  // Places image `id` at (x, y) with size (w, h), resolution units from the top-left of the page.
  // Into the background (beneath everything) or at the current end of the page's own content.
  void DrawImage(int id, double x, double y, double w, double h, bool background);
  // The comment bytes that make the metafile translation place an image in drawing order.
  static Bytes ImageComment(int id, double x, double y, double w, double h);

  // Adds the translated metafile of the current page.
  void AddPageDrawing(const uint8_t* emf, size_t size);

  void AddCheckBox(const std::u16string& name, int l, int t, int r, int b);
  void AddTextField(const std::u16string& name, int l, int t, int r, int b);
  // Properties of the field created last; false when there is none (or it is of the other kind).
  bool SetChecked(bool checked);
  TextFieldStyle* LastTextField();

  void ClosePage();  // the next page starts with the size of this one
  // Writes the rest and the trailer. Throws PdfError when the document has no page.
  void Finish(const DocumentInfo& info);

  // EmfHost
  PdfFont* Font(const FontRequest& request) override;
  std::vector<PdfFont::Run> ShowGlyphs(PdfFont* font, const std::vector<uint16_t>& glyphs,
                                       std::vector<uint16_t>& codes) override;
  std::u16string DecodeAnsi(int charset, const uint8_t* bytes, size_t size) override;
  std::string AddImage(RasterImage image) override;
  std::string BlendState(const std::string& mode) override;
  void Comment(const uint8_t* data, size_t size, ContentBuilder& content) override;

 private:
  struct Image {
    Bytes file;          // an image file, decoded when it is encoded
    RasterImage raster;  // or an image already decoded
    int object = 0;
  };
  struct Field {
    bool checkBox = false;
    std::u16string name;
    double x1, y1, x2, y2;  // points, PDF space
    bool checked = false;
    TextFieldStyle text;
    int object = 0;
    int page = 0;  // page object
  };
  struct Page {
    int object = 0;
    std::string contentObjects;
    double widthPt = 0, heightPt = 0;
    int rotation = 0;
    std::string resources;
    std::vector<int> annots;
  };
  struct EncodeJob {
    Bytes file;
    RasterImage raster;
    int object = 0, mask = 0;
    bool interpolate = false;
    EncodedImage result;
    std::string error;
    bool done = false;
    size_t cost = 0;  // bytes the job holds at most while it is encoded
  };

  void Random(uint8_t* out, size_t size);
  void StartWorkers();
  void WorkerLoop();
  void Submit(std::unique_ptr<EncodeJob> job);
  void WriteFinishedJobs(bool waitAll);
  int ImageObject(int id);
  std::string ImageOp(int id, double x, double y, double w, double h);
  void WriteField(Field& f);
  std::string CheckAppearance(bool on, const Field& f);
  std::string TextAppearance(Field& f, PdfFont* font);
  std::u16string UniqueName(const std::u16string& name);
  int Level() const;
  FontEmbedding Embedding() const;

  CryptoProvider& crypto_;
  FontResolver& fontResolver_;
  double res_;
  bool deterministic_;
  uint64_t randomCounter_ = 0;
  DocumentOptions options_;
  std::unique_ptr<StandardSecurity> security_;
  std::unique_ptr<PdfWriter> writer_;
  Bytes fileId_;
  int pagesObject_ = 0;

  double width_, height_;
  int rotation_ = 0;
  bool pageOpen_ = false;
  ContentBuilder background_, direct_, drawing_;
  std::map<std::string, int> pageFonts_, pageImages_, pageStates_;
  std::vector<Page> pages_;
  int currentPageObject_ = 0;
  std::vector<int> currentAnnots_;

  std::map<int, Image> images_;
  int nextImageId_ = 1;
  std::map<FontRequest, PdfFont*> fontsByRequest_;
  std::map<std::string, std::unique_ptr<PdfFont>> fontsByFace_;
  std::map<std::string, int> blendStates_;
  std::vector<Field> fields_;
  std::map<std::u16string, int> fieldNames_;
  int formHelv_ = 0, formZapf_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<EncodeJob*> queue_;
  std::vector<std::unique_ptr<EncodeJob>> jobs_;
  size_t jobsCost_ = 0;  // the sum of the costs of jobs_
  // The memory of image files already encoded, kept for the next ones (ImageBuffer).
  std::vector<Bytes> spare_;
  // The jobs hold at most about this much (three 300-dpi A4 colour pages); the spare buffers
  // come beside them.
  static constexpr size_t kJobBudget = 100u << 20;
  static constexpr size_t kSpareBuffers = 2;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace ikpdf
