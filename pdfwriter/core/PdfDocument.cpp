#include "PdfDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "Deflate.h"

namespace ikpdf {
namespace {

const char kImageComment[8] = {'I', 'K', 'P', 'D', 'F', 'I', 'M', 'G'};

std::string Ref(int obj) { return std::to_string(obj) + " 0 R"; }

std::string RgbOf(uint32_t c) {
  return Num((c & 0xFF) / 255.0) + " " + Num(((c >> 8) & 0xFF) / 255.0) + " " + Num(((c >> 16) & 0xFF) / 255.0);
}

}  // namespace

PdfDocument::PdfDocument(CryptoProvider& crypto, FontResolver& fonts, double resolution, bool deterministic)
    : crypto_(crypto), fontResolver_(fonts), res_(resolution > 0 ? resolution : 96), deterministic_(deterministic) {
  width_ = 8.27 * res_;  // A4 until the caller gives a size
  height_ = 11.69 * res_;
}

PdfDocument::~PdfDocument() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void PdfDocument::Random(uint8_t* out, size_t size) {
  if (!deterministic_) {
    crypto_.Random(out, size);
    return;
  }
  // Test mode: a fixed sequence, so equal inputs give byte-equal files.
  while (size) {
    uint8_t seed[16] = "ikpdf-fixed";
    std::memcpy(seed + 12, &randomCounter_, 4);
    ++randomCounter_;
    Bytes h = crypto_.Hash(HashAlg::Md5, seed, sizeof seed);
    size_t n = std::min(size, h.size());
    std::memcpy(out, h.data(), n);
    out += n;
    size -= n;
  }
}

int PdfDocument::Level() const {
  return options_.flateLevel >= 1 && options_.flateLevel <= 9 ? options_.flateLevel : 6;
}

void PdfDocument::Begin(ByteSink& sink, const DocumentOptions& options, const SecurityRequest& security) {
  options_ = options;
  fileId_.resize(16);
  Random(fileId_.data(), fileId_.size());
  std::string version = options_.compatibility <= 0 ? "1.4" : "1.6";
  if (security.enabled) {
    SecuritySettings s;
    s.userPassword = Utf16ToUtf8(security.userPassword);
    s.ownerPassword = Utf16ToUtf8(security.ownerPassword);
    s.allowPrint = security.allowPrint;
    s.allowModify = security.allowModify;
    s.allowCopy = security.allowCopy;
    s.allowAnnotate = security.allowAnnotate;
    if (options_.encryptionStrength >= 2) s.method = EncryptionMethod::Aes256;
    else if (options_.encryptionStrength == 1) s.method = EncryptionMethod::Aes128;
    else s.method = options_.compatibility <= 0 ? EncryptionMethod::Rc4_40 : EncryptionMethod::Aes128;
    security_ = std::make_unique<StandardSecurity>(crypto_, s, fileId_,
                                                   [this](uint8_t* p, size_t n) { Random(p, n); });
    if (std::string(security_->MinimumVersion()) > version) version = security_->MinimumVersion();
  }
  writer_ = std::make_unique<PdfWriter>(sink, version);
  writer_->SetSecurity(security_.get());
  pagesObject_ = writer_->Reserve();
  StartWorkers();
}

// ---- pages ----

void PdfDocument::SetPageWidth(double w) {
  if (!(w * 72 / res_ >= 3 && w * 72 / res_ <= 14400)) throw PdfError("The page width is out of range.");
  width_ = w;
}

void PdfDocument::SetPageHeight(double h) {
  if (!(h * 72 / res_ >= 3 && h * 72 / res_ <= 14400)) throw PdfError("The page height is out of range.");
  height_ = h;
}

void PdfDocument::SetPageRotation(int degrees) {
  if (degrees % 90 != 0 || degrees < 0 || degrees >= 360) throw PdfError("The page rotation must be 0, 90, 180 or 270.");
  rotation_ = degrees;
}

void PdfDocument::TouchPage() {
  if (!writer_) throw PdfError("The document has not been begun.");
  if (pageOpen_) return;
  pageOpen_ = true;
  currentPageObject_ = writer_->Reserve();
}

void PdfDocument::ClosePage() {
  TouchPage();
  Page page;
  page.object = currentPageObject_;
  page.widthPt = width_ * 72 / res_;
  page.heightPt = height_ * 72 / res_;
  page.rotation = rotation_;
  ContentBuilder c;
  c << "q " << Num(72 / res_, 6) << " 0 0 " << Num(-72 / res_, 6) << " 0 " << Num(page.heightPt, 4) << " cm\n";
  c.str() += background_.str();
  c.str() += direct_.str();
  c.str() += drawing_.str();
  c << "Q\n";
  int contents = writer_->Reserve();
  const std::string& s = c.str();
  if (options_.compressStreams)
    writer_->WriteStream(contents, "/Filter /FlateDecode",
                         Deflate(reinterpret_cast<const uint8_t*>(s.data()), s.size(), Level()));
  else
    writer_->WriteStream(contents, "", reinterpret_cast<const uint8_t*>(s.data()), s.size());
  std::string res = "/ProcSet [/PDF /Text /ImageB /ImageC /ImageI]";
  auto dict = [](const char* key, const std::map<std::string, int>& m) {
    if (m.empty()) return std::string();
    std::string d = std::string(" /") + key + " <<";
    for (auto& [name, obj] : m) d += " /" + name + " " + Ref(obj);
    return d + " >>";
  };
  res += dict("Font", pageFonts_) + dict("XObject", pageImages_) + dict("ExtGState", pageStates_);
  std::string body = "<< /Type /Page /Parent " + Ref(pagesObject_) + " /MediaBox [0 0 " + Num(page.widthPt) + " " +
                     Num(page.heightPt) + "] /Contents " + Ref(contents) + " /Resources << " + res + " >>";
  if (rotation_) body += " /Rotate " + std::to_string(rotation_);
  if (!currentAnnots_.empty()) {
    body += " /Annots [";
    for (int a : currentAnnots_) body += Ref(a) + " ";
    body += "]";
  }
  writer_->WriteObject(page.object, body + " >>");
  pages_.push_back(page);
  pageOpen_ = false;
  background_ = ContentBuilder();
  direct_ = ContentBuilder();
  drawing_ = ContentBuilder();
  pageFonts_.clear();
  pageImages_.clear();
  pageStates_.clear();
  currentAnnots_.clear();
  WriteFinishedJobs(false);
}

void PdfDocument::AddPageDrawing(const uint8_t* emf, size_t size) {
  TouchPage();
  EmfTranslateOptions o;
  o.resolution = res_;
  TranslateEmf(emf, size, *this, o, drawing_);
}

// ---- images ----

int PdfDocument::AddImageFile(Bytes file) {
  if (!writer_) throw PdfError("The document has not been begun.");
  Image img;
  DecodeImageFile(file, true);  // refuses a damaged file now; the pixels are converted by a worker
  img.file = std::move(file);
  int id = nextImageId_++;
  images_[id] = std::move(img);
  return id;
}

int PdfDocument::ImageObject(int id) {
  auto it = images_.find(id);
  if (it == images_.end()) throw PdfError("There is no image with the identifier " + std::to_string(id) + ".");
  Image& img = it->second;
  if (!img.object) {
    auto job = std::make_unique<EncodeJob>();
    job->object = img.object = writer_->Reserve();
    // Whether a PNG file has a soft mask is known only after decoding: its number is reserved
    // beforehand and stays a null object when the image turns out opaque.
    if (!img.raster.alpha.empty() || (!img.file.empty() && img.file[0] == 0x89)) job->mask = writer_->Reserve();
    job->interpolate = options_.interpolateImages;
    job->raster = std::move(img.raster);
    job->file = std::move(img.file);
    img.raster = RasterImage();
    img.file = Bytes();
    Submit(std::move(job));
  }
  return img.object;
}

std::string PdfDocument::ImageOp(int id, double x, double y, double w, double h) {
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h)) || w <= 0 || h <= 0)
    throw PdfError("The image's place on the page is not valid.");
  int obj = ImageObject(id);
  std::string name = "Im" + std::to_string(obj);
  pageImages_[name] = obj;
  return "q " + Num(w, 4) + " 0 0 " + Num(-h, 4) + " " + Num(x, 4) + " " + Num(y + h, 4) + " cm /" + name + " Do Q\n";
}

