#include "Deflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace ikpdf {

Deflater::Deflater(int level, bool filtered, size_t expected) : zs_(new z_stream_s) {
  std::memset(zs_.get(), 0, sizeof *zs_);
  if (deflateInit2(zs_.get(), level, Z_DEFLATED, 15, 8, filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK) {
    zs_.reset();
    throw PdfError("The compressor could not be started.");
  }
  out_.resize(std::max<size_t>(expected, 1 << 16));
}

Deflater::~Deflater() {
  if (zs_) deflateEnd(zs_.get());
}

void Deflater::Run(int flush) {
  if (!zs_) throw PdfError("Internal error: the compressor has ended.");
  for (;;) {
    if (used_ == out_.size()) out_.resize(out_.size() * 2);
    zs_->next_out = out_.data() + used_;
    zs_->avail_out = static_cast<uInt>(std::min<size_t>(out_.size() - used_, 1u << 30));
    const uInt before = zs_->avail_out;
    int rc = deflate(zs_.get(), flush);
    used_ += before - zs_->avail_out;
    if (rc == Z_STREAM_END) return;
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw PdfError("Data could not be compressed.");
    // Without a flush, zlib has taken all the input once it leaves room in the output.
    if (flush == Z_NO_FLUSH && zs_->avail_in == 0 && zs_->avail_out != 0) return;
  }
}

void Deflater::Put(const uint8_t* data, size_t size) {
  if (!zs_) throw PdfError("Internal error: the compressor has ended.");
  while (size) {
    const uInt chunk = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    zs_->next_in = const_cast<Bytef*>(data);
    zs_->avail_in = chunk;
    Run(Z_NO_FLUSH);
    data += chunk;
    size -= chunk;
  }
}

Bytes Deflater::Finish() {
  if (!zs_) throw PdfError("Internal error: the compressor has ended.");
  zs_->next_in = nullptr;
  zs_->avail_in = 0;
  Run(Z_FINISH);
  deflateEnd(zs_.get());
  zs_.reset();
  out_.resize(used_);
  out_.shrink_to_fit();
  return std::move(out_);
}

}  // namespace ikpdf
