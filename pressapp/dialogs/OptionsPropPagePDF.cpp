#include "OptionsPropPagePDF.h"
#include "Leafmark.h"
#include "UtilFn.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(COptionsPropPagePDF, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsPropPagePDF, CPropertyPage)
    ON_NOTIFY(TCN_SELCHANGE, IDC_PDF_TAB, OnSelchangeTab)
    ON_CBN_SELCHANGE(IDC_PDF_IMAGES, OnControlChanged)
    ON_CBN_SELCHANGE(IDC_PDF_COMPATIBILITY, OnControlChanged)
    ON_CBN_SELCHANGE(IDC_PDF_PAGE_LAYOUT, OnControlChanged)
    ON_CBN_SELCHANGE(IDC_PDF_PAGE_MODE, OnControlChanged)
    ON_CBN_SELCHANGE(IDC_PDF_FONT_EMBEDDING, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_COMPRESS_CONTENTS, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_OPEN_AFTER_SAVE, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_VIEWER_HIDE_TOOLBAR, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_VIEWER_HIDE_MENUBAR, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_VIEWER_HIDE_WINDOW_UI, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_VIEWER_FIT_WINDOW, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_VIEWER_CENTER_WINDOW, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_CHECKBOX_FIELDS, OnControlChanged)
    ON_BN_CLICKED(IDC_PDF_WARN_ROTATED_TEXT, OnControlChanged)
END_MESSAGE_MAP()

namespace {

const int kOutputControls[] = {
    IDC_PDF_IMAGES_LABEL, IDC_PDF_IMAGES, IDC_PDF_COMPATIBILITY_LABEL, IDC_PDF_COMPATIBILITY,
    IDC_PDF_PAGE_LAYOUT_LABEL, IDC_PDF_PAGE_LAYOUT, IDC_PDF_PAGE_MODE_LABEL, IDC_PDF_PAGE_MODE,
    IDC_PDF_COMPRESS_CONTENTS, IDC_PDF_CHECKBOX_FIELDS, IDC_PDF_WARN_ROTATED_TEXT, IDC_PDF_FONT_EMBEDDING,
    IDC_PDF_FONT_EMBEDDING_LABEL, 0};
const int kViewerControls[] = {
    IDC_PDF_VIEWER_HIDE_TOOLBAR, IDC_PDF_VIEWER_HIDE_MENUBAR, IDC_PDF_VIEWER_HIDE_WINDOW_UI,
    IDC_PDF_VIEWER_FIT_WINDOW, IDC_PDF_VIEWER_CENTER_WINDOW, IDC_PDF_OPEN_AFTER_SAVE, 0};

// A combo box index into a record field. A combo box without a selection (a stored value it does
// not list) keeps the field's value.
void DDX_CBField(CDataExchange* pDX, int id, int32_t& field) {
    int index = field;
    DDX_CBIndex(pDX, id, index);
    if (pDX->m_bSaveAndValidate && index >= 0) field = index;
}

void DDX_CheckField(CDataExchange* pDX, int id, int32_t& field) {
    int checked = field ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(pDX, id, checked);
    if (pDX->m_bSaveAndValidate) field = checked == BST_CHECKED;
}

}  // namespace

COptionsPropPagePDF::COptionsPropPagePDF() : CPropertyPage(IDD_OPTIONS_PDF) {
    DEF_TRY("COptionsPropPagePDF::COptionsPropPagePDF")
        SetDefaultPDFOptions(m_Options);
        SetDefaultPDFOptions2(m_Options2);
        if (CMainFrame* frame = GetMainFrame()) {
            m_Options = *frame->GetPDFOptions();
            m_Options2 = *frame->GetPDFOptions2();
        }
    DEF_CATCH_VOID
}

const int* COptionsPropPagePDF::GetTabControls(int tab) {
    return tab == 0 ? kOutputControls : tab == 1 ? kViewerControls : nullptr;
}

