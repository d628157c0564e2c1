#include "ResizeDlg.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"
#include <algorithm>
#include <cmath>

namespace {

const double kMillimetresPerInch = 25.4;

CString FormatSize(double value)
{
    CString text;
    text.Format("%.3f", value);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CResizeDlg, CDialog)
    ON_EN_CHANGE(IDC_RESIZE_HEIGHT, OnChangeResizeEditHeight)
    ON_EN_CHANGE(IDC_RESIZE_WIDTH, OnChangeResizeEditWidth)
    ON_BN_CLICKED(IDC_RESIZE_INCHES, OnResizeInches)
    ON_BN_CLICKED(IDC_RESIZE_MM, OnResizeMm)
    ON_BN_CLICKED(IDC_RESIZE_FIT_PAGE, OnResizeFitToPage)
    ON_BN_CLICKED(IDC_RESIZE_FIT_PRINTABLE, OnResizeFitToPrintable)
    ON_BN_CLICKED(IDC_RESIZE_USER_DEFINED, OnResizeUserDefined)
END_MESSAGE_MAP()

CResizeDlg::CResizeDlg(CWnd* pParent) : CDialog(IDD_RESIZE, pParent) {}

CResizeDlg::~CResizeDlg() = default;

void CResizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESIZE_WIDTH, m_editWidth);
    DDX_Control(pDX, IDC_RESIZE_HEIGHT, m_editHeight);
    DDX_Radio(pDX, IDC_RESIZE_INCHES, m_nUnit);
    DDX_Text(pDX, IDC_RESIZE_HEIGHT, m_strHeight);
    DDX_Text(pDX, IDC_RESIZE_WIDTH, m_strWidth);
    DDX_Radio(pDX, IDC_RESIZE_FIT_PAGE, m_nFit);
}

