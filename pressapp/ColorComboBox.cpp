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

IMPLEMENT_DYNAMIC(CColorComboBox, CComboBoxEx)

BEGIN_MESSAGE_MAP(CColorComboBox, CComboBoxEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CColorComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    DEF_TRY("CColorComboBox::OnCreate")
        if (CComboBoxEx::OnCreate(lpCreateStruct) == -1) return -1;
        if (!m_ImageList.Create(kSwatch, kSwatch, ILC_COLOR16, 0, 0)) return -1;
        CDC dc;
        if (!dc.CreateCompatibleDC(nullptr)) return -1;
        int planes = dc.GetDeviceCaps(PLANES);
        int bits = dc.GetDeviceCaps(BITSPIXEL);
        for (int i = 0; i < COLOR_TABLE_SIZE; ++i) {
            CBitmap bitmap;
            if (!bitmap.CreateBitmap(kSwatch, kSwatch, (UINT)planes, (UINT)bits, nullptr)) return -1;
            CBitmap* old = dc.SelectObject(&bitmap);
            CBrush brush;
            brush.CreateSolidBrush(kColors[i].value);
            CBrush* oldBrush = dc.SelectObject(&brush);
            // The default pen draws the black 1-pixel border.
            dc.Rectangle(0, 0, kSwatch, kSwatch);
            dc.SelectObject(oldBrush);
            dc.SelectObject(old);
            if (m_ImageList.Add(&bitmap, (CBitmap*)nullptr) < 0) return -1;
        }
        SetImageList(&m_ImageList);
        for (int i = 0; i < COLOR_TABLE_SIZE; ++i) {
            COMBOBOXEXITEMA item = {};
            item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT;
            item.iItem = i;
            item.pszText = const_cast<char*>(kColors[i].text);
            item.iImage = item.iSelectedImage = item.iOverlay = i;
            item.iIndent = 0;
            if (InsertItem(&item) < 0) return -1;
        }
        return 0;
    DEF_CATCH(-1)
}

void CColorComboBox::PostNcDestroy() {
    DEF_TRY("CColorComboBox::PostNcDestroy")
        m_ImageList.DeleteImageList();
        CComboBoxEx::PostNcDestroy();
    DEF_CATCH_VOID
}