void PdfDocument::DrawImage(int id, double x, double y, double w, double h, bool background) {
  TouchPage();
  std::string op = ImageOp(id, x, y, w, h);
  (background ? background_ : direct_) << op;
}

Bytes PdfDocument::ImageComment(int id, double x, double y, double w, double h) {
  Bytes b(kImageComment, kImageComment + 8);
  int32_t i = id;
  b.insert(b.end(), reinterpret_cast<uint8_t*>(&i), reinterpret_cast<uint8_t*>(&i) + 4);
  for (double v : {x, y, w, h}) b.insert(b.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 8);
  return b;
}

void PdfDocument::Comment(const uint8_t* data, size_t size, ContentBuilder& content) {
  if (size < 44 || std::memcmp(data, kImageComment, 8) != 0) return;
  int32_t id;
  double v[4];
  std::memcpy(&id, data + 8, 4);
  std::memcpy(v, data + 12, 32);
  content << ImageOp(id, v[0], v[1], v[2], v[3]);
}

std::string PdfDocument::AddImage(RasterImage image) {
  int id = nextImageId_++;
  images_[id].raster = std::move(image);
  int obj = ImageObject(id);
  images_.erase(id);
  std::string name = "Im" + std::to_string(obj);
  pageImages_[name] = obj;
  return name;
}

