#include "OptionsPropPageGeneral.h"
#include <cmath>
#include <cstdint>
#include "MainFrm.h"
#include "Leafmark.h"
#include "MyProcs.h"
#include "Units.h"
#include "UtilFn.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(COptionsPropPageGeneral, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsPropPageGeneral, CPropertyPage)
    ON_EN_CHANGE(IDC_OPTIONS_GRID_X, OnChangeGridX)
    ON_EN_CHANGE(IDC_OPTIONS_GRID_Y, OnChangeGridY)
    ON_NOTIFY(UDN_DELTAPOS, IDC_OPTIONS_SPIN_GRID_X, OnDeltaposSpinGridX)
    ON_NOTIFY(UDN_DELTAPOS, IDC_OPTIONS_SPIN_GRID_Y, OnDeltaposSpinGridY)
    ON_CBN_SELCHANGE(IDC_OPTIONS_UNITS, OnSelchangeUnits)
    ON_BN_CLICKED(IDC_OPTIONS_CHECK_PRINTABLE, OnCheckChanged)
    ON_BN_CLICKED(IDC_OPTIONS_MAXIMIZE, OnCheckChanged)
    ON_BN_CLICKED(IDC_OPTIONS_SNAP, OnCheckChanged)
    ON_BN_CLICKED(IDC_OPTIONS_START_EMPTY, OnCheckChanged)
    ON_BN_CLICKED(IDC_OPTIONS_START_TEMPLATE, OnCheckChanged)
END_MESSAGE_MAP()

namespace {

const int kGridTextLimit = 10;

// A step text that is a finite number (strtod also reads "inf" and "nan").
BOOL ParseStep(const CString& text, double& value) {
    return StrToDouble(text, value) && std::isfinite(value);
}

BOOL IsKnownUnit(int unit) { return unit == UNIT_INCH || unit == UNIT_MM || unit == UNIT_POINT; }

}  // namespace

COptionsPropPageGeneral::COptionsPropPageGeneral() : CPropertyPage(IDD_OPTIONS_GENERAL) {}


CString COptionsPropPageGeneral::FormatStep(int textUnits, int unit) {
    return unitGetStrValue(unitConvertTextunitTo(textUnits, unit), unit);
}

void COptionsPropPageGeneral::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_OPTIONS_UNITS, m_nUnits);
    DDX_Check(pDX, IDC_OPTIONS_CHECK_PRINTABLE, m_bCheckPrintableArea);
    DDX_Check(pDX, IDC_OPTIONS_MAXIMIZE, m_bMaximizeChildren);
    DDX_Text(pDX, IDC_OPTIONS_GRID_X, m_strGridX);
    DDX_Text(pDX, IDC_OPTIONS_GRID_Y, m_strGridY);
    DDX_Check(pDX, IDC_OPTIONS_SNAP, m_bSnapToGrid);
    DDX_Check(pDX, IDC_OPTIONS_START_EMPTY, m_bStartEmptyDoc);
    DDX_Check(pDX, IDC_OPTIONS_START_TEMPLATE, m_bStartTemplate);
}

BOOL COptionsPropPageGeneral::OnInitDialog() {
    DEF_TRY("COptionsPropPageGeneral::OnInitDialog")
        CSize grid(0, 0);
        if (CMainFrame* frame = GetMainFrame()) {
            m_nReserved0 = frame->GetReserved0();
            m_bCheckPrintableArea = frame->GetCheckPrintableArea();
            m_bMaximizeChildren = frame->GetMaximizeChildren();
            m_nUnits = frame->GetUnits();
            m_bSnapToGrid = frame->GetSnapToGrid();
            m_bStartEmptyDoc = frame->GetStartEmptyDoc();
            m_bStartTemplate = frame->GetStartTemplate();
            grid = frame->GetGrid();
        }
        // A units value the combo box does not list is shown, and stored on OK, as inches.
        if (!IsKnownUnit(m_nUnits)) m_nUnits = UNIT_INCH;
        m_nShownUnits = m_nUnits;
        m_strGridX = FormatStep(grid.cx, m_nUnits);
        m_strGridY = FormatStep(grid.cy, m_nUnits);
        m_strPrevGridX = m_strGridX;
        m_strPrevGridY = m_strGridY;
        SendDlgItemMessage(IDC_OPTIONS_GRID_X, EM_LIMITTEXT, kGridTextLimit);
        SendDlgItemMessage(IDC_OPTIONS_GRID_Y, EM_LIMITTEXT, kGridTextLimit);
        CPropertyPage::OnInitDialog();
        m_bInitialized = TRUE;
        return TRUE;
    DEF_CATCH(TRUE)
}

void COptionsPropPageGeneral::OnOK() { UpdateOptions(); }

