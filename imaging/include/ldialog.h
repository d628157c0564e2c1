// LDialog: the brightness, contrast and rotation-angle dialogs. Each is modal, shows a
// preview of the bitmap, and with auto-processing on applies the chosen value to the
// bitmap when the user presses OK.
#pragma once
#include "lbitmap.h"

class LDialog : public LBase {
public:
    // Dialog kinds of DoModal.
    enum : int { KIND_ROTATE = 1, KIND_INTENSITY = 2, KIND_CONTRAST = 4 };
    // Controls of the dialogs: the value (percent, or degrees with two decimals), its slider
    // and the preview of the bitmap with the value applied.
    enum : int { IDC_VALUE = 1001, IDC_SLIDER = 1002, IDC_PREVIEW = 1003, IDC_LABEL = 1004 };

    LDialog();
    ~LDialog() override;

    void SetBitmap(LBitmapBase* bitmap) { m_bitmap = bitmap; }
    LBitmapBase* GetBitmap() const { return m_bitmap; }
    void EnableAutoProcess(BOOL enable) { m_autoProcess = enable != FALSE; }
    // Brightness or contrast change, -1000 to 1000 (tenths of a percent).
    void SetChange(int change) { m_change = change; }
    int GetChange() const { return m_change; }
    // Rotation angle in hundredths of a degree, -36000 to 36000.
    void SetAngle(int angle) { m_angle = angle; }
    int GetAngle() const { return m_angle; }
    // Rotate flags used when the dialog rotates the bitmap (ROTATE_RESIZE).
    void SetAngleFlag(unsigned flags) { m_angleFlags = flags; }
    void SetBackColor(COLORREF color) { m_backColor = color; }

    // Shows the dialog of `kind` owned by `parent`, starting from the change or angle set.
    // Returns IDOK (1) or IDCANCEL (2), or a failure code (no bitmap, the dialog or the
    // processing failed). After OK, GetChange or GetAngle gives the chosen value.
    int DoModal(HWND parent, int kind);

    // Used by the dialog procedure.
    struct State;

private:
    LBitmapBase* m_bitmap = nullptr;
    bool m_autoProcess = false;
    int m_change = 0;
    int m_angle = 0;
    unsigned m_angleFlags = ROTATE_RESIZE;
    COLORREF m_backColor = RGB(255, 255, 255);
};
