// CComboBoxEx: the extended combo box with pictures as one owner-drawn combo box window. The
// entries (text, pictures, indent, lParam) live in the object; the window keeps each entry's
// text as its string, so the texts can be read and searched as in any combo box, also from
// another process. Entries are laid out as a ComboBoxEx lays them out.
#include "fwctrl.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

BEGIN_MESSAGE_MAP(CComboBoxEx, CComboBox)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// The picture starts 6 pixels in, 10 more per indent step in the list; the text follows the
// picture after 4 pixels; an entry is 3 pixels taller than the font's line.
const int kStartOffset = 6;
const int kIndentStep = 10;
const int kPictureGap = 4;
const int kExtraHeight = 3;

// The size of the list's first picture; an empty rectangle when it has none.
RECT FirstPicture(HIMAGELIST images) {
    IMAGEINFO info = {};
    if (!images || !ImageList_GetImageInfo(images, 0, &info)) return RECT{0, 0, 0, 0};
    return info.rcImage;
}

}  // namespace

CComboBoxEx::CComboBoxEx() = default;

CComboBoxEx::~CComboBoxEx() {
    // The window goes while this part of the object still answers its messages.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
    if (m_hDefaultFont) ::DeleteObject(m_hDefaultFont);
}

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The list of a ComboBoxEx: entries of one height drawn here, the list as tall as asked,
    // kept in the order they are inserted. Anything but a drop-down is a drop list.
    DWORD style = dwStyle & ~(CBS_SORT | CBS_OWNERDRAWVARIABLE | CBS_DROPDOWNLIST | WS_HSCROLL | WS_BORDER);
    style |= (dwStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWN ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::Create("COMBOBOX", nullptr, style, rect, pParentWnd, nID);
}

int CComboBoxEx::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    // Without a font of the caller's the entries use the icon-title font (setting it sets the
    // entries' height too).
    if (!SendMessage(WM_GETFONT)) {
        LOGFONTA lf = {};
        if (!m_hDefaultFont && ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0)) m_hDefaultFont = ::CreateFontIndirectA(&lf);
        if (m_hDefaultFont) {
            SendMessage(WM_SETFONT, (WPARAM)m_hDefaultFont, FALSE);
            return 0;
        }
    }
    ApplyEntryHeight();
    return 0;
}

int CComboBoxEx::GetEntryHeight() const {
    int height = kExtraHeight;
    if (HDC dc = ::CreateCompatibleDC(nullptr)) {
        HFONT font = m_hWnd ? (HFONT)SendMessage(WM_GETFONT) : nullptr;
        HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
        SIZE line = {};
        if (::GetTextExtentPoint32A(dc, "A", 1, &line)) height += line.cy;
        if (old) ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    RECT picture = FirstPicture(m_hImages);
    return std::max(height, (int)(picture.bottom - picture.top));
}

void CComboBoxEx::ApplyEntryHeight() {
    if (!m_hWnd) return;
    int height = GetEntryHeight();
    // Each change of height moves the window: only when it changes. (The field's height read
    // back need not be the one set, so the last one set is kept.)
    if (height == m_nEntryHeight) return;
    SendMessage(CB_SETITEMHEIGHT, (WPARAM)-1, height);
    SendMessage(CB_SETITEMHEIGHT, 0, height);
    m_nEntryHeight = height;
}

void CComboBoxEx::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct) lpMeasureItemStruct->itemHeight = (UINT)GetEntryHeight();
}