BOOL CResizeDlg::OnInitDialog()
{
    DEF_TRY("CResizeDlg::OnInitDialog")
        // Filling the edits is not a change by the user: it must not recompute either text.
        m_bWriting = TRUE;
        CDialog::OnInitDialog();
        m_bWriting = FALSE;
        // Only typing is limited: a size the dialog writes itself (1000 mm or more) may be longer
        // and still counts.
        m_editWidth.LimitText(kMaxChars);
        m_editHeight.LimitText(kMaxChars);
        m_nShownUnit = m_nUnit;
        EnableWHEdits(m_nFit == FIT_USER_DEFINED);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CResizeDlg::SetImage(int cx, int cy, int xRes, int yRes, int pageWidth, int pageHeight, int printableWidth,
                          int printableHeight)
{
    DEF_TRY("CResizeDlg::SetImage")
        if (cx <= 0 || cy <= 0 || xRes <= 0 || yRes <= 0)
            return FALSE;
        m_cx = cx;
        m_cy = cy;
        m_xRes = xRes;
        m_yRes = yRes;
        // The ratio of the printed width to the printed height, which the linked texts keep; it
        // is cx / cy whenever both axes have the same resolution.
        m_dRatio = ((double)cx / xRes) / ((double)cy / yRes);
        m_sizePage = CSize(pageWidth, pageHeight);
        m_sizePrintable = CSize(printableWidth, printableHeight);
        double width = 0.0, height = 0.0;
        ConvertPixelsToUnits(cx, cy, width, height);
        m_strWidth = FormatSize(width);
        m_strHeight = FormatSize(height);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CResizeDlg::ConvertPixelsToUnits(int px, int py, double& width, double& height) const
{
    width = 0.0;
    height = 0.0;
    if (m_xRes <= 0 || m_yRes <= 0 || (m_nUnit != UNIT_INCHES && m_nUnit != UNIT_MILLIMETRES))
        return;
    width = (double)px / m_xRes;
    height = (double)py / m_yRes;
    if (m_nUnit == UNIT_MILLIMETRES) {
        width *= kMillimetresPerInch;
        height *= kMillimetresPerInch;
    }
}

BOOL CResizeDlg::ReadSize(const CString& text, double& value)
{
    return StrToDouble(text, value) && std::isfinite(value) && value >= 0.0;
}

BOOL CResizeDlg::ResolutionForWidth(double width, CSize& resolution) const
{
    double presentWidth = 0.0, presentHeight = 0.0;
    ConvertPixelsToUnits(m_cx, m_cy, presentWidth, presentHeight);
    if (!(width > 0.0) || !(presentWidth > 0.0))
        return FALSE;
    double scale = width / presentWidth;
    double x = m_xRes / scale;
    double y = m_yRes / scale;
    if (!(x < kMaxResolution + 1.0) || !(y < kMaxResolution + 1.0))
        return FALSE;
    resolution = CSize(Round(x), Round(y));
    return resolution.cx >= 1 && resolution.cy >= 1 && resolution.cx <= kMaxResolution &&
           resolution.cy <= kMaxResolution;
}

CSize CResizeDlg::GetNewResolution(BOOL& bFitToPrintable)
{
    DEF_TRY("CResizeDlg::GetNewResolution")
        bFitToPrintable = FALSE;
        double height = 0.0, width = 0.0;
        CSize resolution;
        if (!ReadSize(m_strHeight, height) || !ReadSize(m_strWidth, width) || !ResolutionForWidth(width, resolution))
            return CSize(m_xRes, m_yRes);
        bFitToPrintable = m_nFit == FIT_PRINTABLE;
        return resolution;
    DEF_CATCH(CSize(0, 0))
}

void CResizeDlg::EnableWHEdits(BOOL bEnable)
{
    DEF_TRY("CResizeDlg::EnableWHEdits")
        if (m_editWidth.m_hWnd)
            m_editWidth.EnableWindow(bEnable);
        if (m_editHeight.m_hWnd)
            m_editHeight.EnableWindow(bEnable);
    DEF_CATCH_VOID
}

void CResizeDlg::WriteTexts()
{
    m_bWriting = TRUE;
    if (m_editHeight.m_hWnd)
        m_editHeight.SetWindowText(m_strHeight);
    if (m_editWidth.m_hWnd)
        m_editWidth.SetWindowText(m_strWidth);
    m_bWriting = FALSE;
}

void CResizeDlg::OnChangeResizeEditHeight()
{
    DEF_TRY("CResizeDlg::OnChangeResizeEditHeight")
        // The text being typed is left as it is; only the other one follows it.
        if (m_bWriting || !UpdateData(TRUE))
            return;
        double height = 0.0;
        if (!ReadSize(m_strHeight, height))
            return;
        m_strWidth = FormatSize(height * m_dRatio);
        WriteTexts();
    DEF_CATCH_VOID
}

void CResizeDlg::OnChangeResizeEditWidth()
{
    DEF_TRY("CResizeDlg::OnChangeResizeEditWidth")
        if (m_bWriting || !UpdateData(TRUE))
            return;
        double width = 0.0;
        if (!ReadSize(m_strWidth, width) || !(m_dRatio > 0.0))
            return;
        m_strHeight = FormatSize(width / m_dRatio);
        WriteTexts();
    DEF_CATCH_VOID
}

void CResizeDlg::ChangeUnit(int nUnit)
{
    if (!UpdateData(TRUE))
        return;
    m_nUnit = nUnit;
    if (m_nUnit == m_nShownUnit)
        return;
    m_nShownUnit = m_nUnit;
    double height = 0.0, width = 0.0;
    if (!ReadSize(m_strHeight, height) || !ReadSize(m_strWidth, width))
        return;
    double factor = m_nUnit == UNIT_MILLIMETRES ? kMillimetresPerInch : 1.0 / kMillimetresPerInch;
    m_strHeight = FormatSize(height * factor);
    m_strWidth = FormatSize(width * factor);
    WriteTexts();
}

void CResizeDlg::OnResizeInches()
{
    DEF_TRY("CResizeDlg::OnResizeInches")
        ChangeUnit(UNIT_INCHES);
    DEF_CATCH_VOID
}

void CResizeDlg::OnResizeMm()
{
    DEF_TRY("CResizeDlg::OnResizeMm")
        ChangeUnit(UNIT_MILLIMETRES);
    DEF_CATCH_VOID
}

void CResizeDlg::Fit(CSize area)
{
    if (!UpdateData(TRUE))
        return;
    EnableWHEdits(FALSE);
    double factor = std::min((double)area.cx / m_cx, (double)area.cy / m_cy);
    double width = 0.0, height = 0.0;
    ConvertPixelsToUnits(Round(m_cx * factor), Round(m_cy * factor), width, height);
    m_strWidth = FormatSize(width);
    m_strHeight = FormatSize(height);
    WriteTexts();
}

void CResizeDlg::OnResizeFitToPage()
{
    DEF_TRY("CResizeDlg::OnResizeFitToPage")
        if (m_cx > 0 && m_cy > 0)
            Fit(m_sizePage);
    DEF_CATCH_VOID
}

void CResizeDlg::OnResizeFitToPrintable()
{
    DEF_TRY("CResizeDlg::OnResizeFitToPrintable")
        if (m_cx > 0 && m_cy > 0)
            Fit(m_sizePrintable);
    DEF_CATCH_VOID
}

void CResizeDlg::OnResizeUserDefined()
{
    DEF_TRY("CResizeDlg::OnResizeUserDefined")
        EnableWHEdits(TRUE);
    DEF_CATCH_VOID
}

void CResizeDlg::OnOK()
{
    DEF_TRY("CResizeDlg::OnOK")
        if (!UpdateData(TRUE))
            return;
        double height = 0.0, width = 0.0;
        CSize resolution;
        // Beyond reading as numbers, the size must give a usable resolution: a zero height, or a
        // width so small or so large that the resolution leaves 1 to kMaxResolution, is refused.
        if (ReadSize(m_strHeight, height) && ReadSize(m_strWidth, width) && height > 0.0 &&
            ResolutionForWidth(width, resolution)) {
            EndDialog(IDOK);
            return;
        }
        WarningBox(IDP_INVALID_SIZE);
    DEF_CATCH_VOID
}