void COptionsPropPagePDF::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    PDFOPTIONS& o = m_Options;
    DDX_CBField(pDX, IDC_PDF_IMAGES, o.imageCompression);
    DDX_CBField(pDX, IDC_PDF_COMPATIBILITY, o.compatibility);
    DDX_CheckField(pDX, IDC_PDF_COMPRESS_CONTENTS, o.streamCompression);
    DDX_CheckField(pDX, IDC_PDF_OPEN_AFTER_SAVE, o.openAfterSave);
    DDX_CBField(pDX, IDC_PDF_PAGE_LAYOUT, o.pageLayout);
    DDX_CBField(pDX, IDC_PDF_PAGE_MODE, o.pageMode);
    DDX_CheckField(pDX, IDC_PDF_VIEWER_HIDE_TOOLBAR, o.hideToolbar);
    DDX_CheckField(pDX, IDC_PDF_VIEWER_HIDE_MENUBAR, o.hideMenubar);
    DDX_CheckField(pDX, IDC_PDF_VIEWER_HIDE_WINDOW_UI, o.hideWindowUI);
    DDX_CheckField(pDX, IDC_PDF_VIEWER_FIT_WINDOW, o.fitWindow);
    DDX_CheckField(pDX, IDC_PDF_VIEWER_CENTER_WINDOW, o.centerWindow);
    DDX_CheckField(pDX, IDC_PDF_CHECKBOX_FIELDS, o.checkBoxFields);
    DDX_CheckField(pDX, IDC_PDF_WARN_ROTATED_TEXT, o.warnRotatedText);
    DDX_CBField(pDX, IDC_PDF_FONT_EMBEDDING, m_Options2.fontEmbedding);
}

BOOL COptionsPropPagePDF::OnInitDialog() {
    DEF_TRY("COptionsPropPagePDF::OnInitDialog")
        CPropertyPage::OnInitDialog();
        CTabCtrl* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_PDF_TAB));
        if (tabs) {
            const UINT titles[kTabCount] = {IDS_PDF_TAB_OUTPUT, IDS_PDF_TAB_VIEWER};
            for (int i = 0; i < kTabCount; ++i) {
                CString title;
                title.LoadString(titles[i]);
                tabs->InsertItem(i, title);
            }
        }
        for (int tab = 0; tab < kTabCount; ++tab)
            if (tab != m_nCurrentTab) ShowTab(tab, FALSE);
        ShowTab(m_nCurrentTab, TRUE);
        if (tabs) tabs->SetCurSel(m_nCurrentTab);
        return TRUE;
    DEF_CATCH(TRUE)
}

// The warning about rotated text is never offered: its control stays hidden whichever group shows.
void COptionsPropPagePDF::ShowTab(int tab, BOOL show) {
    const int* ids = GetTabControls(tab);
    for (; ids && *ids; ++ids)
        if (CWnd* control = GetDlgItem(*ids))
            control->ShowWindow(show && *ids != IDC_PDF_WARN_ROTATED_TEXT ? SW_SHOW : SW_HIDE);
}

void COptionsPropPagePDF::OnSelchangeTab(NMHDR*, LRESULT* pResult) {
    DEF_TRY("COptionsPropPagePDF::OnSelchangeTab")
        *pResult = 0;
        CTabCtrl* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_PDF_TAB));
        const int tab = tabs ? tabs->GetCurSel() : -1;
        if (tab < 0 || tab >= kTabCount || tab == m_nCurrentTab) return;
        SetRedraw(FALSE);
        ShowTab(m_nCurrentTab, FALSE);
        ShowTab(tab, TRUE);
        m_nCurrentTab = tab;
        SetRedraw(TRUE);
        Invalidate();
    DEF_CATCH_VOID
}

void COptionsPropPagePDF::OnControlChanged() { SetModified(TRUE); }

void COptionsPropPagePDF::OnOK() { UpdateOptions(); }

void COptionsPropPagePDF::UpdateOptions() {
    DEF_TRY("COptionsPropPagePDF::UpdateOptions")
        CMainFrame* frame = GetMainFrame();
        if (!frame || !m_hWnd || !UpdateData(TRUE)) return;
        // Only the fields the page edits: the others stay as the frame holds them.
        static int32_t PDFOPTIONS::* const edited[] = {
            &PDFOPTIONS::imageCompression, &PDFOPTIONS::compatibility, &PDFOPTIONS::streamCompression,
            &PDFOPTIONS::openAfterSave,    &PDFOPTIONS::pageLayout,    &PDFOPTIONS::pageMode,
            &PDFOPTIONS::hideToolbar,      &PDFOPTIONS::hideMenubar,   &PDFOPTIONS::hideWindowUI,
            &PDFOPTIONS::fitWindow,        &PDFOPTIONS::centerWindow,  &PDFOPTIONS::checkBoxFields,
            &PDFOPTIONS::warnRotatedText};
        for (int32_t PDFOPTIONS::* field : edited) frame->GetPDFOptions()->*field = m_Options.*field;
        frame->GetPDFOptions2()->fontEmbedding = m_Options2.fontEmbedding;
        SetModified(FALSE);
    DEF_CATCH_VOID
}
