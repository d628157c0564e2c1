// JPEG and TIFF pages through the Windows Imaging Component, read from memory.
#include "Codecs.h"
#include "FileIO.h"
#include "fwhandles.h"
#include <wincodec.h>
#include <cstring>

namespace imaging {

int DecodeWithWic(const uint8_t* data, size_t size, int page, const ImageHeader& header, std::unique_ptr<PixelImage>& out,
                  const Progress& progress)
{
    if (size != static_cast<uint32_t>(size))   // WIC streams take 32-bit sizes
        return LERR_IMAGE_TOO_LARGE;
    ScopedCoInit com;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.GetAddressOf()))))
        return LERR_CODEC;
    ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), (DWORD)size)))
        return LERR_CODEC;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)))
        return LERR_FILE_CORRUPT;
    UINT frames = 0;
    if (FAILED(decoder->GetFrameCount(&frames)) || page < 1 || (UINT)page > frames)
        return LERR_PAGE_NOT_FOUND;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame((UINT)page - 1, &frame)))
        return LERR_FILE_CORRUPT;
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height)))
        return LERR_FILE_CORRUPT;
    if (header.width && ((int32_t)width != header.width || (int32_t)height != header.height))
        return LERR_FILE_CORRUPT;
    WICPixelFormatGUID format;
    if (FAILED(frame->GetPixelFormat(&format)))
        return LERR_FILE_CORRUPT;

    int bpp = 24;
    std::vector<Rgb> palette;
    bool expand2 = false;
    // 16 bits per sample: the converter of this system does not take them, so the high
    // bytes are taken here (samples are little-endian words, red first).
    int wideBytes = 0;
    IWICBitmapSource* source = frame.Get();
    ComPtr<IWICFormatConverter> converter;
    if (IsEqualGUID(format, GUID_WICPixelFormatBlackWhite)) {
        bpp = 1;
        palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    } else if (IsEqualGUID(format, GUID_WICPixelFormat8bppGray)) {
        bpp = 8;
        for (int i = 0; i < 256; ++i)
            palette.push_back(Rgb{(uint8_t)i, (uint8_t)i, (uint8_t)i});
    } else if (IsEqualGUID(format, GUID_WICPixelFormat1bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormat2bppIndexed) ||
               IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed)) {
        expand2 = IsEqualGUID(format, GUID_WICPixelFormat2bppIndexed);
        bpp = IsEqualGUID(format, GUID_WICPixelFormat1bppIndexed) ? 1 : IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed) ? 4 : 8;
        ComPtr<IWICPalette> wicPalette;
        UINT count = 0;
        WICColor colours[256];
        if (FAILED(factory->CreatePalette(&wicPalette)) || FAILED(frame->CopyPalette(wicPalette.Get())) ||
            FAILED(wicPalette->GetColors(256, colours, &count)))
            return LERR_FILE_CORRUPT;
        for (UINT i = 0; i < count; ++i)
            palette.push_back(Rgb{(uint8_t)colours[i], (uint8_t)(colours[i] >> 8), (uint8_t)(colours[i] >> 16)});
    } else if (IsEqualGUID(format, GUID_WICPixelFormat48bppRGB) || IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA)) {
        wideBytes = IsEqualGUID(format, GUID_WICPixelFormat48bppRGB) ? 6 : 8;
    } else if (IsEqualGUID(format, GUID_WICPixelFormat16bppGray)) {
        wideBytes = 2;
        bpp = 8;
        for (int i = 0; i < 256; ++i)
            palette.push_back(Rgb{(uint8_t)i, (uint8_t)i, (uint8_t)i});
    } else {
        if (FAILED(factory->CreateFormatConverter(&converter)) ||
            FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                         WICBitmapPaletteTypeCustom)))
            return LERR_FORMAT_NOT_SUPPORTED;
        source = converter.Get();
    }
    std::unique_ptr<PixelImage> image;
    int rc = PixelImage::Create((int32_t)width, (int32_t)height, bpp, palette, image);
    if (rc != SUCCESS)
        return rc;
    image->xResolution = header.xResolution;
    image->yResolution = header.yResolution;

    const UINT band = 32;
    const UINT srcStride = expand2 ? (UINT)StrideOf(width, 2) : wideBytes ? (UINT)StrideOf(width, wideBytes * 8)
                                                                       : (UINT)image->Stride();
    std::vector<uint8_t> buffer((size_t)srcStride * band);
    ProgressMeter meter(progress, height);
    for (UINT y = 0; y < height; y += band) {
        UINT rows = height - y < band ? height - y : band;
        WICRect rect = {0, (INT)y, (INT)width, (INT)rows};
        if (FAILED(source->CopyPixels(&rect, srcStride, srcStride * rows, buffer.data())))
            return LERR_FILE_CORRUPT;
        for (UINT r = 0; r < rows; ++r) {
            const uint8_t* src = buffer.data() + (size_t)r * srcStride;
            uint8_t* dst = image->Row((int32_t)(y + r));
            if (expand2) {
                for (UINT x = 0; x < width; ++x)
                    dst[x] = (uint8_t)((src[x / 4] >> (6 - 2 * (x % 4))) & 3);
            } else if (wideBytes == 2) {
                for (UINT x = 0; x < width; ++x)
                    dst[x] = src[x * 2 + 1];
            } else if (wideBytes) {
                for (UINT x = 0; x < width; ++x) {
                    const uint8_t* p = src + (size_t)x * wideBytes;
                    dst[x * 3] = p[5];
                    dst[x * 3 + 1] = p[3];
                    dst[x * 3 + 2] = p[1];
                }
            } else {
                memcpy(dst, src, image->Stride());
            }
        }
        rc = meter.Step(y + rows);
        if (rc != SUCCESS)
            return rc;
    }
    out = std::move(image);
    return SUCCESS;
}

} // namespace imaging
