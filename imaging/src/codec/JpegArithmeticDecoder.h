// The arithmetic (QM) entropy decoder of JPEG files coded with SOF9 or SOF10: the adaptive
// binary decoder, its statistics bins, and the decoding of one block's coefficients for
// each kind of scan. Coefficient storage and everything after it belong to the reader.
#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

class JpegArithmeticDecoder {
public:
    // Conditioning of the four DC and four AC tables (the DAC segment), with the defaults.
    struct Conditioning {
        uint8_t dcLower[4] = {0, 0, 0, 0};
        uint8_t dcUpper[4] = {1, 1, 1, 1};
        uint8_t acSplit[4] = {5, 5, 5, 5};
    };
    // Per component of a scan: its DC prediction and the class of its last DC difference.
    struct DcState {
        int previous = 0;
        int context = 0;
    };

    // The entropy data of one scan, restart markers included.
    JpegArithmeticDecoder(const uint8_t* begin, const uint8_t* end, const Conditioning& conditioning);
    // Passes restart marker `n` (after what the interval's coder left unread) and starts the
    // next interval: fresh statistics and coder. The caller resets the DC states. False when
    // the marker is not there.
    bool Restart(int n);

    // One block; `coef` in natural order, `zigzag` maps band positions to it. `shift` is the
    // point transform Al. False for data that cannot be a valid block.
    bool DecodeDcFirst(int table, DcState& state, int shift, int16_t* coef);
    void DecodeDcRefine(int shift, int16_t* coef);
    bool DecodeAcFirst(int table, int start, int end, int shift, const uint8_t* zigzag, int16_t* coef);
    bool DecodeAcRefine(int table, int start, int end, int shift, const uint8_t* zigzag, int16_t* coef);

private:
    static constexpr int kDcBins = 49, kAcBins = 245;
    void Start();
    uint8_t NextByte();
    int Decode(uint8_t& bin);
    // The magnitude of a non-zero value: its first two decisions in `first` and `second`,
    // the further ones from `classes` on. 0 when the data cannot be a valid value.
    int DecodeMagnitude(uint8_t& first, uint8_t& second, uint8_t* classes, int classCount);

    const uint8_t* m_p;
    const uint8_t* m_end;
    Conditioning m_conditioning;
    uint32_t m_c = 0;
    uint32_t m_a = 0;
    int m_ct = 0;
    uint8_t m_fixed = 0;
    uint8_t m_dc[4][kDcBins] = {};
    uint8_t m_ac[4][kAcBins] = {};
};

} // namespace imaging
