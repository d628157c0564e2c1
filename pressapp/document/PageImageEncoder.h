// CPageImageEncoder: writes the PNG forms of dropped page images on worker threads, so that a
// page leaving memory does not hold up the page coming in (a print job's next page is rendered
// while the earlier ones are encoded).
//
// A job owns the decoded image until its file is written, then frees it. Submit waits while
// kMaxJobs jobs are under way: the images waiting to be encoded are resident memory too, and the
// wait keeps them to a few whatever the speed of the disk. A job whose file cannot be written
// keeps its image, for the page to take back. One encoder for the program, with the store; the
// images it holds are not counted in the store's budget (at most kMaxJobs beyond it).
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "fw.h"
#include "lbitmap.h"

class CPageImageEncoder {
public:
    class Job {
    public:
        // Waits until the job is done; the file's length (int32 n and the n PNG bytes), 0 when
        // it could not be written, in which case the image went back into `image`.
        int32_t Wait(LBitmapBase& image);

    private:
        friend class CPageImageEncoder;
        LBitmapBase m_Image;
        CString m_strPath;
        int32_t m_nSize = 0;
        bool m_bDone = false;
    };

    static constexpr int kMaxJobs = 3;

    static CPageImageEncoder& Instance();

    // Takes `image` (left empty) to be written to `path` as int32 n and n PNG bytes.
    std::shared_ptr<Job> Submit(LBitmapBase& image, const CString& path);

    // Writes int32 n and the PNG form of `image` to `path`; the file's length, 0 on failure.
    static int32_t EncodeToFile(LBitmapBase& image, const CString& path);

private:
    CPageImageEncoder() = default;
    void Work();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Job>> m_queue;
    int m_nUnderWay = 0;  // queued or being encoded
    std::vector<std::thread> m_workers;
};