std::string PdfDocument::BlendState(const std::string& mode) {
  int& obj = blendStates_[mode];
  if (!obj) obj = writer_->Reserve();
  std::string name = "GS" + std::to_string(obj);
  pageStates_[name] = obj;
  return name;
}

void PdfDocument::StartWorkers() {
  unsigned n = std::thread::hardware_concurrency();
  n = std::max(1u, std::min(n, 8u));
  for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void PdfDocument::WorkerLoop() {
  for (;;) {
    EncodeJob* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    ImageEncodeOptions o;
    o.compress = options_.imageCompression != 0;
    o.level = Level();
    o.interpolate = job->interpolate;
    try {
      job->result = job->file.empty() ? EncodeImage(job->raster, o) : EncodeImageFile(job->file, o);
    } catch (const std::exception& e) {
      job->error = e.what();
    }
    job->raster = RasterImage();
    Bytes file = std::move(job->file);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->done = true;
      // The job holds its result only; the file's memory serves the next image file.
      const size_t released = std::min(job->cost, file.size());
      job->cost -= released;
      jobsCost_ -= released;
      if (file.capacity() && spare_.size() < kSpareBuffers) {
        spare_.push_back(std::move(file));
      }
    }
    finished_.notify_all();
  }
}

void PdfDocument::Submit(std::unique_ptr<EncodeJob> job) {
  if (!job->file.empty() && EncodesInPlace(job->file)) {
    // Read in place: the file and its compressed form, about a tenth of it for a page.
    job->cost = job->file.size() + job->file.size() / 8;
  } else {
    // A job holds its file, the pixels decoded from it and the compressed result (at most about
    // the pixels' size) at the same time.
    job->cost = 2 * (job->file.size() + job->raster.pixels.size() + job->raster.alpha.size()) + job->file.size();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job.get());
    jobsCost_ += job->cost;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  // Bounds the memory held while the caller keeps handing over pages: at most one job per
  // worker, and no more than the budget in bytes unless a single job needs more.
  const size_t limit = workers_.size();
  for (;;) {
    WriteFinishedJobs(false);
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_.size() <= limit && (jobsCost_ <= kJobBudget || jobs_.size() <= 1)) return;
    finished_.wait(lock, [this] {
      return std::any_of(jobs_.begin(), jobs_.end(), [](const std::unique_ptr<EncodeJob>& j) { return j->done; });
    });
  }
}

