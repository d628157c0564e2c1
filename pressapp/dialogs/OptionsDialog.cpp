#include "OptionsDialog.h"
#include <cmath>
#include <cstdint>
#include "MainFrm.h"
#include "Leafmark.h"
#include "MyProcs.h"
#include "Units.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(COptionsDialog, CDialog)
    ON_NOTIFY(UDN_DELTAPOS, IDC_OPTIONS_SPIN_GRID_X, OnDeltaposOptionsSpinGridX)
    ON_NOTIFY(UDN_DELTAPOS, IDC_OPTIONS_SPIN_GRID_Y, OnDeltaposOptionsSpinGridY)
    ON_EN_CHANGE(IDC_OPTIONS_GRID_X, OnChangeOptionsEditGridX)
    ON_EN_CHANGE(IDC_OPTIONS_GRID_Y, OnChangeOptionsEditGridY)
    ON_CBN_SELCHANGE(IDC_OPTIONS_UNITS, OnSelchangeOptionsComboUnits)
END_MESSAGE_MAP()

namespace {

const int kGridTextLimit = 10;

bool IsListedUnit(int unit) { return unit == UNIT_INCH || unit == UNIT_MM || unit == UNIT_POINT; }

// A grid text that is a finite number (strtod also reads "inf" and "nan").
bool ParseGrid(const CString& text, double& value) { return StrToDouble(text, value) && std::isfinite(value); }

CString GridText(int textUnits, int unit) { return unitGetStrValue(unitConvertTextunitTo(textUnits, unit), unit); }

}  // namespace

COptionsDialog::COptionsDialog(CWnd* pParent) : CDialog(IDD_OPTIONS, pParent) {}

void COptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_OPTIONS_UNITS, m_nUnits);
    DDX_Check(pDX, IDC_OPTIONS_MAXIMIZE, m_bMaximize);
    DDX_Check(pDX, IDC_OPTIONS_CHECK_PRINTABLE, m_bCheckPrintable);
    DDX_Text(pDX, IDC_OPTIONS_GRID_X, m_strGridX);
    DDV_MaxChars(pDX, m_strGridX, kGridTextLimit);
    DDX_Text(pDX, IDC_OPTIONS_GRID_Y, m_strGridY);
    DDV_MaxChars(pDX, m_strGridY, kGridTextLimit);
    DDX_Check(pDX, IDC_OPTIONS_SNAP, m_bSnapToGrid);
    DDX_Check(pDX, IDC_OPTIONS_START_EMPTY, m_bStartEmpty);
    DDX_Check(pDX, IDC_OPTIONS_START_TEMPLATE, m_bStartTemplate);
    DDX_Control(pDX, IDC_OPTIONS_SPIN_GRID_X, m_spinGridX);
    DDX_Control(pDX, IDC_OPTIONS_SPIN_GRID_Y, m_spinGridY);
}

BOOL COptionsDialog::OnInitDialog()
{
    DEF_TRY("COptionsDialog::OnInitDialog")
        CSize grid(0, 0);
        if (CMainFrame* frame = GetMainFrame()) {
            m_nKeptValue = frame->GetReserved0();
            m_bCheckPrintable = frame->GetCheckPrintableArea();
            m_bMaximize = frame->GetMaximizeChildren();
            m_nUnits = frame->GetUnits();
            m_bStartEmpty = frame->GetStartEmptyDoc();
            m_bStartTemplate = frame->GetStartTemplate();
            m_bSnapToGrid = frame->GetSnapToGrid();
            grid = frame->GetGrid();
        }
        // The combo box lists three units: any other code is shown, and stored on OK, as inches.
        if (!IsListedUnit(m_nUnits))
            m_nUnits = UNIT_INCH;
        m_nShownUnits = m_nUnits;
        m_strGridX = GridText(grid.cx, m_nUnits);
        m_strGridY = GridText(grid.cy, m_nUnits);
        m_strPrevGridX = m_strGridX;
        m_strPrevGridY = m_strGridY;
        SendDlgItemMessage(IDC_OPTIONS_GRID_X, EM_LIMITTEXT, kGridTextLimit);
        SendDlgItemMessage(IDC_OPTIONS_GRID_Y, EM_LIMITTEXT, kGridTextLimit);
        CDialog::OnInitDialog();
        m_bInitialized = TRUE;
        return TRUE;
    DEF_CATCH(TRUE)
}

