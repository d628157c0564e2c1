// CResizeDlg: the image size dialog (dialog 223). Shows the page image's printed size in inches
// or millimetres and lets the user type a new size (the aspect ratio stays fixed) or fit the
// image to the page or to its printable area. The pixels stay as they are: the result is the
// resolution that makes the image print at the chosen size.
#pragma once
#include "fw.h"
#include <cstdint>

class CResizeDlg : public CDialog {
public:
    enum { UNIT_INCHES = 0, UNIT_MILLIMETRES = 1 };
    enum { FIT_PAGE = 0, FIT_PRINTABLE = 1, FIT_USER_DEFINED = 2 };
    // The largest resolution a new size may give, the most the resolution dialog takes.
    enum { kMaxResolution = 999999 };

    explicit CResizeDlg(CWnd* pParent = nullptr);
    ~CResizeDlg() override;

    // The image (cx x cy pixels at xRes x yRes dots per inch) and the page and printable-area
    // sizes in pixels at the image's resolution. FALSE, changing nothing, for an image without
    // pixels or resolution; otherwise fills both texts with the image's present size.
    BOOL SetImage(int cx, int cy, int xRes, int yRes, int pageWidth, int pageHeight, int printableWidth,
                  int printableHeight);
    // Pixels to the selected unit, per axis at that axis's resolution; (0, 0) for another unit.
    void ConvertPixelsToUnits(int px, int py, double& width, double& height) const;
    // After OK: the resolution (x, y) that prints the image at the typed width, and in
    // bFitToPrintable whether the image was fitted to the printable area. The old resolution
    // and FALSE when the texts do not read; (0, 0) after a failure.
    CSize GetNewResolution(BOOL& bFitToPrintable);
    void EnableWHEdits(BOOL bEnable);

    BOOL OnInitDialog() override;

    int32_t m_cx = 0;
    int32_t m_cy = 0;
    int32_t m_xRes = 0;
    int32_t m_yRes = 0;
    double m_dRatio = 0.0;        // cx / cy
    CSize m_sizePage;
    CSize m_sizePrintable;
    CEdit m_editWidth;
    CEdit m_editHeight;
    int m_nUnit = UNIT_INCHES;
    CString m_strHeight;
    CString m_strWidth;
    int m_nFit = FIT_USER_DEFINED;
    enum { kMaxChars = 7 };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnChangeResizeEditHeight();
    void OnChangeResizeEditWidth();
    void OnResizeInches();
    void OnResizeMm();
    void OnResizeFitToPage();
    void OnResizeFitToPrintable();
    void OnResizeUserDefined();
    DECLARE_MESSAGE_MAP()

private:
    // A size text counts when it reads as a finite number of 0 or more.
    static BOOL ReadSize(const CString& text, double& value);
    // The resolution for a new width; FALSE when it is not within 1 to kMaxResolution.
    BOOL ResolutionForWidth(double width, CSize& resolution) const;
    void ChangeUnit(int nUnit);
    void Fit(CSize area);
    // Writes both texts to the controls without the change of one recomputing the other.
    void WriteTexts();

    int m_nShownUnit = UNIT_INCHES;     // the unit the texts are written in
    BOOL m_bWriting = FALSE;
};
