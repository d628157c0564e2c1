// LDialog: the three image dialogs, their templates built in memory (the library carries no
// resources of its own).
#include "ldialog.h"
#include "Guard.h"
#include "PixelImage.h"
#include <commctrl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace imaging;

namespace {

// A dialog template in memory: DLGTEMPLATE, then each DLGITEMTEMPLATE on a DWORD boundary,
// strings as UTF-16.
class TemplateBuilder {
public:
    void Dialog(const wchar_t* title, short cx, short cy, WORD items)
    {
        DLGTEMPLATE t = {};
        t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cdit = items;
        t.cx = cx;
        t.cy = cy;
        Append(&t, sizeof t);
        Word(0);   // no menu
        Word(0);   // standard class
        String(title);
        Word(8);
        String(L"MS Shell Dlg");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, const wchar_t* cls, const wchar_t* text)
    {
        Align();
        DLGITEMTEMPLATE t = {};
        t.style = style | WS_CHILD | WS_VISIBLE;
        t.x = x;
        t.y = y;
        t.cx = cx;
        t.cy = cy;
        t.id = id;
        Append(&t, sizeof t);
        String(cls);
        String(text);
        Word(0);   // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data()); }
private:
    void Append(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    void Word(WORD w) { Append(&w, 2); }
    void String(const wchar_t* s) { Append(s, (wcslen(s) + 1) * sizeof(wchar_t)); }
    void Align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
};

} // namespace

struct LDialog::State {
    LDialog* owner;
    int kind;
    int value;   // tenths of a percent, or hundredths of a degree
    std::unique_ptr<PixelImage> thumbnail;
    std::unique_ptr<PixelImage> preview;
    bool updating = false;

    int SliderScale() const { return kind == KIND_ROTATE ? 100 : 10; }
    int Limit() const { return kind == KIND_ROTATE ? 36000 : 1000; }

    std::string Text() const
    {
        char buf[32];
        if (kind == KIND_ROTATE)
            snprintf(buf, sizeof buf, "%.2f", value / 100.0);
        else
            snprintf(buf, sizeof buf, "%d", value / 10);
        return buf;
    }

    // Parses the edit text; false when it is not a number within the limits.
    bool Parse(const char* text, int& out) const
    {
        char* end = nullptr;
        double v = strtod(text, &end);
        while (end && (*end == ' ' || *end == '%'))
            ++end;
        if (!end || end == text || *end != '\0' || !std::isfinite(v))
            return false;
        long scaled = std::lround(v * SliderScale());
        if (scaled < -Limit() || scaled > Limit())
            return false;
        out = (int)scaled;
        return true;
    }