void COptionsDialog::OnOK()
{
    DEF_TRY("COptionsDialog::OnOK")
        if (!UpdateData(TRUE))
            return;
        if (CMainFrame* frame = GetMainFrame()) {
            frame->SetReserved0(m_nKeptValue);
            frame->SetCheckPrintableArea(m_bCheckPrintable);
            frame->SetMaximizeChildren(m_bMaximize);
            if (IsListedUnit(m_nUnits))
                frame->SetUnits(m_nUnits);
            frame->SetStartEmptyDoc(m_bStartEmpty);
            frame->SetStartTemplate(m_bStartTemplate);
            // The texts are written in the unit last shown. A step of no positive length would
            // leave the view's grid without a size.
            CSize grid = frame->GetGrid();
            double value = 0;
            const int x = ParseGrid(m_strGridX, value) ? unitConvertToTextunit(value, m_nShownUnits) : 0;
            const int y = ParseGrid(m_strGridY, value) ? unitConvertToTextunit(value, m_nShownUnits) : 0;
            if (x > 0)
                grid.cx = x;
            if (y > 0)
                grid.cy = y;
            frame->SetGrid(grid);
            // After the grid, so that the redraw of every document shows the new steps.
            frame->SetSnapToGrid(m_bSnapToGrid);
        }
        EndDialog(IDOK);
    DEF_CATCH_VOID
}

void COptionsDialog::OnDeltaposOptionsSpinGridX(NMHDR* pNMHDR, LRESULT* pResult)
{
    StepGrid(IDC_OPTIONS_GRID_X, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    *pResult = 0;
}

void COptionsDialog::OnDeltaposOptionsSpinGridY(NMHDR* pNMHDR, LRESULT* pResult)
{
    StepGrid(IDC_OPTIONS_GRID_Y, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    *pResult = 0;
}

// The up-down controls keep their default range (100 down to 0), so the upper arrow reports a
// step below 1: that lengthens the grid step by one unit step, any other shortens it. A click
// that would leave no positive length is ignored.
void COptionsDialog::StepGrid(int editId, int delta)
{
    DEF_TRY("COptionsDialog::StepGrid")
        CString text;
        GetDlgItemText(editId, text);
        double value = 0;
        if (!ParseGrid(text, value))
            return;
        const int64_t current = unitConvertToTextunit(value, m_nShownUnits);
        const int64_t step = unitGetDelta(m_nShownUnits);
        int64_t next = delta < 1 ? current + step : current - step;
        if (next <= 0)
            return;
        if (next > INT32_MAX)
            next = INT32_MAX;
        SetDlgItemText(editId, GridText((int)next, m_nShownUnits));
    DEF_CATCH_VOID
}

void COptionsDialog::OnChangeOptionsEditGridX() { GridTextChanged(IDC_OPTIONS_GRID_X, m_strPrevGridX); }

void COptionsDialog::OnChangeOptionsEditGridY() { GridTextChanged(IDC_OPTIONS_GRID_Y, m_strPrevGridY); }

void COptionsDialog::GridTextChanged(int editId, CString& previous)
{
    DEF_TRY("COptionsDialog::GridTextChanged")
        if (!m_bInitialized)
            return;
        CString text;
        GetDlgItemText(editId, text);
        double value = 0;
        if (ParseGrid(text, value)) {
            previous = text;
            return;
        }
        RestoreEditText(this, editId, previous);
    DEF_CATCH_VOID
}

void COptionsDialog::OnSelchangeOptionsComboUnits()
{
    DEF_TRY("COptionsDialog::OnSelchangeOptionsComboUnits")
        const int units = (int)SendDlgItemMessage(IDC_OPTIONS_UNITS, CB_GETCURSEL);
        if (!IsListedUnit(units) || units == m_nShownUnits)
            return;
        const int edits[] = {IDC_OPTIONS_GRID_X, IDC_OPTIONS_GRID_Y};
        for (int editId : edits) {
            CString text;
            GetDlgItemText(editId, text);
            double value = 0;
            if (ParseGrid(text, value))
                SetDlgItemText(editId, unitGetStrValue(unitConvertUnits(value, m_nShownUnits, units), units));
        }
        m_nShownUnits = units;
    DEF_CATCH_VOID
}
