#include "PageInfo.h"
#include "NativeDocFile.h"
#include <algorithm>
#include <new>
#include <vector>
#include "lmemfile.h"
#include "MyProcs.h"
#include "resource.h"
#include "UtilFn.h"

namespace {

// Page-image caching: bit value 2 rewrites the cache file after every change of the image.
constexpr int kCachingSetting = 3;
constexpr int kCacheAfterChange = 2;
// The step of passing a cache file through to a save.
constexpr size_t kPassThroughStep = 256 * 1024;

}  // namespace

CString GetPageCacheFolder()
{
    DEF_TRY("GetPageCacheFolder")
        CString folder = GetProgramTempFolder();
        if (folder.IsEmpty())
            return folder;
        if (!::CreateDirectoryA(folder, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return CString();
        return folder;
    DEF_CATCH(CString())
}

BOOL PAGEINFO::CreateCacheFile(CFile& file, UINT nOpenFlags)
{
    DEF_TRY("PAGEINFO::CreateCacheFile")
        if (m_strCacheFile.IsEmpty()) {
            if (!(nOpenFlags & (CFile::modeCreate | CFile::modeWrite | CFile::modeReadWrite)))
                return FALSE;
            CString folder = GetPageCacheFolder();
            char path[MAX_PATH + 1] = {};
            if (folder.IsEmpty() || !::GetTempFileNameA(folder, "QPI", 0, path))
                return FALSE;
            m_strCacheFile = path;
        }
        return file.Open(m_strCacheFile, nOpenFlags);
    DEF_CATCH(FALSE)
}

void PAGEINFO::DeleteCacheFile()
{
    DEF_TRY("PAGEINFO::DeleteCacheFile")
        FinishEncoding();
        if (!m_strCacheFile.IsEmpty())
            ::DeleteFileA(m_strCacheFile);
        m_nCacheSize = 0;
    DEF_CATCH_VOID
}

BOOL PAGEINFO::CacheImage()
{
    DEF_TRY("PAGEINFO::CacheImage")
        FinishEncoding();
        // An image that is not decoded is the cache's own: there is nothing newer to write.
        if (!m_Image.IsAllocated() && m_nCacheSize != 0)
            return TRUE;
        m_nCacheSize = 0;
        if (!(kCachingSetting & kCacheAfterChange))
            return TRUE;
        CFile file;
        if (!CreateCacheFile(file, CFile::modeCreate | CFile::modeWrite))
            return FALSE;
        CArchive ar(&file, CArchive::store, 4096);
        SerializeBitmapPNG(ar, FALSE);
        ar.Close();
        // The file now holds the image as it is: marked valid, so that neither the next save
        // nor dropping the decoded image encodes it once more.
        const ULONGLONG length = file.GetLength();
        file.Close();
        if (m_Image.IsAllocated() && length > sizeof(int32_t) && length <= 0x7FFFFFFF)
            m_nCacheSize = (int32_t)length;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL PAGEINFO::CacheImage(const void* pBytes, int32_t n)
{
    DEF_TRY("PAGEINFO::CacheImage")
        FinishEncoding();
        if (n <= 0 || !pBytes) {
            m_nCacheSize = 0;
            CString text;
            text.LoadString(IDS_CACHE_EMPTY_IMAGE);
            WriteErrorLog(text);
            return FALSE;
        }
        CFile file;
        if (!CreateCacheFile(file, CFile::modeCreate | CFile::modeWrite)) {
            m_nCacheSize = 0;
            return FALSE;
        }
        try {
            file.Write(&n, sizeof n);
            file.Write(pBytes, (UINT)n);
            file.Close();
        } catch (const CException&) {
            file.Abort();
            m_nCacheSize = 0;
            return FALSE;
        }
        m_nCacheSize = n + (int32_t)sizeof n;
        return TRUE;
    DEF_CATCH(FALSE)
}

void PAGEINFO::SerializeBitmapPNG(CArchive& ar, BOOL bCaching, BOOL bDecodeNow)
{
    DEF_TRY("PAGEINFO::SerializeBitmapPNG")
        FinishEncoding();
        if (ar.IsStoring()) {
            const bool hadImage = HasImage() != FALSE;
            if (m_nCacheSize != 0) {
                CFile cache;
                if (!CreateCacheFile(cache, CFile::modeRead | CFile::shareDenyWrite)) {
                    m_nCacheSize = 0;
                    m_strCacheFile.Empty();
                } else if (cache.GetLength() == (ULONGLONG)m_nCacheSize) {
                    // Copied in steps through one buffer small enough for the heap to hand back
                    // the same memory every time: a buffer of the whole image would be fresh
                    // memory for every page, and that costs more than the copy.
                    std::vector<BYTE> step(std::min<size_t>((size_t)m_nCacheSize, kPassThroughStep));
                    size_t left = (size_t)m_nCacheSize;
                    UINT read = cache.Read(step.data(), (UINT)step.size());
                    // Nothing is written yet: a cache that cannot be read is encoded anew below.
                    if (read == step.size()) {
                        for (;;) {
                            ar.Write(step.data(), read);
                            left -= read;
                            if (left == 0)
                                return;
                            read = cache.Read(step.data(), (UINT)std::min(left, step.size()));
                            // Part of the record is in the file already: the save fails whole.
                            if (read != std::min(left, step.size()))
                                AfxThrowArchiveException(CArchiveException::genericException);
                        }
                    }
                    cache.Close();
                }
            }

            // Decoded only when needed: writing the PNG form of an image being dropped must not
            // count it as used again.
            LMyBitmap& image = m_Image.IsAllocated() ? m_Image : GetImage();
            if (!image.IsAllocated()) {
                // An image that exists but cannot be had must not be written as none.
                if (hadImage)
                    AfxThrowArchiveException(CArchiveException::genericException);
                ar << (int)0;
                return;
            }
            LBuffer buffer((size_t)image.GetBytesPerLine() * (size_t)image.GetHeight());
            LMemoryFile memory(&image);
            int result;
            {
                ImagingProgressScope progress;
                result = memory.SaveBitmap(&buffer, FILE_PNG, image.GetBitsPerPixel(), 0, SAVE_FAST);
            }
            // An empty record would read back as a page without an image: the save fails instead.
            if (result != SUCCESS || buffer.GetSize() == 0 || buffer.GetSize() > 0x7FFFFFFF)
                AfxThrowArchiveException(CArchiveException::genericException);
            const int32_t size = (int32_t)buffer.GetSize();
            ar << (int)size;
            ar.Write(buffer.Lock(), (UINT)size);
            // Kept as the page's PNG form, so that the next save of the unchanged image passes
            // it through instead of encoding it again.
            if (bCaching)
                CacheImage(buffer.Lock(), size);
        } else {
            LBuffer buffer;
            ReadImageRecord(ar, buffer, bDecodeNow, FALSE);
        }
    DEF_CATCH_RETHROW
}

void PAGEINFO::ReadImageRecord(CArchive& ar, LBuffer& buffer, BOOL bDecodeNow, BOOL bChunksChecked)
{
    DEF_TRY("PAGEINFO::ReadImageRecord")
        FinishEncoding();
        int n = 0;
        ar >> n;
        if (n < 0 || (ULONGLONG)n > ar.Remaining())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        if (n == 0)
            return;
        // A buffer that has to grow takes some room to spare, so that the pages after this one
        // fit in it too.
        std::vector<unsigned char>& bytes = buffer.Bytes();
        if (bytes.capacity() < (size_t)n)
            bytes.reserve((size_t)n + (size_t)n / 4);
        bytes.resize((size_t)n);
        ar.ReadExact(buffer.Lock(), (UINT)n);
        // Whatever was cached belonged to the image being replaced.
        m_nCacheSize = 0;
        CPageImageStore::Instance().Forget(this, kImageSlot);
        m_Image.Free();
        LMemoryFile memory(&m_Image);
        LFILEINFO info;
        if (memory.GetInfo(buffer, &info) == SUCCESS && info.Format == FILE_PNG && CacheImage(buffer.Lock(), n)) {
            // Whole PNG (its chunks and their CRCs checked) is kept as it is and decoded only
            // when the page is used: opening a document of many pages decodes none.
            if (!bDecodeNow && info.Width > 0 && info.Height > 0 &&
                (bChunksChecked || CheckPngChunks(static_cast<const uint8_t*>(buffer.Lock()), (size_t)n))) {
                m_ImageSize = CPoint(info.Width, info.Height);
                m_ImageResolution = CPoint(info.XResolution, info.YResolution);
                m_nImageBitsPerPixel = info.BitsPerPixel;
                return;
            }
        }
        int result;
        {
            ImagingProgressScope progress;
            result = memory.LoadBitmap(buffer);
        }
        if (result != SUCCESS) {
            DeleteCacheFile();
            AfxThrowArchiveException(CArchiveException::badSchema);
        }
        CPageImageStore::Instance().Use(this, kImageSlot);
    DEF_CATCH_RETHROW
}

// --- The image, decoded on demand -----------------------------------------------------------

CString PAGEINFO::NewCacheFilePath()
{
    DEF_TRY("PAGEINFO::NewCacheFilePath")
        CString folder = GetPageCacheFolder();
        char path[MAX_PATH + 1] = {};
        if (folder.IsEmpty() || !::GetTempFileNameA(folder, "QPI", 0, path))
            return CString();
        return CString(path);
    DEF_CATCH(CString())
}

int PAGEINFO::DecodeFile(const CString& path, int32_t size, LBitmapBase& target)
{
    try {
        if (path.IsEmpty() || size <= (int32_t)sizeof(int32_t))
            return LERR_NO_BITMAP;
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return LERR_FILE_OPEN;
        if (file.GetLength() != (ULONGLONG)size)
            return LERR_FILE_CORRUPT;
        int32_t n = 0;
        if (file.Read(&n, sizeof n) != sizeof n || n != size - (int32_t)sizeof n)
            return LERR_FILE_CORRUPT;
        LBuffer buffer;
        if (buffer.Reallocate((size_t)n) != SUCCESS)
            return LERR_NO_MEMORY;
        if (file.Read(buffer.Lock(), (UINT)n) != (UINT)n)
            return LERR_FILE_READ;
        file.Close();
        LMemoryFile memory(&target);
        return memory.LoadBitmap(buffer);
    } catch (const std::bad_alloc&) {
        return LERR_NO_MEMORY;
    } catch (const CMemoryException&) {
        return LERR_NO_MEMORY;
    } catch (const CException&) {
        return LERR_FILE_READ;
    }
}

int32_t PAGEINFO::EncodeFile(LBitmapBase& image, CString& path)
{
    DEF_TRY("PAGEINFO::EncodeFile")
        if (!image.IsAllocated())
            return 0;
        LBuffer buffer;
        LMemoryFile memory(&image);
        if (memory.SaveBitmap(&buffer, FILE_PNG, image.GetBitsPerPixel(), 0, SAVE_FAST) != SUCCESS || buffer.GetSize() == 0 ||
            buffer.GetSize() > 0x7FFFFFF0)
            return 0;
        if (path.IsEmpty())
            path = NewCacheFilePath();
        CFile file;
        if (path.IsEmpty() || !file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return 0;
        const int32_t n = (int32_t)buffer.GetSize();
        try {
            file.Write(&n, sizeof n);
            file.Write(buffer.Lock(), (UINT)n);
            file.Close();
        } catch (const CException&) {
            file.Abort();
            return 0;
        }
        return n + (int32_t)sizeof n;
    DEF_CATCH(0)
}

LMyBitmap& PAGEINFO::GetImage()
{
    DEF_TRY("PAGEINFO::GetImage")
        FinishEncoding();
        if (!m_Image.IsAllocated() && m_nCacheSize != 0) {
            m_nDecodeResult = DecodeFile(m_strCacheFile, m_nCacheSize, m_Image);
            if (m_nDecodeResult != SUCCESS)
                m_Image.Free();
        }
        if (m_Image.IsAllocated())
            CPageImageStore::Instance().Use(this, kImageSlot);
        return m_Image;
    DEF_CATCH(m_Image)
}

BOOL PAGEINFO::HasImage() const
{
    return m_Image.IsAllocated() || m_nCacheSize != 0 || m_pEncoding;
}

CPoint PAGEINFO::GetImageSize() const
{
    if (m_Image.IsAllocated())
        return CPoint(m_Image.GetWidth(), m_Image.GetHeight());
    return m_nCacheSize != 0 || m_pEncoding ? m_ImageSize : CPoint(0, 0);
}

CPoint PAGEINFO::GetImageResolution() const
{
    if (m_Image.IsAllocated())
        return CPoint(m_Image.GetXResolution(), m_Image.GetYResolution());
    return m_nCacheSize != 0 || m_pEncoding ? m_ImageResolution : CPoint(0, 0);
}

void PAGEINFO::DecodeAhead()
{
    DEF_TRY("PAGEINFO::DecodeAhead")
        if (m_pAhead)
            return;
        // A PNG form written after the image was dropped is the cache from now on.
        FinishEncoding();
        if (m_Image.IsAllocated() || m_nCacheSize == 0)
            return;
        // The thread gets its own copies of the path and size.
        m_pAhead.reset(new CPageImageAhead([path = m_strCacheFile, size = m_nCacheSize](LBitmapBase& target) {
            return DecodeFile(path, size, target);
        }));
    DEF_CATCH_VOID
}

void PAGEINFO::FinishEncoding()
{
    DEF_TRY("PAGEINFO::FinishEncoding")
        if (m_pAhead) {
            // Read from the cache as it is now: every change of the image or the cache comes
            // through here first.
            std::unique_ptr<CPageImageAhead> ahead = std::move(m_pAhead);
            if (!m_Image.IsAllocated()) {
                m_nDecodeResult = ahead->Take(m_Image);
                if (m_Image.IsAllocated())
                    CPageImageStore::Instance().Use(this, kImageSlot);
            }
        }
        if (!m_pEncoding)
            return;
        std::shared_ptr<CPageImageEncoder::Job> job = std::move(m_pEncoding);
        m_pEncoding.reset();
        m_nCacheSize = job->Wait(m_Image);
        if (m_Image.IsAllocated())
            CPageImageStore::Instance().Use(this, kImageSlot);
    DEF_CATCH_VOID
}

void PAGEINFO::RememberImageFacts()
{
    m_ImageSize = CPoint(m_Image.GetWidth(), m_Image.GetHeight());
    m_ImageResolution = CPoint(m_Image.GetXResolution(), m_Image.GetYResolution());
    m_nImageBitsPerPixel = m_Image.GetBitsPerPixel();
}

BOOL PAGEINFO::ReleaseImage()
{
    DEF_TRY("PAGEINFO::ReleaseImage")
        if (!ReleaseDecoded(kImageSlot))
            return FALSE;
        CPageImageStore::Instance().Forget(this, kImageSlot);
        return TRUE;
    DEF_CATCH(FALSE)
}

void PAGEINFO::FreeImage()
{
    DEF_TRY("PAGEINFO::FreeImage")
        FinishEncoding();
        CPageImageStore::Instance().Forget(this, kImageSlot);
        m_Image.Free();
        m_nCacheSize = 0;
    DEF_CATCH_VOID
}

bool PAGEINFO::ReleaseDecoded(int nSlot)
{
    DEF_TRY("PAGEINFO::ReleaseDecoded")
        if (nSlot == kUndoSlot) {
            if (!m_UndoImage.IsAllocated())
                return true;
            if (m_nUndoSize == 0)
                m_nUndoSize = EncodeFile(m_UndoImage, m_strUndoFile);
            if (m_nUndoSize == 0)
                return false;
            m_UndoImage.Free();
            return true;
        }
        if (!m_Image.IsAllocated())
            return true;
        if (m_nPins > 0)
            return false;
        RememberImageFacts();
        if (m_nCacheSize == 0) {
            // The PNG form is written on a worker thread, which frees the image when done.
            if (m_strCacheFile.IsEmpty())
                m_strCacheFile = NewCacheFilePath();
            if (m_strCacheFile.IsEmpty())
                return false;
            m_pEncoding = CPageImageEncoder::Instance().Submit(m_Image, m_strCacheFile);
            return true;
        }
        m_Image.Free();
        return true;
    DEF_CATCH(false)
}

size_t PAGEINFO::GetDecodedBytes(int nSlot) const
{
    const LMyBitmap& image = nSlot == kUndoSlot ? m_UndoImage : m_Image;
    return image.IsAllocated() ? (size_t)image.GetBytesPerLine() * (size_t)image.GetHeight() : 0;
}

BOOL PAGEINFO::CopyImageFrom(PAGEINFO& source)
{
    DEF_TRY("PAGEINFO::CopyImageFrom")
        source.FinishEncoding();
        FinishEncoding();
        if (!source.HasImage())
            return TRUE;
        if (source.m_nCacheSize != 0) {
            if (m_strCacheFile.IsEmpty())
                m_strCacheFile = NewCacheFilePath();
            if (!m_strCacheFile.IsEmpty() && ::CopyFileA(source.m_strCacheFile, m_strCacheFile, FALSE)) {
                FreeImage();
                m_nCacheSize = source.m_nCacheSize;
                m_ImageSize = source.m_ImageSize;
                m_ImageResolution = source.m_ImageResolution;
                m_nImageBitsPerPixel = source.m_nImageBitsPerPixel;
                return TRUE;
            }
        }
        LMyBitmap& image = source.GetImage();
        if (!image.IsAllocated())
            return FALSE;
        LBitmapBase copy;
        if (copy.Copy(image) != SUCCESS)
            return FALSE;
        TakeImage(copy, m_ImagePos, m_bImageModified);
        return TRUE;
    DEF_CATCH(FALSE)
}

// --- One-level undo copy -----------------------------------------------------------------------

BOOL PAGEINFO::HasUndoImage() const
{
    return m_UndoImage.IsAllocated() || m_nUndoSize != 0;
}

void PAGEINFO::FreeUndoImage()
{
    DEF_TRY("PAGEINFO::FreeUndoImage")
        CPageImageStore::Instance().Forget(this, kUndoSlot);
        m_UndoImage.Free();
        if (!m_strUndoFile.IsEmpty())
            ::DeleteFileA(m_strUndoFile);
        m_strUndoFile.Empty();
        m_nUndoSize = 0;
    DEF_CATCH_VOID
}

BOOL PAGEINFO::SaveUndoImage()
{
    DEF_TRY("PAGEINFO::SaveUndoImage")
        FinishEncoding();
        FreeUndoImage();
        if (!HasImage())
            return FALSE;
        // The image's PNG form is the undo copy as it stands: a file copy, no decoding.
        if (m_nCacheSize != 0) {
            CString path = NewCacheFilePath();
            if (!path.IsEmpty() && ::CopyFileA(m_strCacheFile, path, FALSE)) {
                m_strUndoFile = path;
                m_nUndoSize = m_nCacheSize;
                return TRUE;
            }
            if (!path.IsEmpty())
                ::DeleteFileA(path);
        }
        LMyBitmap& image = GetImage();
        if (!image.IsAllocated() || m_UndoImage.Copy(image) != SUCCESS) {
            m_UndoImage.Free();
            return FALSE;
        }
        CPageImageStore::Instance().Use(this, kUndoSlot);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL PAGEINFO::RestoreUndoImage()
{
    DEF_TRY("PAGEINFO::RestoreUndoImage")
        FinishEncoding();
        if (m_UndoImage.IsAllocated()) {
            CPageImageStore::Instance().Forget(this, kUndoSlot);
            m_Image.Take(m_UndoImage);
            m_nCacheSize = 0;
            CPageImageStore::Instance().Use(this, kImageSlot);
            FreeUndoImage();
            CacheImage();
            return TRUE;
        }
        if (m_nUndoSize == 0)
            return FALSE;
        LMyBitmap restored;
        m_nDecodeResult = DecodeFile(m_strUndoFile, m_nUndoSize, restored);
        if (m_nDecodeResult != SUCCESS)
            return FALSE;
        // The undo file is the restored image's PNG form: it becomes the cache file as it is.
        bool adopted;
        if (m_strCacheFile.IsEmpty()) {
            m_strCacheFile = m_strUndoFile;
            adopted = true;
        } else {
            adopted = ::MoveFileExA(m_strUndoFile, m_strCacheFile, MOVEFILE_REPLACE_EXISTING) != FALSE;
        }
        const int32_t undoSize = m_nUndoSize;
        if (adopted) {
            m_strUndoFile.Empty();
            m_nUndoSize = 0;
        }
        m_Image.Take(restored);
        m_nCacheSize = adopted ? undoSize : 0;
        CPageImageStore::Instance().Use(this, kImageSlot);
        FreeUndoImage();
        if (!adopted)
            CacheImage();
        return TRUE;
    DEF_CATCH(FALSE)
}
