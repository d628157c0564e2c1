// CCITT Group 4 (T.6) encoder for black-and-white TIFF pages: 2-D coding of each row
// against the previous one, MSB-first bits, ended by the end-of-facsimile-block code.
#pragma once
#include <cstdint>
#include <vector>

namespace imaging {

class Fax4Encoder {
public:
    explicit Fax4Encoder(int32_t width);
    // `row` holds packed 1-bit pixels, MSB first. Bit value 0 is coded as the standard's
    // white and 1 as its black; the photometric tag of the page says what they show.
    void EncodeRow(const uint8_t* row, std::vector<uint8_t>& out);
    // Writes the end-of-block codes and the last partial byte.
    void Finish(std::vector<uint8_t>& out);
private:
    void PutBits(uint32_t code, int length, std::vector<uint8_t>& out);
    void PutCode(const char* bits, std::vector<uint8_t>& out);
    void PutSpan(int32_t run, bool black, std::vector<uint8_t>& out);
    int32_t m_width;
    std::vector<uint8_t> m_ref, m_cur;   // one byte per pixel, 1 = the standard's black
    uint32_t m_acc = 0;
    int m_nbits = 0;
};

} // namespace imaging