Bytes PdfDocument::ImageBuffer(size_t size) {
  Bytes buffer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto fits = std::find_if(spare_.begin(), spare_.end(), [size](const Bytes& b) { return b.capacity() >= size; });
    if (fits != spare_.end()) {
      buffer = std::move(*fits);
      spare_.erase(fits);
    }
  }
  buffer.resize(size);
  return buffer;
}

void PdfDocument::WriteFinishedJobs(bool waitAll) {
  for (;;) {
    std::vector<std::unique_ptr<EncodeJob>> ready;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (waitAll)
        finished_.wait(lock, [this] {
          return jobs_.empty() ||
                 std::any_of(jobs_.begin(), jobs_.end(), [](const std::unique_ptr<EncodeJob>& j) { return j->done; });
        });
      for (auto it = jobs_.begin(); it != jobs_.end();) {
        if ((*it)->done) {
          jobsCost_ -= (*it)->cost;
          ready.push_back(std::move(*it));
          it = jobs_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& j : ready) {
      if (!j->error.empty()) throw PdfError(j->error);
      std::string dict = j->result.dict;
      if (j->mask && j->result.hasMask) {
        writer_->WriteStream(j->mask, j->result.maskDict, j->result.maskData);
        dict += " /SMask " + Ref(j->mask);
      } else if (j->mask) {
        writer_->WriteObject(j->mask, "null");  // reserved for a PNG that turned out opaque
      }
      writer_->WriteStream(j->object, dict, j->result.data);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!waitAll || jobs_.empty()) return;
  }
}

// ---- fonts ----

PdfFont* PdfDocument::Font(const FontRequest& request) {
  auto known = fontsByRequest_.find(request);
  if (known != fontsByRequest_.end()) return known->second;
  ResolvedFont resolved = fontResolver_.Resolve(request);
  std::unique_ptr<TrueTypeFont> ttf;
  std::string key = "standard";
  if (resolved.source) {
    try {
      ttf = std::make_unique<TrueTypeFont>(*resolved.source);
      key = resolved.face + "|" + ttf->postScriptName + "|" + std::to_string(ttf->numGlyphs) + "|" +
            std::to_string(ttf->weightClass) + (ttf->italic ? "i" : "");
    } catch (const PdfError&) {
      ttf.reset();
    }
  }
  if (!ttf && options_.strictFonts)
    throw PdfError("The font \"" + Utf16ToUtf8(request.face) + "\" cannot be embedded.");
  std::unique_ptr<PdfFont>& slot = fontsByFace_[key];
  if (!slot) {
    int obj = writer_->Reserve();
    slot = std::make_unique<PdfFont>(obj, "F" + std::to_string(obj), resolved.face, std::move(ttf));
  }
  fontsByRequest_[request] = slot.get();
  return slot.get();
}

FontEmbedding PdfDocument::Embedding() const {
  return options_.fontEmbedding <= 0   ? FontEmbedding::None
         : options_.fontEmbedding == 1 ? FontEmbedding::Subset
                                       : FontEmbedding::Full;
}

std::vector<PdfFont::Run> PdfDocument::ShowGlyphs(PdfFont* font, const std::vector<uint16_t>& glyphs,
                                                  std::vector<uint16_t>& codes) {
  std::vector<PdfFont::Run> runs = font->Show(*writer_, Embedding(), glyphs, codes);
  for (const PdfFont::Run& r : runs) pageFonts_[r.resource] = r.object;
  return runs;
}

std::u16string PdfDocument::DecodeAnsi(int charset, const uint8_t* bytes, size_t size) {
  return fontResolver_.DecodeAnsi(charset, bytes, size);
}

// ---- form fields ----

std::u16string PdfDocument::UniqueName(const std::u16string& name) {
  // A period separates the levels of a field name, and control characters have no place in it.
  std::u16string clean;
  for (char16_t c : name) clean += (c == u'.' || c < 0x20) ? u'_' : c;
  if (clean.empty()) clean = u"Field";
  int& seen = fieldNames_[clean];
  ++seen;
  if (seen == 1) return clean;
  // A later field of the same name gets the first free suffix "_2", "_3", ...
  for (int n = seen;; ++n) {
    std::u16string candidate = clean + u"_" + Utf8ToUtf16(std::to_string(n));
    if (!fieldNames_.count(candidate)) {
      fieldNames_[candidate] = 1;
      return candidate;
    }
  }
}

void PdfDocument::AddCheckBox(const std::u16string& name, int l, int t, int r, int b) {
  AddTextField(name, l, t, r, b);
  fields_.back().checkBox = true;
}

void PdfDocument::AddTextField(const std::u16string& name, int l, int t, int r, int b) {
  TouchPage();
  Field f;
  f.name = UniqueName(name);
  double k = 72 / res_, h = height_ * 72 / res_;
  f.x1 = std::min(l, r) * k;
  f.x2 = std::max(l, r) * k;
  f.y1 = h - std::max(t, b) * k;
  f.y2 = h - std::min(t, b) * k;
  f.object = writer_->Reserve();
  f.page = currentPageObject_;
  currentAnnots_.push_back(f.object);
  fields_.push_back(std::move(f));
}

bool PdfDocument::SetChecked(bool checked) {
  if (fields_.empty() || !fields_.back().checkBox) return false;
  fields_.back().checked = checked;
  return true;
}

TextFieldStyle* PdfDocument::LastTextField() {
  if (fields_.empty() || fields_.back().checkBox) return nullptr;
  return &fields_.back().text;
}

std::string PdfDocument::CheckAppearance(bool on, const Field& f) {
  double w = f.x2 - f.x1, h = f.y2 - f.y1, s = std::min(w, h);
  ContentBuilder c;
  c << "1 g 0 0 " << Num(w) << " " << Num(h) << " re f 0 G 0.75 w 0.375 0.375 " << Num(w - 0.75) << " "
    << Num(h - 0.75) << " re S\n";
  if (on) {
    double x0 = (w - s) / 2, y0 = (h - s) / 2;
    c << "q 0 G 1 J 1 j " << Num(std::max(1.0, s / 8)) << " w " << Num(x0 + s * 0.2) << " " << Num(y0 + s * 0.5)
      << " m " << Num(x0 + s * 0.42) << " " << Num(y0 + s * 0.22) << " l " << Num(x0 + s * 0.82) << " "
      << Num(y0 + s * 0.8) << " l S Q\n";
  }
  int obj = writer_->Reserve();
  const std::string& str = c.str();
  writer_->WriteStream(obj, "/Type /XObject /Subtype /Form /BBox [0 0 " + Num(w) + " " + Num(h) + "]",
                       reinterpret_cast<const uint8_t*>(str.data()), str.size());
  return Ref(obj);
}

std::string PdfDocument::TextAppearance(Field& f, PdfFont* font) {
  const TextFieldStyle& st = f.text;
  double w = f.x2 - f.x1, h = f.y2 - f.y1, size = st.fontSize > 0 ? st.fontSize : 12;
  const TrueTypeFont* t = font->Ttf();
  double asc = (t ? t->winAscent / double(t->unitsPerEm) : 0.9) * size;
  double desc = (t ? t->winDescent / double(t->unitsPerEm) : 0.21) * size;
  std::vector<std::u16string> lines(1);
  for (size_t i = 0; i < st.value.size(); ++i) {
    char16_t c = st.value[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < st.value.size() && st.value[i + 1] == u'\n') ++i;
      if (!st.multiline) break;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  ContentBuilder c;
  c << RgbOf(st.background) << " rg 0 0 " << Num(w) << " " << Num(h) << " re f\n/Tx BMC q 1 1 " << Num(w - 2) << " "
    << Num(h - 2) << " re W n\n";
  double y = st.multiline ? h - 2 - asc : (h - (asc + desc)) / 2 + desc;
  std::map<std::string, int> fonts;
  for (const std::u16string& line : lines) {
    if (!line.empty()) {
      std::vector<uint16_t> glyphs, codes;
      double width = 0;
      for (char16_t ch : line) {
        glyphs.push_back(font->UseChar(ch));
        width += font->Advance1000(glyphs.back()) * size / 1000;
      }
      c << "BT " << RgbOf(st.color) << " rg 2 " << Num(y) << " Td";
      for (const PdfFont::Run& run : font->Show(*writer_, Embedding(), glyphs, codes)) {
        std::string text;
        for (size_t i = run.first; i < run.first + run.count; ++i) text += run.Hex(codes[i]);
        c << " /" << run.resource << " " << Num(size) << " Tf <" << text << "> Tj";
        fonts[run.resource] = run.object;
      }
      c << " ET\n";
      double th = std::max(size / 16, 0.5);
      auto bar = [&](double offset) {
        c << RgbOf(st.color) << " rg 2 " << Num(y + offset - th / 2) << " " << Num(width) << " " << Num(th) << " re f\n";
      };
      if (st.underline) bar(t ? t->underlinePosition * size / t->unitsPerEm : -size * 0.1);
      if (st.strikeOut) bar(t ? t->strikeoutPosition * size / t->unitsPerEm : size * 0.25);
    }
    y -= asc + desc;
  }
  c << "Q EMC\n";
  int obj = writer_->Reserve();
  const std::string& str = c.str();
  std::string fontList;
  for (auto& [name, object] : fonts) fontList += " /" + name + " " + Ref(object);
  writer_->WriteStream(obj,
                       "/Type /XObject /Subtype /Form /BBox [0 0 " + Num(w) + " " + Num(h) + "] /Resources << /Font <<" +
                           fontList + " >> >>",
                       reinterpret_cast<const uint8_t*>(str.data()), str.size());
  return Ref(obj);
}

void PdfDocument::WriteField(Field& f) {
  std::string rect = "[" + Num(f.x1) + " " + Num(f.y1) + " " + Num(f.x2) + " " + Num(f.y2) + "]";
  std::string body = "<< /Type /Annot /Subtype /Widget /F 4 /P " + Ref(f.page) + " /Rect " + rect + " /T " +
                     writer_->TextString(f.object, f.name);
  auto str = [&](const std::string& s) { return writer_->String(f.object, Bytes(s.begin(), s.end())); };
  if (f.checkBox) {
    if (!formZapf_) formZapf_ = writer_->Reserve();
    const char* state = f.checked ? "/Yes" : "/Off";
    body += " /FT /Btn /V " + std::string(state) + " /AS " + state + " /MK << /BG [1 1 1] /BC [0 0 0] /CA " +
            str("4") + " >> /DA " + str("/ZaDb 0 Tf 0 g");
    if (options_.appearances)
      body += " /AP << /N << /Yes " + CheckAppearance(true, f) + " /Off " + CheckAppearance(false, f) + " >> >>";
  } else {
    const TextFieldStyle& st = f.text;
    FontRequest rq;
    rq.face = st.face.empty() ? u"Arial" : st.face;
    rq.italic = st.italic;
    rq.charset = st.charset;
    PdfFont* font = Font(rq);
    int simple = font->SimpleFontObject(*writer_);
    std::string da = "/F" + std::to_string(simple) + " " + Num(st.fontSize > 0 ? st.fontSize : 12) + " Tf " +
                     RgbOf(st.color) + " rg";
    body += " /FT /Tx /Ff " + std::to_string(st.multiline ? 4096 : 0) + " /V " + writer_->TextString(f.object, st.value) +
            " /DA " + str(da) + " /Q 0 /MK << /BG [" + RgbOf(st.background) + "] >>";
    if (options_.appearances) body += " /AP << /N " + TextAppearance(f, font) + " >>";
  }
  writer_->WriteObject(f.object, body + " >>");
}

// ---- the end ----

void PdfDocument::Finish(const DocumentInfo& info) {
  if (!writer_) throw PdfError("The document has not been begun.");
  if (pageOpen_) ClosePage();
  if (pages_.empty()) throw PdfError("The document has no page.");
  for (Field& f : fields_) WriteField(f);
  WriteFinishedJobs(true);
  for (auto& [key, font] : fontsByFace_) font->Write(*writer_, Embedding(), options_.compressStreams, Level());
  for (auto& [mode, obj] : blendStates_) writer_->WriteObject(obj, "<< /Type /ExtGState /BM /" + mode + " >>");
  std::string kids;
  for (const Page& p : pages_) kids += Ref(p.object) + " ";
  writer_->WriteObject(pagesObject_, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");

  int infoObj = writer_->Reserve();
  std::string date = deterministic_ ? "D:20000101000000Z" : "";
  if (date.empty()) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    date = PdfDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  }
  std::string infoBody = "<<";
  auto entry = [&](const char* key, const std::u16string& v) {
    if (!v.empty()) infoBody += std::string(" /") + key + " " + writer_->TextString(infoObj, v);
  };
  entry("Title", info.title);
  entry("Subject", info.subject);
  entry("Author", info.author);
  entry("Keywords", info.keywords);
  entry("Producer", u"Pressline ikpdf");
  entry("CreationDate", Utf8ToUtf16(date));
  entry("ModDate", Utf8ToUtf16(date));
  writer_->WriteObject(infoObj, infoBody + " >>");

  int catalog = writer_->Reserve();
  std::string cat = "<< /Type /Catalog /Pages " + Ref(pagesObject_);
  static const char* const layouts[] = {"", "SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight"};
  static const char* const modes[] = {"", "UseThumbs", "FullScreen"};
  int layout = std::clamp(options_.pageLayout, 0, 4), mode = std::clamp(options_.pageMode, 0, 2);
  if (layout) cat += std::string(" /PageLayout /") + layouts[layout];
  if (mode) cat += std::string(" /PageMode /") + modes[mode];
  std::string prefs;
  if (options_.hideToolbar) prefs += " /HideToolbar true";
  if (options_.hideMenubar) prefs += " /HideMenubar true";
  if (options_.hideWindowUi) prefs += " /HideWindowUI true";
  if (options_.fitWindow) prefs += " /FitWindow true";
  if (options_.centerWindow) prefs += " /CenterWindow true";
  if (!prefs.empty()) cat += " /ViewerPreferences <<" + prefs + " >>";
  if (security_ && security_->NeedsExtensionLevel())
    cat += " /Extensions << /ADBE << /BaseVersion /1.7 /ExtensionLevel 8 >> >>";
  if (!fields_.empty()) {
    if (!formHelv_) formHelv_ = writer_->Reserve();
    std::string fonts = " /Helv " + Ref(formHelv_);
    if (formZapf_) fonts += " /ZaDb " + Ref(formZapf_);
    std::string list;
    for (const Field& f : fields_) list += Ref(f.object) + " ";
    std::string daFonts;
    // Only fonts that a field names in its default appearance have a simple variant.
    for (auto& [key, font] : fontsByFace_)
      if (int simple = font->SimpleObject()) daFonts += " /F" + std::to_string(simple) + " " + Ref(simple);
    cat += " /AcroForm << /Fields [" + list + "] /DR << /Font <<" + fonts + daFonts + " >> >> /DA " +
           writer_->String(catalog, Bytes{'/', 'H', 'e', 'l', 'v', ' ', '0', ' ', 'T', 'f', ' ', '0', ' ', 'g'}) +
           " /NeedAppearances " + (options_.appearances ? "false" : "true") + " >>";
  }
  writer_->WriteObject(catalog, cat + " >>");
  if (formHelv_)
    writer_->WriteObject(formHelv_, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  if (formZapf_) writer_->WriteObject(formZapf_, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
  std::string trailer = "/Root " + Ref(catalog) + " /Info " + Ref(infoObj) + " /ID [" + HexString(fileId_) +
                        HexString(fileId_) + "]";
  if (security_) {
    int enc = writer_->Reserve();
    writer_->WriteObject(enc, security_->EncryptDictionary());
    trailer += " /Encrypt " + Ref(enc);
  }
  writer_->Finish(trailer);
}

}  // namespace ikpdf
