// A zlib stream (RFC 1950) compressed piece by piece: for data made a row at a time, so that
// neither the whole input nor a worst-case output buffer is ever held.
#pragma once
#include <memory>

#include "ByteSink.h"

struct z_stream_s;

namespace ikpdf {

class Deflater {
 public:
  // level 0..9; `filtered` tunes the compressor for rows that went through a PNG predictor.
  // `expected`: a guess of the compressed size, reserved at once.
  Deflater(int level, bool filtered, size_t expected);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void Put(const uint8_t* data, size_t size);
  // Ends the stream and hands over what was compressed; the object is done afterwards.
  Bytes Finish();

 private:
  void Run(int flush);
  std::unique_ptr<z_stream_s> zs_;
  Bytes out_;
  size_t used_ = 0;
};

}  // namespace ikpdf
