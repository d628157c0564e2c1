#include "MainFrm.h"
#include "LMyBitmap.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// The scan-busy flag is set for the life of the object, so that no way out of an acquisition
// leaves the frame refusing to close.
class ScanBusyScope {
public:
    explicit ScanBusyScope(CMainFrame* frame) : m_frame(frame) { m_frame->SetScanBusy(TRUE); }
    ~ScanBusyScope() { m_frame->SetScanBusy(FALSE); }
    ScanBusyScope(const ScanBusyScope&) = delete;
    ScanBusyScope& operator=(const ScanBusyScope&) = delete;

private:
    CMainFrame* m_frame;
};

}  // namespace

void CMainFrame::OnFileSelectSource() {
    DEF_TRY("CMainFrame::OnFileSelectSource")
        if (m_Twain.IsAvailable())
            m_Twain.Select();
        else
            ErrorBox(IDP_NO_TWAIN);
    DEF_CATCH_VOID
}

void CMainFrame::OnFileAcquire() {
    DEF_TRY("CMainFrame::OnFileAcquire")
        LMyBitmap bitmap;
        m_Twain.SetBitmap(&bitmap);
        if (m_Twain.IsAvailable()) {
            ScanBusyScope busy(this);
            ImagingProgressScope progress;
            m_Twain.Acquire(LTWAIN_SHOW_USER_INTERFACE | LTWAIN_MODAL_USER_INTERFACE | LTWAIN_NATIVE_TRANSFER);
        } else {
            ErrorBox(IDP_NO_TWAIN);
        }
        // The session must not keep pointing at the bitmap that goes now.
        m_Twain.SetBitmap(nullptr);
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateFileAcquire(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsScanBusy()); }
