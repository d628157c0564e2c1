#include "Fax4.h"
#include <cstring>

namespace imaging {
namespace {

// Run-length code words of ITU-T T.4, as written there (terminating codes 0 to 63, then
// make-up codes for 64 to 1728 in steps of 64, then the shared make-up codes 1792 to 2560).
const char* const kWhiteTerm[64] = {
    "00110101", "000111", "0111", "1000", "1011", "1100", "1110", "1111", "10011", "10100", "00111", "01000",
    "001000", "000011", "110100", "110101", "101010", "101011", "0100111", "0001100", "0001000", "0010111",
    "0000011", "0000100", "0101000", "0101011", "0010011", "0100100", "0011000", "00000010", "00000011",
    "00011010", "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010", "00001011",
    "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000", "01011001", "01011010",
    "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
const char* const kWhiteMakeup[27] = {
    "11011", "10010", "010111", "0110111", "00110110", "00110111", "01100100", "01100101", "01101000",
    "01100111", "011001100", "011001101", "011010010", "011010011", "011010100", "011010101", "011010110",
    "011010111", "011011000", "011011001", "011011010", "011011011", "010011000", "010011001", "010011010",
    "011000", "010011011"};
const char* const kBlackTerm[64] = {
    "0000110111", "010", "11", "10", "011", "0011", "0010", "00011", "000101", "000100", "0000100", "0000101",
    "0000111", "00000100", "00000111", "000011000", "0000010111", "0000011000", "0000001000", "00001100111",
    "00001101000", "00001101100", "00000110111", "00000101000", "00000010111", "00000011000", "000011001010",
    "000011001011", "000011001100", "000011001101", "000001101000", "000001101001", "000001101010",
    "000001101011", "000011010010", "000011010011", "000011010100", "000011010101", "000011010110",
    "000011010111", "000001101100", "000001101101", "000011011010", "000011011011", "000001010100",
    "000001010101", "000001010110", "000001010111", "000001100100", "000001100101", "000001010010",
    "000001010011", "000000100100", "000000110111", "000000111000", "000000100111", "000000101000",
    "000001011000", "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111"};
const char* const kBlackMakeup[27] = {
    "0000001111", "000011001000", "000011001001", "000001011011", "000000110011", "000000110100",
    "000000110101", "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101"};
const char* const kExtendedMakeup[13] = {
    "00000001000", "00000001100", "00000001101", "000000010010", "000000010011", "000000010100",
    "000000010101", "000000010110", "000000010111", "000000011100", "000000011101", "000000011110",
    "000000011111"};
// Vertical modes by b1 - a1 + 3: VR3, VR2, VR1, V0, VL1, VL2, VL3.
const char* const kVertical[7] = {"0000011", "000011", "011", "1", "010", "000010", "0000010"};
const char* const kPass = "0001";
const char* const kHorizontal = "001";
const char* const kEol = "000000000001";

int32_t FindDiff(const std::vector<uint8_t>& line, int32_t start, int32_t end, uint8_t colour)
{
    while (start < end && line[start] == colour)
        ++start;
    return start;
}

} // namespace

Fax4Encoder::Fax4Encoder(int32_t width) : m_width(width), m_ref(width + 1, 0), m_cur(width + 1, 0) {}

void Fax4Encoder::PutBits(uint32_t code, int length, std::vector<uint8_t>& out)
{
    m_acc = (m_acc << length) | code;
    m_nbits += length;
    while (m_nbits >= 8) {
        out.push_back((uint8_t)(m_acc >> (m_nbits - 8)));
        m_nbits -= 8;
    }
    m_acc &= (1u << m_nbits) - 1;
}

void Fax4Encoder::PutCode(const char* bits, std::vector<uint8_t>& out)
{
    uint32_t code = 0;
    int n = 0;
    for (; bits[n]; ++n)
        code = code << 1 | (uint32_t)(bits[n] - '0');
    PutBits(code, n, out);
}

void Fax4Encoder::PutSpan(int32_t run, bool black, std::vector<uint8_t>& out)
{
    while (run >= 2560 + 64) {
        PutCode(kExtendedMakeup[12], out);
        run -= 2560;
    }
    if (run >= 1792) {
        PutCode(kExtendedMakeup[(run - 1792) / 64], out);
        run %= 64;
    } else if (run >= 64) {
        PutCode((black ? kBlackMakeup : kWhiteMakeup)[run / 64 - 1], out);
        run %= 64;
    }
    PutCode((black ? kBlackTerm : kWhiteTerm)[run], out);
}

void Fax4Encoder::EncodeRow(const uint8_t* row, std::vector<uint8_t>& out)
{
    const int32_t w = m_width;
    for (int32_t x = 0; x < w; ++x) {
        m_cur[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    const std::vector<uint8_t>& cur = m_cur;
    const std::vector<uint8_t>& ref = m_ref;
    int32_t a0 = 0;
    bool start = true;
    int32_t a1 = cur[0] ? 0 : FindDiff(cur, 0, w, 0);
    int32_t b1 = ref[0] ? 0 : FindDiff(ref, 0, w, 0);
    while (true) {
        int32_t b2 = b1 < w ? FindDiff(ref, b1, w, ref[b1]) : w;
        if (b2 < a1) {
            PutCode(kPass, out);
            a0 = b2;
        } else {
            int32_t d = b1 - a1;
            if (d < -3 || d > 3) {
                int32_t a2 = a1 < w ? FindDiff(cur, a1, w, cur[a1]) : w;
                PutCode(kHorizontal, out);
                bool whiteFirst = start || cur[a0] == 0;
                PutSpan(a1 - a0, !whiteFirst, out);
                PutSpan(a2 - a1, whiteFirst, out);
                a0 = a2;
            } else {
                PutCode(kVertical[d + 3], out);
                a0 = a1;
            }
        }
        start = false;
        if (a0 >= w)
            break;
        uint8_t colour = cur[a0];
        a1 = FindDiff(cur, a0, w, colour);
        b1 = FindDiff(ref, a0, w, (uint8_t)!colour);
        b1 = FindDiff(ref, b1, w, colour);
    }
    m_ref.swap(m_cur);
}

void Fax4Encoder::Finish(std::vector<uint8_t>& out)
{
    PutCode(kEol, out);
    PutCode(kEol, out);
    if (m_nbits)
        PutBits(0, 8 - m_nbits, out);
}

} // namespace imaging