void COptionsPropPageGeneral::UpdateOptions() {
    DEF_TRY("COptionsPropPageGeneral::UpdateOptions")
        CMainFrame* frame = GetMainFrame();
        if (!frame || !m_hWnd || !UpdateData(TRUE)) return;
        frame->SetReserved0(m_nReserved0);
        frame->SetCheckPrintableArea(m_bCheckPrintableArea);
        frame->SetMaximizeChildren(m_bMaximizeChildren);
        if (IsKnownUnit(m_nUnits)) frame->SetUnits(m_nUnits);
        frame->SetStartEmptyDoc(m_bStartEmptyDoc);
        frame->SetStartTemplate(m_bStartTemplate);

        // The step texts are written in the unit last chosen in the combo box. A step that gives
        // no positive length would leave the view's grid without a size: that axis keeps its step.
        CSize grid = frame->GetGrid();
        double value = 0;
        int x = ParseStep(m_strGridX, value) ? unitConvertToTextunit(value, m_nShownUnits) : 0;
        int y = ParseStep(m_strGridY, value) ? unitConvertToTextunit(value, m_nShownUnits) : 0;
        const BOOL keptX = x <= 0, keptY = y <= 0;
        if (!keptX) grid.cx = x;
        if (!keptY) grid.cy = y;
        frame->SetGrid(grid);
        // After the grid, so that the redraw of every document shows the new steps.
        frame->SetSnapToGrid(m_bSnapToGrid);

        // The page shows the step that was kept (the sheet refreshes the controls from the
        // members after Apply).
        if (keptX) {
            m_strGridX = FormatStep(grid.cx, m_nShownUnits);
            SetDlgItemText(IDC_OPTIONS_GRID_X, m_strGridX);
        }
        if (keptY) {
            m_strGridY = FormatStep(grid.cy, m_nShownUnits);
            SetDlgItemText(IDC_OPTIONS_GRID_Y, m_strGridY);
        }
        SetModified(FALSE);
    DEF_CATCH_VOID
}

void COptionsPropPageGeneral::OnChangeGridX() { GridTextChanged(IDC_OPTIONS_GRID_X, m_strPrevGridX); }

void COptionsPropPageGeneral::OnChangeGridY() { GridTextChanged(IDC_OPTIONS_GRID_Y, m_strPrevGridY); }

void COptionsPropPageGeneral::GridTextChanged(int editId, CString& previous) {
    DEF_TRY("COptionsPropPageGeneral::GridTextChanged")
        if (!m_bInitialized) return;
        CString text;
        GetDlgItemText(editId, text);
        double value = 0;
        if (!ParseStep(text, value)) {
            RestoreEditText(this, editId, previous);
            return;
        }
        if (text == previous) return;
        previous = text;
        SetModified(TRUE);
    DEF_CATCH_VOID
}

void COptionsPropPageGeneral::OnDeltaposSpinGridX(NMHDR* pNMHDR, LRESULT* pResult) {
    StepGrid(IDC_OPTIONS_GRID_X, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    *pResult = 0;
}

void COptionsPropPageGeneral::OnDeltaposSpinGridY(NMHDR* pNMHDR, LRESULT* pResult) {
    StepGrid(IDC_OPTIONS_GRID_Y, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    *pResult = 0;
}

// The up-down controls keep their default range (100 down to 0), so the upper arrow reports a
// step of -1: a step of 0 or less lengthens the grid step by one unit step, a positive one
// shortens it. A click that would leave no positive length is ignored.
void COptionsPropPageGeneral::StepGrid(int editId, int delta) {
    DEF_TRY("COptionsPropPageGeneral::StepGrid")
        CString text;
        GetDlgItemText(editId, text);
        double value = 0;
        if (!ParseStep(text, value)) return;
        const int64_t current = unitConvertToTextunit(value, m_nShownUnits);
        const int64_t step = unitGetDelta(m_nShownUnits);
        int64_t next = delta <= 0 ? current + step : current - step;
        if (next <= 0) return;
        if (next > INT32_MAX) next = INT32_MAX;
        SetDlgItemText(editId, FormatStep((int)next, m_nShownUnits));
    DEF_CATCH_VOID
}

void COptionsPropPageGeneral::OnSelchangeUnits() {
    DEF_TRY("COptionsPropPageGeneral::OnSelchangeUnits")
        const int units = (int)SendDlgItemMessage(IDC_OPTIONS_UNITS, CB_GETCURSEL);
        if (!IsKnownUnit(units) || units == m_nShownUnits) return;
        const int edits[] = {IDC_OPTIONS_GRID_X, IDC_OPTIONS_GRID_Y};
        for (int editId : edits) {
            CString text;
            GetDlgItemText(editId, text);
            double value = 0;
            if (ParseStep(text, value))
                SetDlgItemText(editId, unitGetStrValue(unitConvertUnits(value, m_nShownUnits, units), units));
        }
        m_nShownUnits = units;
        SetModified(TRUE);
    DEF_CATCH_VOID
}

void COptionsPropPageGeneral::OnCheckChanged() { SetModified(TRUE); }
