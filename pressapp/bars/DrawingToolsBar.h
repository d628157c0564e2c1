// CDrawingToolsBar: the drawing-tools toolbar (resource 224): the six shape tools, the line
// colour and width lists, the eraser and uneraser and the eraser-size list. The main frame
// reads the colour, width and eraser size from it.
//
// The three list positions are kept in "Settings"/"DRAWINGTOOLSBARSETTINGS" (read at
// construction, written when the window is destroyed).
#pragma once
#include "fw.h"
#include "ColorComboBox.h"
#include "ComboLineWidth.h"

#pragma pack(push, 4)
struct DRAWINGTOOLSBARSETTINGS {
    int32_t colorIndex;       // position in the colour list
    int32_t lineWidthIndex;   // position in the line-width list
    int32_t eraseSizeIndex;   // position in the eraser-size list
};
#pragma pack(pop)
static_assert(sizeof(DRAWINGTOOLSBARSETTINGS) == 12, "DRAWINGTOOLSBARSETTINGS is stored as 12 bytes");

// Turns button `id` of the bar into a separator `width` pixels wide (with the extra toolbar
// style bits of `style`), where a control is placed; `rect` gets the separator's rectangle.
// FALSE when the bar lacks the button.
BOOL MakeControlPlace(CToolBar& bar, UINT id, int width, UINT style, CRect& rect);

// The eraser-size list: 7 square sizes in page pixels (1, 2, 3, 4, 8, 16, 32).
constexpr int ERASESIZE_COUNT = 7;
int GetEraseSizeValue(int index);

class CDrawingToolsBar : public CToolBar {
public:
    // Reads the settings record ({0, 0, 6} when it is missing or unreadable).
    CDrawingToolsBar();
    ~CDrawingToolsBar() override;

    BOOL Create(CWnd* pParent, CFont* pFont);
    // The selected colour; FALSE without a selection.
    BOOL GetLineColor(COLORREF& color);
    // Selects the first entry of that colour; a colour not in the table changes nothing.
    void SetLineColor(COLORREF color);
    BOOL GetLineWidth(int& width);
    void SetLineWidth(int width);
    // The selected eraser size; FALSE without a selection.
    BOOL GetEraseSize(int& size);
    // Unchecks the eight tool buttons.
    void ResetButtons();

    const DRAWINGTOOLSBARSETTINGS& GetSettings() const { return m_Settings; }

    CColorComboBox m_ComboLineColor;
    CComboLineWidth m_ComboLineWidth;
    CComboBox m_ComboEraseSize;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateLineColorBox();
    BOOL CreateLineWidthBox();
    // A picture list 80 pixels wide over button `id`, on entry `selection`.
    BOOL CreatePictureList(CComboBoxEx& combo, UINT id, int selection);
    BOOL CreateComboEraseSize();

    DRAWINGTOOLSBARSETTINGS m_Settings;
};
