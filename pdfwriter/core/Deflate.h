// zlib compression and the PNG row predictors used by Flate-encoded images.
#pragma once
#include "ByteSink.h"

namespace ikpdf {

// zlib stream (RFC 1950) of `size` bytes; level 0..9, -1 for zlib's default. `filtered` tunes the
// compressor for rows that went through a PNG predictor (small values, few long matches).
Bytes Deflate(const uint8_t* data, size_t size, int level, bool filtered = false);
inline Bytes Deflate(const Bytes& data, int level, bool filtered = false) {
  return Deflate(data.data(), data.size(), level, filtered);
}
// Inflates a zlib stream; throws PdfError on damaged data or when the result would exceed maxOutput.
Bytes Inflate(const uint8_t* data, size_t size, size_t maxOutput);

// Prefixes every row with the PNG filter type that gives the smallest sum of absolute
// differences (the heuristic PNG encoders use), as /Predictor 15 expects.
// bytesPerPixel is at least 1; rows are rowBytes long.
Bytes PngPredict(const uint8_t* rows, size_t rowBytes, size_t rowCount, int bytesPerPixel);
// One row of PngPredict: `up` is the row above (zeros for the first), `out` gets the filter type
// byte and rowBytes filtered bytes.
void PngPredictRow(const uint8_t* cur, const uint8_t* up, size_t rowBytes, int bytesPerPixel, uint8_t* out);

// Undoes PNG filtering in place over rows prefixed by their filter byte; returns the unfiltered rows
// without the filter bytes. Throws PdfError on an unknown filter type or short data.
Bytes PngUnfilter(const uint8_t* data, size_t size, size_t rowBytes, size_t rowCount, int bytesPerPixel);

}  // namespace ikpdf
