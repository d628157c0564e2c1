#include "lmemfile.h"
#include "Codecs.h"
#include "Guard.h"
#include <cstring>

using namespace imaging;

int LBuffer::Reallocate(size_t size)
{
    return Guarded([&] {
        m_bytes.resize(size);
        return (int)SUCCESS;
    });
}

namespace {

// Writes into an LBuffer's bytes, replacing what they held.
class BufferSink : public ByteSink {
public:
    explicit BufferSink(std::vector<unsigned char>& bytes) : m_bytes(bytes) { m_bytes.clear(); }
    bool Write(const void* data, size_t size) override
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return true;
    }
    bool Patch(uint64_t position, const void* data, size_t size) override
    {
        if (position > m_bytes.size() || size > m_bytes.size() - position)
            return false;
        memcpy(m_bytes.data() + position, data, size);
        return true;
    }
    uint64_t Position() const override { return m_bytes.size(); }
private:
    std::vector<unsigned char>& m_bytes;
};

} // namespace

int LMemoryFile::SaveBitmap(LBuffer* buffer, int format, int bitsPerPixel, int quality, unsigned flags)
{
    return Guarded([&] {
        if (!buffer)
            return (int)LERR_INV_PARAMETER;
        if (!m_bitmap || !m_bitmap->Image())
            return (int)LERR_NO_BITMAP;
        ImageView view;
        int rc = PrepareView(*m_bitmap->Image(), format, bitsPerPixel, view);
        if (rc != SUCCESS)
            return rc;
        // Encoded into a separate vector so that a failure leaves the buffer as it was.
        std::vector<unsigned char> bytes;
        bytes.reserve(buffer->GetSize());
        BufferSink sink(bytes);
        rc = EncodeImage(view, format, quality, sink, [this](int p) { return m_bitmap->ReportStatus(p); },
                         (flags & SAVE_FAST) != 0);
        if (rc == SUCCESS)
            buffer->Bytes().swap(bytes);
        return rc;
    });
}

int LMemoryFile::LoadBitmap(const LBuffer& buffer, int bitsPerPixel, int, int page)
{
    return Guarded([&] {
        if (!m_bitmap)
            return (int)LERR_NO_BITMAP;
        if (buffer.GetSize() == 0)
            return (int)LERR_FILE_CORRUPT;
        std::unique_ptr<PixelImage> image;
        LFILEINFO info;
        int rc = DecodeImageAs(buffer.Bytes().data(), buffer.GetSize(), page, bitsPerPixel, image, info,
                               [this](int p) { return m_bitmap->ReportStatus(p); });
        if (rc != SUCCESS)
            return rc;
        m_bitmap->ReplaceImage(std::move(image));
        return (int)SUCCESS;
    });
}

int LMemoryFile::GetInfo(const LBuffer& buffer, LFILEINFO* info)
{
    return Guarded([&] {
        if (!info)
            return (int)LERR_INV_PARAMETER;
        if (buffer.GetSize() == 0)
            return (int)LERR_FILE_CORRUPT;
        return InspectImage(buffer.Bytes().data(), buffer.GetSize(), 1, *info);
    });
}
