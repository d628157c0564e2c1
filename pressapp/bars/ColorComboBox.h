// CColorComboBox: a fixed list of 17 colours, each with a 10 x 10 swatch. The list is built
// when the window is created; the bars select and read it by position, turning a position
// into a colour and back through the one colour table below.
#pragma once
#include <functional>
#include <vector>
#include "fw.h"

// The colour table: 16 named colours, then "Auto" (0x20000000, outside the RGB range, passed
// on like any other value).
constexpr int COLOR_TABLE_SIZE = 17;
constexpr COLORREF COLOR_AUTO = 0x20000000;
// The text of entry `index`; null outside the table.
const char* GetColorTableText(int index);
// The value of entry `index`; FALSE outside the table (a list without a selection).
BOOL GetColorTableValue(int index, COLORREF& color);
// The first entry whose value equals `color`; -1 when none does.
int FindColorTableIndex(COLORREF color);

// Builds the pictures and entries of a picture combo: one picture of `size` per text, painted
// by `paint` into a bitmap of the screen's format, then one entry per text with its picture.
// FALSE when the image list or a picture cannot be made.
BOOL FillPictureCombo(CComboBoxEx& combo, CImageList& images, CSize size, const std::vector<CString>& texts,
                      const std::function<void(CDC& dc, int index)>& paint);

class CColorComboBox;
// The colour of the selected entry; FALSE without a window or a selection.
BOOL GetSelectedColor(const CColorComboBox& combo, COLORREF& color);
// Selects the first entry of that colour; a colour outside the table changes nothing.
void SelectColor(CColorComboBox& combo, COLORREF color);

class CColorComboBox : public CComboBoxEx {
    DECLARE_DYNAMIC(CColorComboBox)
public:
    CImageList& GetSwatches() { return m_ImageList; }

protected:
    // Builds the swatches and the entries after the default creation; -1 when either fails.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_ImageList;
};
