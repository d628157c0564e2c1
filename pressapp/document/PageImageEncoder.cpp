#include "PageImageEncoder.h"
#include "lmemfile.h"
#include "UtilFn.h"

CPageImageEncoder& CPageImageEncoder::Instance()
{
    // Never destroyed: pages of documents still open while the program's statics go away may
    // still wait for their jobs, and the idle workers end with the process.
    static CPageImageEncoder* encoder = new CPageImageEncoder;
    return *encoder;
}

int32_t CPageImageEncoder::EncodeToFile(LBitmapBase& image, const CString& path)
{
    try {
        if (!image.IsAllocated() || path.IsEmpty())
            return 0;
        LBuffer buffer;
        LMemoryFile memory(&image);
        if (memory.SaveBitmap(&buffer, FILE_PNG, image.GetBitsPerPixel(), 0, SAVE_FAST) != SUCCESS || buffer.GetSize() == 0 ||
            buffer.GetSize() > 0x7FFFFFF0)
            return 0;
        HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        const int32_t n = (int32_t)buffer.GetSize();
        DWORD written = 0, body = 0;
        BOOL ok = ::WriteFile(file, &n, sizeof n, &written, nullptr) && written == sizeof n &&
                  ::WriteFile(file, buffer.Lock(), (DWORD)n, &body, nullptr) && body == (DWORD)n;
        ok = ::CloseHandle(file) && ok;
        return ok ? n + (int32_t)sizeof n : 0;
    } catch (...) {
        // Runs on worker threads too, where nothing may unwind: a failure is a file not written.
        return 0;
    }
}

std::shared_ptr<CPageImageEncoder::Job> CPageImageEncoder::Submit(LBitmapBase& image, const CString& path)
{
    auto job = std::make_shared<Job>();
    job->m_Image.Take(image);
    job->m_strPath = path;
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_workers.empty()) {
        unsigned cores = std::thread::hardware_concurrency();
        int count = cores > 1 ? (int)cores - 1 : 1;
        if (count > kMaxJobs)
            count = kMaxJobs;
        for (int i = 0; i < count; ++i)
            m_workers.emplace_back([this] { Work(); });
    }
    m_changed.wait(hold, [this] { return m_nUnderWay < kMaxJobs; });
    ++m_nUnderWay;
    m_queue.push_back(job);
    hold.unlock();
    m_changed.notify_all();
    return job;
}

void CPageImageEncoder::Work()
{
    DEF_TRY("CPageImageEncoder::Work")
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_changed.wait(hold, [this] { return !m_queue.empty(); });
            job = m_queue.front();
            m_queue.pop_front();
        }
        const int32_t size = EncodeToFile(job->m_Image, job->m_strPath);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            job->m_nSize = size;
            if (size != 0)
                job->m_Image.Free();
            job->m_bDone = true;
            --m_nUnderWay;
        }
        m_changed.notify_all();
    }
    DEF_CATCH_VOID
}

int32_t CPageImageEncoder::Job::Wait(LBitmapBase& image)
{
    CPageImageEncoder& encoder = Instance();
    std::unique_lock<std::mutex> hold(encoder.m_lock);
    encoder.m_changed.wait(hold, [this] { return m_bDone; });
    if (m_nSize == 0)
        image.Take(m_Image);
    return m_nSize;
}
