// CTextStyleBar: the text-style toolbar (resource 193): the text tools, the character set,
// the face, the point size, bold, italic and underline, the character step with its spin, the
// alignment and orientation, and the text colour and line width. The bar holds no style of its
// own: the main frame reads its controls into the current style and pushes styles to it.
//
// The list positions, alignment and orientation are kept in "Settings"/"TEXTSTYLEBARSETTINGS"
// (read at construction, written when the window is destroyed) and the face in
// "Settings"/"LastFontName".
#pragma once
#include "fw.h"
#include "ColorComboBox.h"
#include "ComboLineWidth.h"
#include "DrawingToolsBar.h"
#include "FontCombo.h"

#pragma pack(push, 4)
struct TEXTSTYLEBARSETTINGS {
    int32_t reserved0;      // written back as it was read
    int32_t sizeIndex;      // position in the point-size list
    int32_t reserved2;      // written back as it was read
    int32_t alignment;      // 0..2
    int32_t orientation;    // 0..2
    int32_t charSetIndex;   // position in the character-set list
};
#pragma pack(pop)
static_assert(sizeof(TEXTSTYLEBARSETTINGS) == 24, "TEXTSTYLEBARSETTINGS is stored as 24 bytes");

// The character-set list: 18 entries, unsorted, each with its LOGFONT character set.
constexpr int CHARSET_COUNT = 18;
const char* GetCharSetText(int index);
BYTE GetCharSetValue(int index);
// The point-size list: 16 sizes from 8 to 72.
constexpr int FONTSIZE_COUNT = 16;
int GetFontSizeValue(int index);

class CTextStyleBar : public CToolBar {
public:
    // Reads the settings record (defaults when it is missing or longer than 24 bytes).
    CTextStyleBar();
    ~CTextStyleBar() override;

    // With `fillFacesLater` the face list stays unfilled (a printer context and a font
    // enumeration take long) until FillFaceList, or until something reads or changes the faces:
    // the start shows the main window first. The list then shows what it would have shown.
    BOOL Create(CWnd* pParent, CFont* pFont, BOOL fillFacesLater = FALSE);
    // Fills a face list Create left unfilled, with the face and LOGFONT pushed since; does
    // nothing once it is filled.
    void FillFaceList();
    // The selected face's LOGFONT with the selected character set, weight 700 or 400, italic
    // and underline; FALSE without a face or a character set.
    BOOL GetLogFont(LOGFONTA& lf);
    // Shows lf: character set, face (the list is refilled), bold (any weight but 400), italic
    // and underline. A character set outside the list changes nothing at all. With
    // `refillFaces` FALSE a list last filled for lf's character set is kept and only the face
    // chosen in it: for a caller that knows nothing changed since that fill (the printer, the
    // installed fonts, the recently used faces), so that the printer context and the font
    // enumeration are not paid twice.
    void SetLogFont(LOGFONTA lf, BOOL refillFaces = TRUE);
    BOOL GetFontSize(int& size);
    // Selects the size; a size not in the list shows as text with no selection.
    void SetFontSize(int size);
    // The stepped button and the step edit box read as a number; FALSE when the text is not a
    // number or the number is negative.
    BOOL GetCharPitch(BOOL& stepped, double& step);
    // Sets the stepped button and the step text; the edit box and spin are enabled only when
    // stepped. The frame is not told about this text as if the user had typed it.
    void SetCharPitch(BOOL stepped, const char* text);
    // 0, 1 or 2 by the checked alignment button; -1 when none is checked.
    int GetTextAlignment();
    void SetTextAlignment(int alignment);
    int GetTextOrientation();
    void SetTextOrientation(int orientation);
    // The value of the selected character-set entry; 0 (ANSI) without a selection.
    BYTE GetCharSet();
    // Refills the face list for the selected character set and selects the face (the first
    // entry for an empty name or a face the list lacks).
    void UpdateComboFontName(const char* faceName);
    BOOL GetLineColor(COLORREF& color);
    void SetLineColor(COLORREF color);
    BOOL GetLineWidth(int& width);
    void SetLineWidth(int width);
    void CheckButton(UINT id, BOOL check = TRUE);
    BOOL IsButtonChecked(UINT id) const;
    // Unchecks the four text tool buttons.
    void ResetButtons();

    const TEXTSTYLEBARSETTINGS& GetSettings() const { return m_Settings; }

    CColorComboBox m_ComboTextColor;
    CComboBox m_ComboCharSet;
    CFontCombo m_ComboFontName;
    CComboBox m_ComboFontSize;

    // The step edit box: a plain edit control that keeps the bar's own placement of its text
    // from reaching the frame as a user's change.
    class CStepEdit : public CEdit {
    public:
        BOOL m_bSettingText = FALSE;

    protected:
        BOOL OnChange();
        DECLARE_MESSAGE_MAP()
    };
    CStepEdit m_EditPitch;
    CSpinButtonCtrl m_SpinPitch;
    CComboLineWidth m_ComboLineWidth;

protected:
    void OnDestroy();
    void OnSelchangeComboFontCharSet();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateComboCharSet();
    BOOL CreateComboFontName();
    BOOL CreateTextColorBox();
    BOOL CreateComboFontSize();
    BOOL CreateLineWidthBox();
    BOOL CreatePitchControl();
    // The index of the checked one of three buttons, -1 for none; and checking exactly one.
    int CheckedOf(const UINT (&ids)[3]) const;
    void CheckOnly(const UINT (&ids)[3], int which);
    // While the faces wait: the face to be selected stands alone in the list.
    void ShowPendingFace();

    TEXTSTYLEBARSETTINGS m_Settings;
    // The character set the face list was last filled for; -1 while it holds none.
    int m_nFilledCharSet = -1;
    // Set while the face list waits for FillFaceList: the face to select then, and the LOGFONT
    // last pushed (SetLogFont) while it waited.
    BOOL m_bFacesPending = FALSE;
    CString m_strPendingFace;
    BOOL m_bPendingLogFont = FALSE;
    LOGFONTA m_PendingLogFont = {};
};