void CComboBoxEx::DrawItem(LPDRAWITEMSTRUCT d) {
    if (!d || !d->hDC) return;
    // The selection field is drawn with the ODS_COMBOBOXEDIT mark; list entries are indented.
    const bool field = (d->itemState & ODS_COMBOBOXEDIT) != 0;
    const Entry* entry = nullptr;
    if ((int)d->itemID < 0) {
        // An empty list: only the focus, or the field's own (empty) entry.
        bool focus = ((d->itemAction & ODA_FOCUS) && (d->itemState & ODS_SELECTED)) ||
                     ((d->itemAction & (ODA_SELECT | ODA_DRAWENTIRE)) && (d->itemState & ODS_FOCUS));
        if (!focus && !(d->CtlType == ODT_COMBOBOX && d->itemAction == ODA_DRAWENTIRE)) return;
        entry = &m_editEntry;
    } else {
        if (d->itemID >= m_entries.size()) return;
        entry = &m_entries[d->itemID];
        if (field) m_nSelected = (int)d->itemID;
    }

    int x = kStartOffset;
    if (!field && (entry->mask & CBEIF_INDENT)) x += entry->iIndent * kIndentStep;
    int image = -1;
    if (entry->mask & CBEIF_IMAGE) image = entry->iImage;
    if ((entry->mask & CBEIF_SELECTEDIMAGE) && (int)d->itemID == m_nSelected) image = entry->iSelectedImage;
    int textOffset = 0;
    if (m_hImages && !(m_dwExStyle & CBES_EX_NOEDITIMAGEINDENT)) {
        RECT picture = FirstPicture(m_hImages);
        textOffset = picture.right - picture.left + kPictureGap;
    }
    const char* text = entry->text;
    int length = entry->text.GetLength();
    SIZE extent = {};
    ::GetTextExtentPoint32A(d->hDC, text, length, &extent);
    const bool selected = (d->itemState & ODS_SELECTED) != 0;

    if (d->itemAction & (ODA_SELECT | ODA_DRAWENTIRE)) {
        if (image >= 0 && m_hImages && !(m_dwExStyle & (CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT))) {
            UINT overlay = 0;
            if (entry->iOverlay > 0 && ImageList_SetOverlayImage(m_hImages, entry->iOverlay, 1))
                overlay = INDEXTOOVERLAYMASK(1);
            ImageList_Draw(m_hImages, image, d->hDC, x, d->rcItem.top, (selected ? ILD_SELECTED : ILD_NORMAL) | overlay);
        }
        COLORREF oldBack = ::SetBkColor(d->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        COLORREF oldText = ::SetTextColor(d->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        int left = x + textOffset;
        int top = d->rcItem.top + (d->rcItem.bottom - d->rcItem.top - extent.cy) / 2;
        RECT box = {left, d->rcItem.top + 1, left + extent.cx, d->rcItem.bottom - 1};
        ::ExtTextOutA(d->hDC, left, top, ETO_OPAQUE | ETO_CLIPPED, &box, text, (UINT)length, nullptr);
        ::SetBkColor(d->hDC, oldBack);
        ::SetTextColor(d->hDC, oldText);
    }
    if (d->itemAction & ODA_FOCUS) {
        RECT focus = {x + textOffset - 1, d->rcItem.top, x + textOffset + extent.cx + 1, d->rcItem.bottom};
        ::DrawFocusRect(d->hDC, &focus);
    }
}

CComboBoxEx::Entry* CComboBoxEx::FindEntry(int index) {
    return index >= 0 && index < (int)m_entries.size() ? &m_entries[(size_t)index] : nullptr;
}

int CComboBoxEx::InsertEntry(const COMBOBOXEXITEMA& item) {
    int count = (int)m_entries.size();
    int index = item.iItem == -1 ? count : (int)item.iItem;
    if (item.iItem < -1 || index > count) return -1;
    Entry entry;
    entry.mask = item.mask;
    if ((item.mask & CBEIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKA) entry.text = item.pszText;
    if (item.mask & CBEIF_IMAGE) entry.iImage = item.iImage;
    if (item.mask & CBEIF_SELECTEDIMAGE) entry.iSelectedImage = item.iSelectedImage;
    if (item.mask & CBEIF_OVERLAY) entry.iOverlay = item.iOverlay;
    if (item.mask & CBEIF_INDENT) entry.iIndent = item.iIndent;
    if (item.mask & CBEIF_LPARAM) entry.lParam = item.lParam;
    // The entry is in place before the window draws it.
    m_entries.insert(m_entries.begin() + index, entry);
    LRESULT at = DefWindowProc(CB_INSERTSTRING, (WPARAM)index, (LPARAM)(const char*)entry.text);
    if (at != index) {
        if (at >= 0) DefWindowProc(CB_DELETESTRING, (WPARAM)at, 0);
        m_entries.erase(m_entries.begin() + index);
        return -1;
    }
    if (m_nSelected >= index) ++m_nSelected;
    NotifyEntry(CBEN_INSERTITEM, entry, index);
    return index;
}

int CComboBoxEx::DeleteEntry(int index) {
    if (!FindEntry(index)) return CB_ERR;
    if (DefWindowProc(CB_DELETESTRING, (WPARAM)index, 0) < 0) return CB_ERR;
    Entry gone = m_entries[(size_t)index];
    m_entries.erase(m_entries.begin() + index);
    if (m_nSelected == index) m_nSelected = -1;
    else if (m_nSelected > index) --m_nSelected;
    NotifyEntry(CBEN_DELETEITEM, gone, index);
    return (int)m_entries.size();
}

BOOL CComboBoxEx::GetEntry(COMBOBOXEXITEMA& item) {
    const bool hasEdit = (GetStyle() & CBS_DROPDOWNLIST) == CBS_DROPDOWN;
    if (item.iItem == -1 && hasEdit) GetWindowText(m_editEntry.text);
    const Entry* entry = item.iItem == -1 ? (hasEdit ? &m_editEntry : nullptr) : FindEntry((int)item.iItem);
    if (!entry) return FALSE;
    if (item.mask & CBEIF_TEXT) {
        if (!item.pszText) {
            item.pszText = const_cast<char*>((const char*)entry->text);
            item.cchTextMax = entry->text.GetLength() + 1;
        } else if (item.cchTextMax > 0) {
            lstrcpynA(item.pszText, entry->text, item.cchTextMax);
        }
    }
    if (item.mask & CBEIF_IMAGE) item.iImage = entry->iImage;
    if (item.mask & CBEIF_SELECTEDIMAGE) item.iSelectedImage = entry->iSelectedImage;
    if (item.mask & CBEIF_OVERLAY) item.iOverlay = entry->iOverlay;
    if (item.mask & CBEIF_INDENT) item.iIndent = entry->iIndent;
    if (item.mask & CBEIF_LPARAM) item.lParam = entry->lParam;
    return TRUE;
}

BOOL CComboBoxEx::SetEntry(const COMBOBOXEXITEMA& item) {
    const bool hasEdit = (GetStyle() & CBS_DROPDOWNLIST) == CBS_DROPDOWN;
    const int index = (int)item.iItem;
    Entry* entry = item.iItem == -1 ? (hasEdit ? &m_editEntry : nullptr) : FindEntry(index);
    if (!entry) return FALSE;
    entry->mask |= item.mask;
    if (item.mask & CBEIF_TEXT)
        entry->text = item.pszText && item.pszText != LPSTR_TEXTCALLBACKA ? item.pszText : "";
    if (item.mask & CBEIF_IMAGE) entry->iImage = item.iImage;
    if (item.mask & CBEIF_SELECTEDIMAGE) entry->iSelectedImage = item.iSelectedImage;
    if (item.mask & CBEIF_OVERLAY) entry->iOverlay = item.iOverlay;
    if (item.mask & CBEIF_INDENT) entry->iIndent = item.iIndent;
    if (item.mask & CBEIF_LPARAM) entry->lParam = item.lParam;
    if (item.mask & CBEIF_TEXT) {
        if (item.iItem == -1) {
            DefWindowProc(WM_SETTEXT, 0, (LPARAM)(const char*)entry->text);
        } else {
            // The window's string follows the entry's text; the selection stays.
            LRESULT selection = DefWindowProc(CB_GETCURSEL, 0, 0);
            DefWindowProc(CB_DELETESTRING, (WPARAM)index, 0);
            DefWindowProc(CB_INSERTSTRING, (WPARAM)index, (LPARAM)(const char*)entry->text);
            if (selection == index) DefWindowProc(CB_SETCURSEL, (WPARAM)index, 0);
        }
    }
    Invalidate();
    return TRUE;
}

void CComboBoxEx::NotifyEntry(UINT code, const Entry& entry, int index) {
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    NMCOMBOBOXEXA nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(m_hWnd);
    nm.hdr.code = code;
    nm.ceItem.mask = entry.mask;
    nm.ceItem.iItem = index;
    nm.ceItem.pszText = const_cast<char*>((const char*)entry.text);
    nm.ceItem.cchTextMax = entry.text.GetLength() + 1;
    nm.ceItem.iImage = entry.iImage;
    nm.ceItem.iSelectedImage = entry.iSelectedImage;
    nm.ceItem.iOverlay = entry.iOverlay;
    nm.ceItem.iIndent = entry.iIndent;
    nm.ceItem.lParam = entry.lParam;
    ::SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
}

int CComboBoxEx::FindEntryText(int start, const char* text, bool prefix) const {
    int count = (int)m_entries.size();
    if (!text || count == 0) return CB_ERR;
    const bool exactCase = (m_dwExStyle & CBES_EX_CASESENSITIVE) != 0;
    const int length = lstrlenA(text);
    if (start < -1 || start >= count) start = -1;
    // From the entry after `start` to the end, then from the top up to `start`.
    for (int n = 1; n <= count; ++n) {
        const CString& candidate = m_entries[(size_t)((start + n) % count)].text;
        CString part = prefix ? candidate.Left(length) : candidate;
        if ((exactCase ? lstrcmpA(part, text) : lstrcmpiA(part, text)) == 0) return (start + n) % count;
    }
    return CB_ERR;
}

LRESULT CComboBoxEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CBEM_INSERTITEMA:
        return lParam ? InsertEntry(*reinterpret_cast<const COMBOBOXEXITEMA*>(lParam)) : -1;
    case CBEM_DELETEITEM:   // the same number as CB_DELETESTRING
        return DeleteEntry((int)wParam);
    case CBEM_GETITEMA:
        return lParam ? GetEntry(*reinterpret_cast<COMBOBOXEXITEMA*>(lParam)) : FALSE;
    case CBEM_SETITEMA:
        return lParam ? SetEntry(*reinterpret_cast<const COMBOBOXEXITEMA*>(lParam)) : FALSE;
    case CBEM_GETIMAGELIST:
        return (LRESULT)m_hImages;
    case CBEM_SETIMAGELIST: {
        HIMAGELIST old = m_hImages;
        m_hImages = (HIMAGELIST)lParam;
        ApplyEntryHeight();
        Invalidate();
        return (LRESULT)old;
    }
    case CBEM_GETCOMBOCONTROL:
        return (LRESULT)m_hWnd;
    case CBEM_GETEDITCONTROL: {
        if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWN) return 0;
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        return ::GetComboBoxInfo(m_hWnd, &info) && info.hwndItem != m_hWnd ? (LRESULT)info.hwndItem : 0;
    }
    case CBEM_GETEXTENDEDSTYLE:   // also CBEM_GETEXSTYLE
        return m_dwExStyle;
    case CBEM_SETEXSTYLE:
    case CBEM_SETEXTENDEDSTYLE: {
        DWORD old = m_dwExStyle;
        m_dwExStyle = wParam ? (old & ~(DWORD)wParam) | ((DWORD)lParam & (DWORD)wParam) : (DWORD)lParam;
        if ((old ^ m_dwExStyle) & (CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT)) Invalidate();
        return old;
    }
    case CBEM_HASEDITCHANGED:
    case CBEM_GETUNICODEFORMAT:
    case CBEM_SETUNICODEFORMAT:
        return FALSE;
    // An ANSI window: the wide forms change nothing.
    case CBEM_INSERTITEMW:
        return -1;
    case CBEM_GETITEMW:
    case CBEM_SETITEMW:
        return FALSE;
    // Plain strings become entries with text only.
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = message == CB_ADDSTRING ? -1 : (INT_PTR)(int)wParam;
        item.pszText = reinterpret_cast<char*>(lParam);
        int at = InsertEntry(item);
        return at < 0 ? CB_ERR : at;
    }
    case CB_RESETCONTENT:
        m_entries.clear();
        m_nSelected = -1;
        break;
    case CB_GETITEMDATA: {
        const Entry* entry = FindEntry((int)wParam);
        return entry ? entry->lParam : CB_ERR;
    }
    case CB_SETITEMDATA: {
        Entry* entry = FindEntry((int)wParam);
        if (!entry) return CB_ERR;
        entry->mask |= CBEIF_LPARAM;
        entry->lParam = lParam;
        return TRUE;
    }
    case CB_FINDSTRINGEXACT:
        return FindEntryText((int)wParam, reinterpret_cast<const char*>(lParam), false);
    case CB_FINDSTRING:
        return FindEntryText((int)wParam, reinterpret_cast<const char*>(lParam), true);
    case CB_SELECTSTRING: {
        int at = FindEntryText((int)wParam, reinterpret_cast<const char*>(lParam), true);
        return at < 0 ? CB_ERR : SendMessage(CB_SETCURSEL, (WPARAM)at);
    }
    case CB_SETCURSEL:
        m_nSelected = FindEntry((int)wParam) ? (int)wParam : -1;
        break;
    case WM_ERASEBKGND: {
        // The whole control on the window colour, as under a ComboBoxEx.
        RECT client;
        if (wParam && ::GetClientRect(m_hWnd, &client)) ::FillRect((HDC)wParam, &client, ::GetSysColorBrush(COLOR_WINDOW));
        break;
    }
    case WM_SETFONT: {
        LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        ApplyEntryHeight();
        return result;
    }
    case WM_NCDESTROY: {
        LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        m_entries.clear();
        m_editEntry = Entry();
        m_hImages = nullptr;
        m_nSelected = -1;
        m_nEntryHeight = 0;
        return result;
    }
    default:
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
