// The extended combo box with pictures: one combo box window that keeps its entries and answers
// the CBEM_ messages and the CB_ messages about entries, the height of its entries, and an
// entry drawn as its picture followed by its text.
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include "TestApp.h"

namespace {

const UINT kComboId = 70;

// A parent that notes the WM_NOTIFY codes of its children.
class CNotedParent : public CWnd {
public:
    std::vector<int> codes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY && lParam) codes.push_back((int)reinterpret_cast<NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A solid picture list of the given colours, each cx x cy.
HIMAGELIST MakePictures(int cx, int cy, std::initializer_list<COLORREF> colours) {
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR24, 0, 4);
    HDC screen = GetDC(nullptr);
    for (COLORREF colour : colours) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, cx, cy};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return list;
}

class ComboBoxEx : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 150, 200), &parent, kComboId));
    }
    void TearDown() override {
        if (combo.m_hWnd) combo.DestroyWindow();
        if (parent.m_hWnd) parent.DestroyWindow();
        if (pictures) ImageList_Destroy(pictures);
    }
    int Insert(int at, const char* text, int image, LPARAM lParam, int indent = 0) {
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM | CBEIF_INDENT;
        item.iItem = at;
        item.pszText = const_cast<char*>(text);
        item.iImage = item.iSelectedImage = image;
        item.iIndent = indent;
        item.lParam = lParam;
        return combo.InsertItem(&item);
    }
    std::string Text(int index) {
        char text[64] = {};
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = index;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        return combo.GetItem(&item) ? text : "<none>";
    }
    std::string ListText(int index) {
        char text[64] = {};
        return combo.SendMessage(CB_GETLBTEXT, (WPARAM)index, (LPARAM)text) == CB_ERR ? "<none>" : text;
    }

    CNotedParent parent;
    CComboBoxEx combo;
    HIMAGELIST pictures = nullptr;
};

}  // namespace