    void MakePreview()
    {
        preview.reset();
        if (!thumbnail || thumbnail->Clone(preview) != SUCCESS)
            return;
        if (kind == KIND_INTENSITY)
            ChangeIntensity(*preview, value);
        else if (kind == KIND_CONTRAST)
            ChangeContrast(*preview, value);
        else {
            std::unique_ptr<PixelImage> turned;
            if (RotateImage(*preview, value, (owner->m_angleFlags & ROTATE_RESIZE) != 0, owner->m_backColor, turned,
                            nullptr) == SUCCESS)
                preview = std::move(turned);
        }
    }
};

namespace {

// A small 24-bit copy of the bitmap that fits `box`, for the preview.
std::unique_ptr<PixelImage> MakeThumbnail(LBitmapBase& bitmap, SIZE box)
{
    int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    if (w < 1 || h < 1 || box.cx < 1 || box.cy < 1)
        return nullptr;
    double scale = std::min(1.0, std::min((double)box.cx / w, (double)box.cy / h));
    int tw = std::max(1, (int)(w * scale)), th = std::max(1, (int)(h * scale));
    std::unique_ptr<PixelImage> thumb;
    if (PixelImage::Create(tw, th, 24, {}, thumb) != SUCCESS)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    HGDIOBJ old = SelectObject(dc, thumb->Handle());
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    RECT src = {0, 0, w, h}, dst = {0, 0, tw, th};
    RECT savedSrc = bitmap.GetSrcRect(), savedDst = bitmap.GetDstRect();
    bitmap.SetSrcRect(&src);
    bitmap.SetDstRect(&dst);
    bitmap.Paint(dc, SRCCOPY);
    bitmap.SetSrcRect(&savedSrc);
    bitmap.SetDstRect(&savedDst);
    SelectObject(dc, old);
    DeleteDC(dc);
    return thumb;
}

void ShowValue(HWND dlg, LDialog::State& s, bool edit, bool slider)
{
    s.updating = true;
    if (edit)
        SetDlgItemTextA(dlg, LDialog::IDC_VALUE, s.Text().c_str());
    if (slider)
        SendDlgItemMessageA(dlg, LDialog::IDC_SLIDER, TBM_SETPOS, TRUE, s.value / s.SliderScale());
    s.updating = false;
    s.MakePreview();
    InvalidateRect(GetDlgItem(dlg, LDialog::IDC_PREVIEW), nullptr, FALSE);
}

INT_PTR CALLBACK DialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows calls in here: nothing may unwind through it.
    try {
        auto* s = reinterpret_cast<LDialog::State*>(GetWindowLongPtrA(dlg, DWLP_USER));
        switch (message) {
        case WM_INITDIALOG: {
            s = reinterpret_cast<LDialog::State*>(lParam);
            SetWindowLongPtrA(dlg, DWLP_USER, (LONG_PTR)s);
            int range = s->Limit() / s->SliderScale();
            SendDlgItemMessageA(dlg, LDialog::IDC_SLIDER, TBM_SETRANGEMIN, FALSE, -range);
            SendDlgItemMessageA(dlg, LDialog::IDC_SLIDER, TBM_SETRANGEMAX, FALSE, range);
            SendDlgItemMessageA(dlg, LDialog::IDC_SLIDER, TBM_SETPAGESIZE, 0, range / 10);
            RECT box;
            GetClientRect(GetDlgItem(dlg, LDialog::IDC_PREVIEW), &box);
            s->thumbnail = MakeThumbnail(*s->owner->GetBitmap(), SIZE{box.right - 4, box.bottom - 4});
            ShowValue(dlg, *s, true, true);
            return TRUE;
        }
        case WM_HSCROLL:
            if (s && (HWND)lParam == GetDlgItem(dlg, LDialog::IDC_SLIDER)) {
                s->value = (int)SendDlgItemMessageA(dlg, LDialog::IDC_SLIDER, TBM_GETPOS, 0, 0) * s->SliderScale();
                ShowValue(dlg, *s, true, false);
            }
            return TRUE;
        case WM_DRAWITEM: {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (!s || d->CtlID != LDialog::IDC_PREVIEW)
                return FALSE;
            FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_BTNFACE));
            if (s->preview) {
                int w = s->preview->Width(), h = s->preview->Height();
                int boxW = d->rcItem.right - d->rcItem.left, boxH = d->rcItem.bottom - d->rcItem.top;
                double scale = std::min(1.0, std::min((double)boxW / w, (double)boxH / h));
                int dw = (int)(w * scale), dh = (int)(h * scale);
                int x = d->rcItem.left + (boxW - dw) / 2, y = d->rcItem.top + (boxH - dh) / 2;
                SetStretchBltMode(d->hDC, COLORONCOLOR);
                StretchDIBits(d->hDC, x, y, dw, dh, 0, 0, w, h, s->preview->Bits(), s->preview->Info(), DIB_RGB_COLORS,
                              SRCCOPY);
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (!s)
                return FALSE;
            if (LOWORD(wParam) == LDialog::IDC_VALUE && HIWORD(wParam) == EN_CHANGE && !s->updating) {
                char text[64];
                GetDlgItemTextA(dlg, LDialog::IDC_VALUE, text, sizeof text);
                int v;
                if (s->Parse(text, v)) {
                    s->value = v;
                    ShowValue(dlg, *s, false, true);
                }
                return TRUE;
            }
            if (LOWORD(wParam) == IDOK) {
                char text[64];
                GetDlgItemTextA(dlg, LDialog::IDC_VALUE, text, sizeof text);
                int v;
                if (!s->Parse(text, v)) {
                    MessageBeep(MB_ICONEXCLAMATION);
                    HWND edit = GetDlgItem(dlg, LDialog::IDC_VALUE);
                    SetFocus(edit);
                    SendMessageA(edit, EM_SETSEL, 0, -1);
                    return TRUE;
                }
                s->value = v;
                EndDialog(dlg, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dlg, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
    } catch (...) {
        EndDialog(dlg, IDCANCEL);
    }
    return FALSE;
}

} // namespace

LDialog::LDialog() = default;
LDialog::~LDialog() = default;

int LDialog::DoModal(HWND parent, int kind)
{
    return Guarded([&]() -> int {
        if (kind != KIND_ROTATE && kind != KIND_INTENSITY && kind != KIND_CONTRAST)
            return LERR_INV_PARAMETER;
        if (!m_bitmap || !m_bitmap->IsAllocated())
            return LERR_NO_BITMAP;
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);

        State state{this, kind, kind == KIND_ROTATE ? m_angle : m_change, nullptr, nullptr};
        if (state.value < -state.Limit() || state.value > state.Limit())
            return LERR_INV_PARAMETER;
        const wchar_t* title = kind == KIND_ROTATE ? L"Rotate" : kind == KIND_INTENSITY ? L"Brightness" : L"Contrast";
        const wchar_t* label = kind == KIND_ROTATE ? L"Angle in degrees, clockwise:" : L"Change in percent:";
        TemplateBuilder t;
        t.Dialog(title, 262, 136, 6);
        t.Item(SS_OWNERDRAW | WS_BORDER, 7, 7, 140, 122, IDC_PREVIEW, L"STATIC", L"");
        t.Item(SS_LEFT, 155, 9, 100, 18, IDC_LABEL, L"STATIC", label);
        t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 155, 30, 60, 13, IDC_VALUE, L"EDIT", L"");
        t.Item(TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP, 152, 50, 104, 20, IDC_SLIDER, TRACKBAR_CLASSW, L"");
        t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 152, 115, 50, 14, IDOK, L"BUTTON", L"OK");
        t.Item(BS_PUSHBUTTON | WS_TABSTOP, 205, 115, 50, 14, IDCANCEL, L"BUTTON", L"Cancel");
        INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), parent, DialogProc, (LPARAM)&state);
        if (result == -1 || result == 0)
            return LERR_DIALOG;
        if (result != IDOK)
            return IDCANCEL;
        if (kind == KIND_ROTATE)
            m_angle = state.value;
        else
            m_change = state.value;
        if (m_autoProcess) {
            int rc;
            if (kind == KIND_ROTATE)
                rc = m_bitmap->Rotate(state.value, m_angleFlags, m_backColor);
            else if (kind == KIND_INTENSITY)
                rc = ChangeIntensity(*m_bitmap->Image(), state.value);
            else
                rc = ChangeContrast(*m_bitmap->Image(), state.value);
            if (rc != SUCCESS)
                return rc;
        }
        return IDOK;
    });
}
