#include "JpegArithmeticDecoder.h"
#include <cstring>

namespace imaging {
namespace {

// The probability estimation state machine: the LPS probability Qe of each state, the states
// after an LPS and after an MPS, and whether an LPS in the state swaps the sense of the MPS.
// The last state is not part of the adaptation: it stays at one half, for signs and the bits
// of refinement scans.
struct QeState {
    uint16_t qe;
    uint8_t nextLps, nextMps, swap;
};
const QeState kStates[114] = {
    {0x5A1D, 1, 1, 1},     {0x2586, 14, 2, 0},    {0x1114, 16, 3, 0},    {0x080B, 18, 4, 0},    {0x03D8, 20, 5, 0},
    {0x01DA, 23, 6, 0},    {0x00E5, 25, 7, 0},    {0x006F, 28, 8, 0},    {0x0036, 30, 9, 0},    {0x001A, 33, 10, 0},
    {0x000D, 35, 11, 0},   {0x0006, 9, 12, 0},    {0x0003, 10, 13, 0},   {0x0001, 12, 13, 0},   {0x5A7F, 15, 15, 1},
    {0x3F25, 36, 16, 0},   {0x2CF2, 38, 17, 0},   {0x207C, 39, 18, 0},   {0x17B9, 40, 19, 0},   {0x1182, 42, 20, 0},
    {0x0CEF, 43, 21, 0},   {0x09A1, 45, 22, 0},   {0x072F, 46, 23, 0},   {0x055C, 48, 24, 0},   {0x0406, 49, 25, 0},
    {0x0303, 51, 26, 0},   {0x0240, 52, 27, 0},   {0x01B1, 54, 28, 0},   {0x0144, 56, 29, 0},   {0x00F5, 57, 30, 0},
    {0x00B7, 59, 31, 0},   {0x008A, 60, 32, 0},   {0x0068, 62, 33, 0},   {0x004E, 63, 34, 0},   {0x003B, 32, 35, 0},
    {0x002C, 33, 9, 0},    {0x5AE1, 37, 37, 1},   {0x484C, 64, 38, 0},   {0x3A0D, 65, 39, 0},   {0x2EF1, 67, 40, 0},
    {0x261F, 68, 41, 0},   {0x1F33, 69, 42, 0},   {0x19A8, 70, 43, 0},   {0x1518, 72, 44, 0},   {0x1177, 73, 45, 0},
    {0x0E74, 74, 46, 0},   {0x0BFB, 75, 47, 0},   {0x09F8, 77, 48, 0},   {0x0861, 78, 49, 0},   {0x0706, 79, 50, 0},
    {0x05CD, 48, 51, 0},   {0x04DE, 50, 52, 0},   {0x040F, 50, 53, 0},   {0x0363, 51, 54, 0},   {0x02D4, 52, 55, 0},
    {0x025C, 53, 56, 0},   {0x01F8, 54, 57, 0},   {0x01A4, 55, 58, 0},   {0x0160, 56, 59, 0},   {0x0125, 57, 60, 0},
    {0x00F6, 58, 61, 0},   {0x00CB, 59, 62, 0},   {0x00AB, 61, 63, 0},   {0x008F, 61, 32, 0},   {0x5B12, 65, 65, 1},
    {0x4D04, 80, 66, 0},   {0x412C, 81, 67, 0},   {0x37D8, 82, 68, 0},   {0x2FE8, 83, 69, 0},   {0x293C, 84, 70, 0},
    {0x2379, 86, 71, 0},   {0x1EDF, 87, 72, 0},   {0x1AA9, 87, 73, 0},   {0x174E, 72, 74, 0},   {0x1424, 72, 75, 0},
    {0x119C, 74, 76, 0},   {0x0F6B, 74, 77, 0},   {0x0D51, 75, 78, 0},   {0x0BB6, 77, 79, 0},   {0x0A40, 77, 48, 0},
    {0x5832, 80, 81, 1},   {0x4D1C, 88, 82, 0},   {0x438E, 89, 83, 0},   {0x3BDD, 90, 84, 0},   {0x34EE, 91, 85, 0},
    {0x2EAE, 92, 86, 0},   {0x299A, 93, 87, 0},   {0x2516, 86, 71, 0},   {0x5570, 88, 89, 1},   {0x4CA9, 95, 90, 0},
    {0x44D9, 96, 91, 0},   {0x3E22, 97, 92, 0},   {0x3824, 99, 93, 0},   {0x32B4, 99, 94, 0},   {0x2E17, 93, 86, 0},
    {0x56A8, 95, 96, 1},   {0x4F46, 101, 97, 0},  {0x47E5, 102, 98, 0},  {0x41CF, 103, 99, 0},  {0x3C3D, 104, 100, 0},
    {0x375E, 99, 93, 0},   {0x5231, 105, 102, 0}, {0x4C0F, 106, 103, 0}, {0x4639, 107, 104, 0}, {0x415E, 103, 99, 0},
    {0x5627, 105, 106, 1}, {0x50E7, 108, 107, 0}, {0x4B85, 109, 103, 0}, {0x5597, 110, 109, 0}, {0x504F, 111, 107, 0},
    {0x5A10, 110, 111, 1}, {0x5522, 112, 109, 0}, {0x59EB, 112, 111, 1}, {0x5A1D, 113, 113, 0},
};
const uint8_t kFixedState = 113;

// Bins of the DC statistics: five classes of the previous difference, four bins each (is
// it zero, its sign, the first magnitude decision for either sign), then the magnitude
// decisions and, 14 bins on, the bits of each magnitude class.
const int kDcMagnitudes = 20, kDcClassCount = 14;
// Bins of the AC statistics: three for each position of the band (end of block, is it zero,
// the first two magnitude decisions or the refinement bit), then the further magnitude
// decisions of the low and of the high positions.
const int kAcLowClasses = 189, kAcHighClasses = 217, kAcClassCount = 13;

} // namespace

JpegArithmeticDecoder::JpegArithmeticDecoder(const uint8_t* begin, const uint8_t* end, const Conditioning& conditioning)
    : m_p(begin), m_end(end), m_conditioning(conditioning)
{
    Start();
}

void JpegArithmeticDecoder::Start()
{
    memset(m_dc, 0, sizeof m_dc);
    memset(m_ac, 0, sizeof m_ac);
    m_fixed = kFixedState;
    // The interval starts as the whole unit (0x10000); the code register takes two bytes.
    m_a = 0x10000;
    m_c = (uint32_t)NextByte() << 24;
    m_c |= (uint32_t)NextByte() << 16;
    m_ct = 0;
}

uint8_t JpegArithmeticDecoder::NextByte()
{
    // At a marker, or past the data, the coder reads zeros and stays where it is.
    if (m_p >= m_end)
        return 0;
    uint8_t b = *m_p;
    if (b == 0xFF) {
        if (m_p + 1 < m_end && m_p[1] == 0) {
            m_p += 2;
            return 0xFF;
        }
        return 0;
    }
    ++m_p;
    return b;
}

bool JpegArithmeticDecoder::Restart(int n)
{
    // The coder of the interval that ended may have left bytes of its flush unread.
    while (m_p < m_end) {
        if (*m_p == 0xFF && m_p + 1 < m_end) {
            if (m_p[1] == 0x00) {
                m_p += 2;
                continue;
            }
            if (m_p[1] != 0xFF)
                break;
        }
        ++m_p;
    }
    if (m_end - m_p < 2 || m_p[1] != 0xD0 + n)
        return false;
    m_p += 2;
    Start();
    return true;
}

int JpegArithmeticDecoder::Decode(uint8_t& bin)
{
    int index = bin & 0x7F, mps = bin >> 7;
    const QeState& s = kStates[index];
    m_a -= s.qe;
    int d;
    bool lps;
    if ((m_c >> 16) < m_a) {
        if (m_a >= 0x8000)
            return mps;
        // The MPS half became the smaller one: the meanings swap.
        lps = m_a < s.qe;
    } else {
        m_c -= m_a << 16;
        lps = m_a >= s.qe;
        m_a = s.qe;
    }
    if (lps) {
        d = 1 - mps;
        if (s.swap)
            mps = 1 - mps;
        index = s.nextLps;
    } else {
        d = mps;
        index = s.nextMps;
    }
    bin = (uint8_t)(index | mps << 7);
    do {
        if (m_ct == 0) {
            m_c += (uint32_t)NextByte() << 8;
            m_ct = 8;
        }
        m_a <<= 1;
        m_c <<= 1;
        --m_ct;
    } while (m_a < 0x8000);
    return d;
}

int JpegArithmeticDecoder::DecodeMagnitude(uint8_t& first, uint8_t& second, uint8_t* classes, int classCount)
{
    if (!Decode(first))
        return 1;
    if (!Decode(second))
        return 2;
    int m = 4, i = 0;
    while (Decode(classes[i])) {
        m <<= 1;
        if (++i >= classCount)
            return 0;
    }
    // The bits below the top one, all in the class's own bin.
    uint8_t& bits = classes[i + 14];
    int sz = m >> 1;
    for (int t = sz >> 1; t > 0; t >>= 1)
        if (Decode(bits))
            sz |= t;
    return sz + 1;
}

bool JpegArithmeticDecoder::DecodeDcFirst(int table, DcState& state, int shift, int16_t* coef)
{
    uint8_t* st = m_dc[table];
    int diff = 0;
    if (Decode(st[state.context])) {
        int negative = Decode(st[state.context + 1]);
        int v = DecodeMagnitude(st[state.context + 2 + negative], st[kDcMagnitudes], st + kDcMagnitudes + 1, kDcClassCount);
        if (v == 0)
            return false;
        diff = negative ? -v : v;
    }
    // The class of this difference conditions the next one.
    const int lower = m_conditioning.dcLower[table], upper = m_conditioning.dcUpper[table];
    const int magnitude = diff < 0 ? -diff : diff;
    if (magnitude <= (lower ? 1 << (lower - 1) : 0))
        state.context = 0;
    else if (magnitude <= 1 << upper)
        state.context = diff > 0 ? 4 : 8;
    else
        state.context = diff > 0 ? 12 : 16;
    // Predictions wrap at 16 bits, as the coefficients they give.
    state.previous = (int16_t)(uint16_t)(state.previous + diff);
    coef[0] = (int16_t)(state.previous * (1 << shift));
    return true;
}

void JpegArithmeticDecoder::DecodeDcRefine(int shift, int16_t* coef)
{
    if (Decode(m_fixed))
        coef[0] = (int16_t)(coef[0] | 1 << shift);
}

bool JpegArithmeticDecoder::DecodeAcFirst(int table, int start, int end, int shift, const uint8_t* zigzag, int16_t* coef)
{
    uint8_t* st = m_ac[table];
    uint8_t* classes = st + kAcLowClasses;
    const int split = m_conditioning.acSplit[table];
    for (int k = start; k <= end; ++k) {
        if (Decode(st[3 * (k - 1)]))
            break;   // the rest of the band is zero
        while (!Decode(st[3 * (k - 1) + 1]))
            if (++k > end)
                return false;
        int negative = Decode(m_fixed);
        if (k > split)
            classes = st + kAcHighClasses;
        int v = DecodeMagnitude(st[3 * (k - 1) + 2], st[3 * (k - 1) + 2], classes, kAcClassCount);
        if (v == 0)
            return false;
        coef[zigzag[k]] = (int16_t)((negative ? -v : v) * (1 << shift));
    }
    return true;
}

bool JpegArithmeticDecoder::DecodeAcRefine(int table, int start, int end, int shift, const uint8_t* zigzag, int16_t* coef)
{
    uint8_t* st = m_ac[table];
    const int p1 = 1 << shift;
    // The end of block is coded only past the last coefficient earlier scans made non-zero.
    int lastKnown = start - 1;
    for (int k = end; k >= start; --k)
        if (coef[zigzag[k]] != 0) {
            lastKnown = k;
            break;
        }
    for (int k = start; k <= end; ++k) {
        if (k > lastKnown && Decode(st[3 * (k - 1)]))
            break;
        while (true) {
            int16_t& at = coef[zigzag[k]];
            if (at != 0) {
                if (Decode(st[3 * (k - 1) + 2]) && (at & p1) == 0)
                    at = (int16_t)(at < 0 ? at - p1 : at + p1);
                break;
            }
            if (Decode(st[3 * (k - 1) + 1])) {
                at = (int16_t)(Decode(m_fixed) ? -p1 : p1);
                break;
            }
            if (++k > end)
                return false;
        }
    }
    return true;
}

} // namespace imaging