TEST_F(ComboBoxEx, IsOneOwnerDrawnComboBoxThatIsItsOwnComboControl) {
    char cls[32] = {};
    GetClassNameA(combo.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ("ComboBox", cls);
    EXPECT_EQ(nullptr, GetWindow(combo.m_hWnd, GW_CHILD));
    DWORD style = combo.GetStyle();
    EXPECT_EQ((DWORD)CBS_DROPDOWNLIST, style & CBS_DROPDOWNLIST);
    EXPECT_EQ((DWORD)CBS_OWNERDRAWFIXED, style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
    EXPECT_EQ(&combo, combo.GetComboBoxCtrl());
    EXPECT_EQ(nullptr, combo.GetEditCtrl());
    EXPECT_EQ(0u, combo.GetExtendedStyle());
    EXPECT_EQ(0u, combo.SetExtendedStyle(0, CBES_EX_CASESENSITIVE));
    EXPECT_EQ((DWORD)CBES_EX_CASESENSITIVE, combo.SetExtendedStyle(CBES_EX_NOSIZELIMIT, CBES_EX_NOSIZELIMIT));
    EXPECT_EQ((DWORD)(CBES_EX_CASESENSITIVE | CBES_EX_NOSIZELIMIT), combo.GetExtendedStyle());
}

TEST_F(ComboBoxEx, EntriesGoInWhereAskedAndComeBackWhole) {
    EXPECT_EQ(0, Insert(-1, "beta", 1, 200));
    EXPECT_EQ(0, Insert(0, "alpha", 0, 100));
    EXPECT_EQ(2, Insert(-1, "delta", 3, 400));
    EXPECT_EQ(2, Insert(2, "gamma", 2, 300, 1));
    EXPECT_EQ(-1, Insert(5, "beyond the end", 0, 0));
    EXPECT_EQ(-1, Insert(-2, "before the start", 0, 0));
    ASSERT_EQ(4, combo.GetCount());
    const struct {
        const char* text;
        int image;
        LPARAM lParam;
        int indent;
    } expected[] = {{"alpha", 0, 100, 0}, {"beta", 1, 200, 0}, {"gamma", 2, 300, 1}, {"delta", 3, 400, 0}};
    for (int i = 0; i < 4; ++i) {
        char text[16] = {};
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM | CBEIF_INDENT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(combo.GetItem(&item)) << i;
        EXPECT_STREQ(expected[i].text, text);
        EXPECT_EQ(expected[i].image, item.iImage) << i;
        EXPECT_EQ(expected[i].image, item.iSelectedImage) << i;
        EXPECT_EQ(expected[i].lParam, item.lParam) << i;
        EXPECT_EQ(expected[i].indent, item.iIndent) << i;
        // The combo box messages see the same entries: item data is the lParam.
        EXPECT_EQ(expected[i].lParam, (LPARAM)combo.GetItemData(i)) << i;
        EXPECT_EQ(expected[i].text, ListText(i));
    }
    COMBOBOXEXITEMA none = {};
    none.mask = CBEIF_IMAGE;
    for (INT_PTR bad : {(INT_PTR)-1, (INT_PTR)4, (INT_PTR)-5}) {
        none.iItem = bad;
        EXPECT_FALSE(combo.GetItem(&none)) << bad;
        EXPECT_FALSE(combo.SetItem(&none)) << bad;
    }
    EXPECT_EQ(CB_ERR, (LRESULT)combo.GetItemData(4));
    EXPECT_EQ(2, combo.SendMessage(CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"GAMMA"));
    EXPECT_EQ(3, combo.SendMessage(CB_FINDSTRING, 0, (LPARAM)"del"));
    EXPECT_EQ(CB_ERR, combo.SendMessage(CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"gam"));
    // Each insertion told the parent.
    EXPECT_EQ(4, std::count(parent.codes.begin(), parent.codes.end(), (int)CBEN_INSERTITEM));
}

TEST_F(ComboBoxEx, SetItemDeleteItemAndTheSelection) {
    for (const char* text : {"one", "two", "three"}) Insert(-1, text, 0, 0);
    combo.SetCurSel(1);
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT | CBEIF_LPARAM;
    item.iItem = 1;
    item.pszText = const_cast<char*>("TWO");
    item.lParam = 22;
    ASSERT_TRUE(combo.SetItem(&item));
    EXPECT_EQ("TWO", Text(1));
    EXPECT_EQ("TWO", ListText(1));
    EXPECT_EQ(22, (LPARAM)combo.GetItemData(1));
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_NE(CB_ERR, combo.SetItemData(2, 33));
    EXPECT_EQ(33, (LPARAM)combo.GetItemData(2));

    EXPECT_EQ(2, combo.DeleteItem(0));
    EXPECT_EQ(CB_ERR, combo.DeleteItem(2));
    EXPECT_EQ(2, combo.GetCount());
    EXPECT_EQ("TWO", Text(0));
    EXPECT_EQ("three", Text(1));
    EXPECT_EQ(33, (LPARAM)combo.GetItemData(1));
    EXPECT_EQ(0, combo.GetCurSel());
    EXPECT_EQ(1, std::count(parent.codes.begin(), parent.codes.end(), (int)CBEN_DELETEITEM));
    combo.ResetContent();
    EXPECT_EQ(0, combo.GetCount());
    EXPECT_EQ("<none>", Text(0));
}

TEST_F(ComboBoxEx, EntriesAreAsTallAsTheFontLineOrThePictures) {
    HFONT font = (HFONT)combo.SendMessage(WM_GETFONT);
    ASSERT_NE(nullptr, font);   // the icon-title font when the caller gives none
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE line = {};
    GetTextExtentPoint32A(dc, "A", 1, &line);
    SelectObject(dc, old);
    DeleteDC(dc);
    const int fontHeight = line.cy + 3;
    struct Case {
        int pictureHeight;
        int expected;
    } cases[] = {{8, fontHeight}, {fontHeight + 9, fontHeight + 9}, {0, fontHeight}};
    for (const Case& c : cases) {
        HIMAGELIST next = c.pictureHeight ? MakePictures(10, c.pictureHeight, {RGB(0, 0, 255)}) : nullptr;
        HIMAGELIST old = (HIMAGELIST)combo.SendMessage(CBEM_SETIMAGELIST, 0, (LPARAM)next);
        EXPECT_EQ(pictures, old);
        if (pictures) ImageList_Destroy(pictures);
        pictures = next;
        EXPECT_EQ(next, (HIMAGELIST)combo.SendMessage(CBEM_GETIMAGELIST));
        EXPECT_EQ(c.expected, combo.GetEntryHeight()) << c.pictureHeight;
        EXPECT_EQ(c.expected, combo.GetItemHeight(0)) << c.pictureHeight;
        // The selection field: that height and its margin (two pixels under Wine).
        EXPECT_GE(combo.GetItemHeight(-1), c.expected) << c.pictureHeight;
        EXPECT_LE(combo.GetItemHeight(-1), c.expected + 2) << c.pictureHeight;
    }
}

// An entry drawn through its parent: the picture 6 pixels in (10 more per indent step in the
// list), the text 4 pixels after the picture on the window colour, or on the highlight when
// the entry is selected.
TEST_F(ComboBoxEx, AnEntryIsItsPictureThenItsText) {
    pictures = MakePictures(10, 10, {RGB(255, 0, 0), RGB(0, 0, 255)});
    combo.SetImageList(CImageList::FromHandle(pictures));
    Insert(-1, "Red", 0, 0);
    Insert(-1, "Blue", 1, 0, 2);
    const COLORREF kMark = RGB(1, 2, 3);
    const int kWidth = 120, kHeight = 16;
    struct Case {
        const char* label;
        UINT itemID;
        UINT state;
        int pictureX;
        COLORREF picture;
        COLORREF textBack;
    } cases[] = {
        {"list entry", 0, 0, 6, RGB(255, 0, 0), GetSysColor(COLOR_WINDOW)},
        {"indented list entry", 1, 0, 26, RGB(0, 0, 255), GetSysColor(COLOR_WINDOW)},
        {"selection field ignores the indent", 1, ODS_COMBOBOXEDIT, 6, RGB(0, 0, 255), GetSysColor(COLOR_WINDOW)},
        {"selected list entry", 0, ODS_SELECTED, 6, CLR_NONE, GetSysColor(COLOR_HIGHLIGHT)},
    };
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, (HFONT)combo.SendMessage(WM_GETFONT));
    for (const Case& c : cases) {
        RECT all = {0, 0, kWidth, kHeight};
        HBRUSH mark = CreateSolidBrush(kMark);
        FillRect(dc, &all, mark);
        DeleteObject(mark);
        DRAWITEMSTRUCT d = {};
        d.CtlType = ODT_COMBOBOX;
        d.CtlID = kComboId;
        d.itemID = c.itemID;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = c.state;
        d.hwndItem = combo.m_hWnd;
        d.hDC = dc;
        d.rcItem = all;
        EXPECT_EQ(TRUE, parent.SendMessage(WM_DRAWITEM, kComboId, (LPARAM)&d)) << c.label;
        // Left of the picture nothing is drawn; the picture fills its 10 x 10 square.
        EXPECT_EQ(kMark, GetPixel(dc, c.pictureX - 1, 5)) << c.label;
        COLORREF inside = GetPixel(dc, c.pictureX + 5, 5);
        if (c.picture != CLR_NONE) {
            EXPECT_EQ(c.picture, inside) << c.label;
            EXPECT_EQ(c.picture, GetPixel(dc, c.pictureX + 9, 9)) << c.label;
        } else {
            // A selected entry's picture is blended with the highlight.
            EXPECT_NE(kMark, inside) << c.label;
            EXPECT_NE(RGB(255, 0, 0), inside) << c.label;
        }
        EXPECT_EQ(kMark, GetPixel(dc, c.pictureX + 5, 11)) << c.label;
        // The text starts 4 pixels after the picture: its box on the background colour, with
        // the letters in the text colour, and nothing beyond it.
        const int textX = c.pictureX + 10 + 4;
        EXPECT_EQ(kMark, GetPixel(dc, textX - 1, 8)) << c.label;
        EXPECT_EQ(c.textBack, GetPixel(dc, textX, 1)) << c.label;
        COLORREF letters = GetSysColor(c.state & ODS_SELECTED ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        int inText = 0, right = 0;
        for (int x = textX; x < kWidth; ++x)
            for (int y = 1; y < kHeight - 1; ++y) {
                COLORREF p = GetPixel(dc, x, y);
                if (p == letters) ++inText;
                if (p != kMark) right = x;
            }
        EXPECT_GT(inText, 10) << c.label;
        EXPECT_LT(right, textX + 40) << c.label;
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
