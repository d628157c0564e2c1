#include "ComboLineWidth.h"
#include "ColorComboBox.h"
#include "MyProcs.h"
#include "UtilFn.h"

namespace {
const int kSampleWidth = 25;
const int kSampleHeight = 10;
const double kInches[] = {0.0, 0.01, 0.02, 0.03, 0.04};
}  // namespace

IMPLEMENT_DYNAMIC(CComboLineWidth, CComboBoxEx)

BEGIN_MESSAGE_MAP(CComboLineWidth, CComboBoxEx)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CComboLineWidth::CComboLineWidth() {
    for (double inches : kInches) m_Widths.Add(Round(inches / TEXTUNIT_SIZE));
}

CComboLineWidth::~CComboLineWidth() { m_Widths.RemoveAll(); }

CString CComboLineWidth::FormatWidth(int width) {
    CString text;
    if (width == 0) text.Format("%.3f''", 0.001);
    else text.Format("%.2f''", width * TEXTUNIT_SIZE);
    return text;
}

int CComboLineWidth::SamplePenWidth(int width) { return RoundDown(width * TEXTUNIT_SIZE * 96 + 0.5) + 1; }

int CComboLineWidth::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    DEF_TRY("CComboLineWidth::OnCreate")
        if (CComboBoxEx::OnCreate(lpCreateStruct) == -1) return -1;
        std::vector<CString> texts;
        for (int i = 0; i < m_Widths.GetSize(); ++i) texts.push_back(FormatWidth(m_Widths[i]));
        auto paint = [this](CDC& dc, int index) {
            dc.FillSolidRect(0, 0, kSampleWidth, kSampleHeight, RGB(255, 255, 255));
            CPen pen;
            pen.CreatePen(PS_SOLID, SamplePenWidth(m_Widths[index]), RGB(0, 0, 0));
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(0, 5);
            dc.LineTo(24, 5);
            dc.SelectObject(old);
        };
        return FillPictureCombo(*this, m_ImageList, CSize(kSampleWidth, kSampleHeight), texts, paint) ? 0 : -1;
    DEF_CATCH(-1)
}

void CComboLineWidth::OnNcDestroy() {
    DEF_TRY("CComboLineWidth::OnNcDestroy")
        m_ImageList.DeleteImageList();
        CComboBoxEx::OnNcDestroy();
    DEF_CATCH_VOID
}

void CComboLineWidth::SetLineWidth(int width) {
    DEF_TRY("CComboLineWidth::SetLineWidth")
        if (!m_hWnd) return;
        for (int i = 0; i < m_Widths.GetSize(); ++i) {
            if (m_Widths[i] != width) continue;
            if (GetCurSel() != i) SetCurSel(i);
            return;
        }
    DEF_CATCH_VOID
}

BOOL CComboLineWidth::GetLineWidth(int& width) {
    DEF_TRY("CComboLineWidth::GetLineWidth")
        if (!m_hWnd) return FALSE;
        int sel = GetCurSel();
        if (sel < 0 || sel >= m_Widths.GetSize()) return FALSE;
        width = m_Widths[sel];
        return TRUE;
    DEF_CATCH(FALSE)
}
