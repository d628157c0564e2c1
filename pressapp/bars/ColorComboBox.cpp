#include "ColorComboBox.h"
#include "UtilFn.h"

namespace {
const struct {
    const char* text;
    COLORREF value;
} kColors[COLOR_TABLE_SIZE] = {
    {"Black", 0x000000},   {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},
    {"Navy", 0x800000},    {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},  {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},    {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
    {"Auto", COLOR_AUTO},
};
const int kSwatch = 10;
}  // namespace

const char* GetColorTableText(int index) {
    return index >= 0 && index < COLOR_TABLE_SIZE ? kColors[index].text : nullptr;
}

BOOL GetColorTableValue(int index, COLORREF& color) {
    if (index < 0 || index >= COLOR_TABLE_SIZE) return FALSE;
    color = kColors[index].value;
    return TRUE;
}

int FindColorTableIndex(COLORREF color) {
    for (int i = 0; i < COLOR_TABLE_SIZE; ++i)
        if (kColors[i].value == color) return i;
    return -1;
}

BOOL GetSelectedColor(const CColorComboBox& combo, COLORREF& color) {
    return combo.m_hWnd && GetColorTableValue(combo.GetCurSel(), color);
}

void SelectColor(CColorComboBox& combo, COLORREF color) {
    int index = FindColorTableIndex(color);
    if (index >= 0 && combo.m_hWnd) combo.SetCurSel(index);
}

BOOL FillPictureCombo(CComboBoxEx& combo, CImageList& images, CSize size, const std::vector<CString>& texts,
                      const std::function<void(CDC& dc, int index)>& paint) {
    // 16-bit pictures, no room kept and no growth step: exactly one per entry.
    if (!images.Create(size.cx, size.cy, ILC_COLOR16, 0, 0)) return FALSE;
    int count = (int)texts.size();
    if (count > 0) {
        CDC dc;
        if (!dc.CreateCompatibleDC(nullptr)) return FALSE;
        int planes = dc.GetDeviceCaps(PLANES);
        int bits = dc.GetDeviceCaps(BITSPIXEL);
        // All pictures side by side in one bitmap, added in one go: the image list cuts it into
        // pictures of `size`. Each is painted at its own origin and clipped to its own cell.
        CBitmap strip;
        if (!strip.CreateBitmap(size.cx * count, size.cy, (UINT)planes, (UINT)bits, nullptr)) return FALSE;
        CBitmap* old = dc.SelectObject(&strip);
        for (int i = 0; i < count; ++i) {
            dc.SetViewportOrg(size.cx * i, 0);
            dc.IntersectClipRect(0, 0, size.cx, size.cy);
            paint(dc, i);
            dc.SelectClipRgn(nullptr);
        }
        dc.SetViewportOrg(0, 0);
        dc.SelectObject(old);
        if (images.Add(&strip, (CBitmap*)nullptr) < 0 || images.GetImageCount() != count) return FALSE;
    }
    combo.SetImageList(&images);
    for (int i = 0; i < (int)texts.size(); ++i) {
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT;
        item.iItem = i;
        item.pszText = const_cast<char*>((const char*)texts[(size_t)i]);
        item.iImage = item.iSelectedImage = item.iOverlay = i;
        if (combo.InsertItem(&item) < 0) return FALSE;
    }
    return TRUE;
}

IMPLEMENT_DYNAMIC(CColorComboBox, CComboBoxEx)

BEGIN_MESSAGE_MAP(CColorComboBox, CComboBoxEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CColorComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    DEF_TRY("CColorComboBox::OnCreate")
        if (CComboBoxEx::OnCreate(lpCreateStruct) == -1) return -1;
        std::vector<CString> texts;
        for (const auto& c : kColors) texts.push_back(c.text);
        auto paint = [](CDC& dc, int index) {
            CBrush brush;
            brush.CreateSolidBrush(kColors[index].value);
            CBrush* old = dc.SelectObject(&brush);
            // The default pen draws the black 1-pixel border.
            dc.Rectangle(0, 0, kSwatch, kSwatch);
            dc.SelectObject(old);
        };
        return FillPictureCombo(*this, m_ImageList, CSize(kSwatch, kSwatch), texts, paint) ? 0 : -1;
    DEF_CATCH(-1)
}

void CColorComboBox::PostNcDestroy() {
    DEF_TRY("CColorComboBox::PostNcDestroy")
        m_ImageList.DeleteImageList();
        CComboBoxEx::PostNcDestroy();
    DEF_CATCH_VOID
}
