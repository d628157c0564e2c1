#include "PageInfo.h"
#include <vector>
#include "lmemfile.h"
#include "MainFrm.h"
#include "resource.h"
#include "UtilFn.h"

namespace {

// Page-image caching: bit value 2 rewrites the cache file after every change of the image.
constexpr int kCachingSetting = 3;
constexpr int kCacheAfterChange = 2;

}  // namespace

CString GetPageCacheFolder()
{
    DEF_TRY("GetPageCacheFolder")
        CString folder;
        if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
            folder = frame->GetTempDirPath();
        } else {
            // Without a main frame (a document used on its own) the same folder is formed here.
            char temp[MAX_PATH + 1] = {};
            DWORD length = ::GetTempPathA(MAX_PATH, temp);
            if (length == 0 || length > MAX_PATH)
                return CString();
            folder = temp;
            if (folder.Right(1) != "\\")
                folder += "\\";
            folder += "QPT_Temp\\";
        }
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
        if (!m_strCacheFile.IsEmpty())
            ::DeleteFileA(m_strCacheFile);
        m_nCacheSize = 0;
    DEF_CATCH_VOID
}

BOOL PAGEINFO::CacheImage()
{
    DEF_TRY("PAGEINFO::CacheImage")
        m_nCacheSize = 0;
        if (!(kCachingSetting & kCacheAfterChange))
            return TRUE;
        CFile file;
        if (!CreateCacheFile(file, CFile::modeCreate | CFile::modeWrite))
            return FALSE;
        CArchive ar(&file, CArchive::store, 4096);
        SerializeBitmapPNG(ar, FALSE);
        ar.Close();
        file.Close();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL PAGEINFO::CacheImage(const void* pBytes, int32_t n)
{
    DEF_TRY("PAGEINFO::CacheImage")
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

void PAGEINFO::SerializeBitmapPNG(CArchive& ar, BOOL bCaching)
{
    DEF_TRY("PAGEINFO::SerializeBitmapPNG")
        if (ar.IsStoring()) {
            const bool hadCache = m_nCacheSize != 0;
            if (hadCache) {
                CFile cache;
                if (!CreateCacheFile(cache, CFile::modeRead | CFile::shareDenyWrite)) {
                    m_nCacheSize = 0;
                    m_strCacheFile.Empty();
                } else if (cache.GetLength() == (ULONGLONG)m_nCacheSize) {
                    std::vector<BYTE> bytes((size_t)m_nCacheSize);
                    UINT read = cache.Read(bytes.data(), (UINT)bytes.size());
                    cache.Close();
                    if (read == bytes.size()) {
                        ar.Write(bytes.data(), read);
                        return;
                    }
                }
            }

            if (!m_Image.IsAllocated()) {
                ar << (int)0;
                return;
            }
            LBuffer buffer((size_t)m_Image.GetBytesPerLine() * (size_t)m_Image.GetHeight());
            LMemoryFile memory(&m_Image);
            int result;
            {
                ImagingProgressScope progress;
                result = memory.SaveBitmap(&buffer, FILE_PNG, m_Image.GetBitsPerPixel(), 0);
            }
            // An empty record would read back as a page without an image: the save fails instead.
            if (result != SUCCESS || buffer.GetSize() == 0 || buffer.GetSize() > 0x7FFFFFFF)
                AfxThrowArchiveException(CArchiveException::genericException);
            const int32_t size = (int32_t)buffer.GetSize();
            ar << (int)size;
            ar.Write(buffer.Lock(), (UINT)size);
            if (bCaching && hadCache)
                CacheImage(buffer.Lock(), size);
        } else {
            int n = 0;
            ar >> n;
            if (n < 0 || (ULONGLONG)n > ar.Remaining())
                AfxThrowArchiveException(CArchiveException::endOfFile);
            if (n == 0)
                return;
            LBuffer buffer((size_t)n);
            ar.ReadExact(buffer.Lock(), (UINT)n);
            // Whatever was cached belonged to the image being replaced.
            m_nCacheSize = 0;
            LMemoryFile memory(&m_Image);
            LFILEINFO info;
            if (memory.GetInfo(buffer, &info) == SUCCESS && info.Format == FILE_PNG)
                CacheImage(buffer.Lock(), n);
            int result;
            {
                ImagingProgressScope progress;
                result = memory.LoadBitmap(buffer);
            }
            if (result != SUCCESS) {
                DeleteCacheFile();
                AfxThrowArchiveException(CArchiveException::badSchema);
            }
        }
    DEF_CATCH_RETHROW
}
