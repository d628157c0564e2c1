// CComboLineWidth: the five line widths 0, 0.01, 0.02, 0.03 and 0.04 inch (in text units),
// each with a sample line. The widths are fixed at construction; the entries and their
// pictures are built when the window is created.
#pragma once
#include "fw.h"

class CComboLineWidth : public CComboBoxEx {
    DECLARE_DYNAMIC(CComboLineWidth)
public:
    CComboLineWidth();
    ~CComboLineWidth() override;
    // Selects the first entry of that width unless it is already selected; a width not in
    // the list, or a list without a window, changes nothing.
    void SetLineWidth(int width);
    // The selected entry's width; FALSE without a window or a selection.
    BOOL GetLineWidth(int& width);

    int GetWidthCount() const { return m_Widths.GetSize(); }
    int GetWidthAt(int index) const { return m_Widths[index]; }
    // "%.2f''" of the width in inches; the width 0 shows as "0.001''".
    static CString FormatWidth(int width);
    // Pixels of the sample pen: the width at 96 dots per inch, rounded half up, plus one.
    static int SamplePenWidth(int width);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_ImageList;
    CArray<int, int> m_Widths;
};
