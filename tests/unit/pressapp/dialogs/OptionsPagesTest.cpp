#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "MainFrameFixture.h"
#include "OptionsPropPageGeneral.h"
#include "OptionsPropPagePDF.h"
#include "resource.h"

// The two options pages in a real property sheet over a real main frame: what they show, what
// their controls do, and what OK, Apply and Cancel leave in the frame's records.
namespace {

const int kApplyButton = 0x3021;

struct GeneralSnapshot {
    int reserved0, checkPrintable, maximize, units, gridX, gridY, snap, startEmpty, startTemplate;
    int tiff, jpeg, filter;
    bool operator==(const GeneralSnapshot& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

class OptionsPagesTest : public MainFrameFixture {
protected:
    OptionsPagesTest() : MainFrameFixture("OptionsPagesTest") {}

    void TearDown() override {
        CloseSheet();
        MainFrameFixture::TearDown();
    }

    // Opens the options sheet modelessly on `page` (0 general, 1 PDF).
    void OpenSheet(int page) {
        CloseSheet();
        m_general = std::make_unique<COptionsPropPageGeneral>();
        m_pdf = std::make_unique<COptionsPropPagePDF>();
        m_sheet = std::make_unique<CPropertySheet>(IDS_OPTIONS_TITLE, m_frame, page);
        m_sheet->AddPage(m_general.get());
        m_sheet->AddPage(m_pdf.get());
        ASSERT_TRUE(m_sheet->Create(m_frame));
        Drain();
    }
    void CloseSheet() {
        if (m_sheet && m_sheet->m_hWnd) m_sheet->DestroyWindow();
        Drain();
        m_sheet.reset();
        m_general.reset();
        m_pdf.reset();
    }
    void Press(int button) {
        ::SendMessageA(m_sheet->m_hWnd, PSM_PRESSBUTTON, button, 0);
        Drain();
    }
    void ShowPage(int page) {
        ::SendMessageA(m_sheet->m_hWnd, PSM_SETCURSEL, page, 0);
        Drain();
    }

    HWND General() const { return m_general->m_hWnd; }
    HWND Pdf() const { return m_pdf->m_hWnd; }
    static std::string Text(HWND page, int id) {
        char buf[64] = {};
        ::GetDlgItemTextA(page, id, buf, sizeof buf);
        return buf;
    }
    static void SetText(HWND page, int id, const char* text) { ::SetDlgItemTextA(page, id, text); }
    static int ComboSel(HWND page, int id) { return (int)::SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0); }
    static int ComboCount(HWND page, int id) { return (int)::SendDlgItemMessageA(page, id, CB_GETCOUNT, 0, 0); }
    // As the user picks an entry: the selection, then the notification.
    static void SelectCombo(HWND page, int id, int index) {
        ::SendDlgItemMessageA(page, id, CB_SETCURSEL, index, 0);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)::GetDlgItem(page, id));
    }
    static bool Checked(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }
    static void SetCheck(HWND page, int id, bool on) {
        ::CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(page, id));
    }
    // A key typed at the start of an edit box.
    static void Type(HWND page, int id, char c) {
        HWND edit = ::GetDlgItem(page, id);
        ::SendMessageA(edit, EM_SETSEL, 0, 0);
        ::SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)c, 1);
    }
    // An arrow key in the edit box, which its up-down control turns into a spin notification.
    static void Arrow(HWND page, int id, UINT vk) {
        HWND edit = ::GetDlgItem(page, id);
        ::SendMessageA(edit, WM_KEYDOWN, vk, 1);
        ::SendMessageA(edit, WM_KEYUP, vk, 0xC0000001);
    }
    static bool HasVisibleStyle(HWND page, int id) {
        return (::GetWindowLongA(::GetDlgItem(page, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    GeneralSnapshot Snapshot() const {
        CSize grid = m_frame->GetGrid();
        return {m_frame->GetReserved0(),     m_frame->GetCheckPrintableArea(), m_frame->GetMaximizeChildren(),
                m_frame->GetUnits(),         (int)grid.cx,                     (int)grid.cy,
                m_frame->GetSnapToGrid(),    m_frame->GetStartEmptyDoc(),      m_frame->GetStartTemplate(),
                m_frame->GetTIFFCompression(), m_frame->GetJPEGQuality(),      m_frame->GetOpenFilterIndex()};
    }

    std::unique_ptr<COptionsPropPageGeneral> m_general;
    std::unique_ptr<COptionsPropPagePDF> m_pdf;
    std::unique_ptr<CPropertySheet> m_sheet;
};

}  // namespace

TEST_F(OptionsPagesTest, OpeningShowsTheGridStepsInTheUnit) {
    struct Case {
        int units;
        const char *x, *y;
    };
    const Case cases[] = {{0, "0.250", "0.194"}, {1, "6.35", "4.94"}, {2, "18", "14"}};
    for (const Case& c : cases) {
        m_frame->SetUnits(c.units);
        m_frame->SetGrid(CSize(25000, 19444));
        OpenSheet(0);
        EXPECT_EQ(3, ComboCount(General(), IDC_OPTIONS_UNITS));
        EXPECT_EQ(c.units, ComboSel(General(), IDC_OPTIONS_UNITS)) << "units " << c.units;
        EXPECT_EQ(c.x, Text(General(), IDC_OPTIONS_GRID_X)) << "units " << c.units;
        EXPECT_EQ(c.y, Text(General(), IDC_OPTIONS_GRID_Y)) << "units " << c.units;
    }
}

TEST_F(OptionsPagesTest, SwitchingTheUnitConvertsTheShownSteps) {
    m_frame->SetUnits(1);
    m_frame->SetGrid(CSize(25000, 19444));
    OpenSheet(0);
    struct Case {
        int units;
        const char *x, *y;
    };
    // Each switch converts the shown text, so 4.94 mm comes back as 4.93 (0.194 inch).
    const Case steps[] = {{2, "18", "14"}, {0, "0.250", "0.194"}, {1, "6.35", "4.93"}};
    for (const Case& c : steps) {
        SelectCombo(General(), IDC_OPTIONS_UNITS, c.units);
        EXPECT_EQ(c.x, Text(General(), IDC_OPTIONS_GRID_X)) << "to units " << c.units;
        EXPECT_EQ(c.y, Text(General(), IDC_OPTIONS_GRID_Y)) << "to units " << c.units;
    }
    // Only the page changed: the frame keeps its unit until OK.
    EXPECT_EQ(1, m_frame->GetUnits());
}

TEST_F(OptionsPagesTest, SpinMovesTheStepByOneUnitStep) {
    struct Case {
        int units, grid, edit;
        UINT key;
        const char* shown;
    };
    const Case cases[] = {
        {0, 25000, IDC_OPTIONS_GRID_X, VK_UP, "0.255"},   {0, 25000, IDC_OPTIONS_GRID_Y, VK_DOWN, "0.245"},
        {1, 25000, IDC_OPTIONS_GRID_X, VK_UP, "6.85"},    {1, 25000, IDC_OPTIONS_GRID_Y, VK_DOWN, "5.85"},
        {2, 25000, IDC_OPTIONS_GRID_X, VK_UP, "19"},      {2, 25000, IDC_OPTIONS_GRID_Y, VK_DOWN, "17"},
        // A click that would leave no length changes nothing.
        {0, 500, IDC_OPTIONS_GRID_X, VK_DOWN, "0.005"},   {1, 1968, IDC_OPTIONS_GRID_Y, VK_DOWN, "0.50"},
    };
    for (const Case& c : cases) {
        m_frame->SetUnits(c.units);
        m_frame->SetGrid(CSize(c.grid, c.grid));
        OpenSheet(0);
        Arrow(General(), c.edit, c.key);
        EXPECT_EQ(c.shown, Text(General(), c.edit)) << "units " << c.units << ", grid " << c.grid;
    }
}

TEST_F(OptionsPagesTest, TypingALetterPutsThePreviousTextBack) {
    m_frame->SetUnits(0);
    m_frame->SetGrid(CSize(25000, 19444));
    OpenSheet(0);
    struct Case {
        int edit;
        char typed;
        const char* shown;
    };
    const Case cases[] = {{IDC_OPTIONS_GRID_X, 'a', "0.250"},
                          {IDC_OPTIONS_GRID_Y, 'z', "0.194"},
                          {IDC_OPTIONS_GRID_X, '1', "10.250"},
                          {IDC_OPTIONS_GRID_X, 'e', "10.250"}};
    for (const Case& c : cases) {
        Type(General(), c.edit, c.typed);
        EXPECT_EQ(c.shown, Text(General(), c.edit)) << "typed " << c.typed;
    }
}

TEST_F(OptionsPagesTest, OkStoresTheGeneralFieldsAndTruncatesTheGrid) {
    m_frame->SetReserved0(5);
    m_frame->SetUnits(0);
    m_frame->SetJPEGQuality(3);
    OpenSheet(0);
    SelectCombo(General(), IDC_OPTIONS_UNITS, 1);
    SetCheck(General(), IDC_OPTIONS_CHECK_PRINTABLE, false);
    SetCheck(General(), IDC_OPTIONS_MAXIMIZE, false);
    SetCheck(General(), IDC_OPTIONS_SNAP, true);
    SetCheck(General(), IDC_OPTIONS_START_EMPTY, true);
    SetCheck(General(), IDC_OPTIONS_START_TEMPLATE, false);
    SetText(General(), IDC_OPTIONS_GRID_X, "10.5");
    SetText(General(), IDC_OPTIONS_GRID_Y, "7.25");
    GeneralSnapshot before = Snapshot();
    Press(PSBTN_OK);
    // 10.5 mm is 41338.58 text units, 7.25 mm 28543.3.
    GeneralSnapshot expected = before;
    expected.checkPrintable = 0;
    expected.maximize = 0;
    expected.units = 1;
    expected.gridX = 41338;
    expected.gridY = 28543;
    expected.snap = 1;
    expected.startEmpty = 1;
    expected.startTemplate = 0;
    GeneralSnapshot got = Snapshot();
    EXPECT_TRUE(expected == got) << "units " << got.units << " grid " << got.gridX << "x" << got.gridY << " snap "
                                 << got.snap << " printable " << got.checkPrintable << " maximize "
                                 << got.maximize << " empty " << got.startEmpty << " template "
                                 << got.startTemplate << " field 0 " << got.reserved0 << " jpeg " << got.jpeg;
}

TEST_F(OptionsPagesTest, AStepWithoutLengthKeepsTheStoredStep) {
    struct Case {
        const char* typed;
        int gridX;
        const char* shownAfter;
    };
    const Case cases[] = {{"0", 25000, "0.250"},     {"-1", 25000, "0.250"}, {"", 25000, "0.250"},
                          {"0.000001", 25000, "0.250"}, {"0.5", 49999, "0.5"}, {"1", 99999, "1"}};
    for (const Case& c : cases) {
        m_frame->SetUnits(0);
        m_frame->SetGrid(CSize(25000, 30000));
        OpenSheet(0);
        SetText(General(), IDC_OPTIONS_GRID_X, c.typed);
        Press(PSBTN_APPLYNOW);
        EXPECT_EQ(c.gridX, m_frame->GetGrid().cx) << "typed '" << c.typed << "'";
        // The untouched step goes through its text too: "0.300" truncates to 29999.
        EXPECT_EQ(29999, m_frame->GetGrid().cy) << "typed '" << c.typed << "'";
        EXPECT_EQ(c.shownAfter, Text(General(), IDC_OPTIONS_GRID_X)) << "typed '" << c.typed << "'";
    }
}

TEST_F(OptionsPagesTest, ChangesMarkThePageAndStoringClearsTheMark) {
    OpenSheet(0);
    HWND apply = ::GetDlgItem(m_sheet->m_hWnd, kApplyButton);
    ASSERT_NE(nullptr, apply);
    EXPECT_FALSE(::IsWindowEnabled(apply));
    SetCheck(General(), IDC_OPTIONS_SNAP, true);
    EXPECT_TRUE(::IsWindowEnabled(apply));
    m_general->UpdateOptions();
    EXPECT_FALSE(::IsWindowEnabled(apply));
    EXPECT_TRUE(m_frame->GetSnapToGrid());

    ShowPage(1);
    SelectCombo(Pdf(), IDC_PDF_PAGE_MODE, 2);
    EXPECT_TRUE(::IsWindowEnabled(apply));
    m_pdf->UpdateOptions();
    EXPECT_FALSE(::IsWindowEnabled(apply));
    EXPECT_EQ(2, m_frame->GetPDFOptions()->pageMode);
}

TEST_F(OptionsPagesTest, CancelAfterChangingTheUnitChangesNothing) {
    m_frame->SetUnits(0);
    m_frame->SetGrid(CSize(25000, 19444));
    const GeneralSnapshot before = Snapshot();
    const PDFOPTIONS pdfBefore = *m_frame->GetPDFOptions();
    const PDFOPTIONS2 pdf2Before = *m_frame->GetPDFOptions2();
    OpenSheet(0);
    SelectCombo(General(), IDC_OPTIONS_UNITS, 2);
    SetText(General(), IDC_OPTIONS_GRID_X, "3");
    SetCheck(General(), IDC_OPTIONS_SNAP, true);
    ShowPage(1);
    SelectCombo(Pdf(), IDC_PDF_PAGE_LAYOUT, 3);
    SetCheck(Pdf(), IDC_PDF_VIEWER_FIT_WINDOW, true);
    Press(PSBTN_CANCEL);
    EXPECT_TRUE(before == Snapshot());
    EXPECT_EQ(0, std::memcmp(&pdfBefore, m_frame->GetPDFOptions(), sizeof pdfBefore));
    EXPECT_EQ(0, std::memcmp(&pdf2Before, m_frame->GetPDFOptions2(), sizeof pdf2Before));
}

TEST_F(OptionsPagesTest, PdfPageShowsAndStoresTheRecords) {
    struct Case {
        int id;
        bool combo;
        int32_t PDFOPTIONS::*field;
        int32_t PDFOPTIONS2::*field2;  // when the control edits the second record
        int stored, changed;
    };
    const Case cases[] = {
        {IDC_PDF_IMAGES, true, &PDFOPTIONS::imageCompression, nullptr, 1, 0},
        {IDC_PDF_COMPATIBILITY, true, &PDFOPTIONS::compatibility, nullptr, 1, 0},
        {IDC_PDF_PAGE_LAYOUT, true, &PDFOPTIONS::pageLayout, nullptr, 2, 4},
        {IDC_PDF_PAGE_MODE, true, &PDFOPTIONS::pageMode, nullptr, 1, 2},
        {IDC_PDF_FONT_EMBEDDING, true, nullptr, &PDFOPTIONS2::fontEmbedding, 1, 2},
        {IDC_PDF_COMPRESS_CONTENTS, false, &PDFOPTIONS::streamCompression, nullptr, 1, 0},
        {IDC_PDF_OPEN_AFTER_SAVE, false, &PDFOPTIONS::openAfterSave, nullptr, 1, 0},
        {IDC_PDF_VIEWER_HIDE_TOOLBAR, false, &PDFOPTIONS::hideToolbar, nullptr, 0, 1},
        {IDC_PDF_VIEWER_HIDE_MENUBAR, false, &PDFOPTIONS::hideMenubar, nullptr, 1, 0},
        {IDC_PDF_VIEWER_HIDE_WINDOW_UI, false, &PDFOPTIONS::hideWindowUI, nullptr, 0, 1},
        {IDC_PDF_VIEWER_FIT_WINDOW, false, &PDFOPTIONS::fitWindow, nullptr, 1, 0},
        {IDC_PDF_VIEWER_CENTER_WINDOW, false, &PDFOPTIONS::centerWindow, nullptr, 0, 1},
        {IDC_PDF_CHECKBOX_FIELDS, false, &PDFOPTIONS::checkBoxFields, nullptr, 1, 0},
    };
    PDFOPTIONS* rec = m_frame->GetPDFOptions();
    PDFOPTIONS2* rec2 = m_frame->GetPDFOptions2();
    auto field = [&](const Case& c) -> int32_t& { return c.field ? rec->*c.field : rec2->*c.field2; };
    for (const Case& c : cases) field(c) = c.stored;
    // Fields no control edits, and the one whose control is never shown, are carried through.
    rec->level = 7;
    rec->unused5 = 9;
    rec->warnRotatedText = 0;
    rec2->unused1 = 11;

    OpenSheet(1);
    ASSERT_NE(nullptr, Pdf());
    const std::pair<int, int> counts[] = {{IDC_PDF_IMAGES, 2}, {IDC_PDF_COMPATIBILITY, 2}, {IDC_PDF_PAGE_LAYOUT, 5},
                                          {IDC_PDF_PAGE_MODE, 3}, {IDC_PDF_FONT_EMBEDDING, 3}};
    for (const auto& n : counts) EXPECT_EQ(n.second, ComboCount(Pdf(), n.first)) << "combo " << n.first;
    for (const Case& c : cases) {
        if (c.combo) {
            EXPECT_EQ(c.stored, ComboSel(Pdf(), c.id)) << "control " << c.id;
            SelectCombo(Pdf(), c.id, c.changed);
        } else {
            EXPECT_EQ(c.stored != 0, Checked(Pdf(), c.id)) << "control " << c.id;
            SetCheck(Pdf(), c.id, c.changed != 0);
        }
    }
    Press(PSBTN_OK);
    for (const Case& c : cases) EXPECT_EQ(c.changed, field(c)) << "control " << c.id;
    EXPECT_EQ(7, rec->level);
    EXPECT_EQ(9, rec->unused5);
    EXPECT_EQ(0, rec->warnRotatedText);
    EXPECT_EQ(11, rec2->unused1);
}

TEST_F(OptionsPagesTest, PdfValueThatNoEntryListsIsKept) {
    m_frame->GetPDFOptions()->pageLayout = 9;
    OpenSheet(1);
    EXPECT_EQ(-1, ComboSel(Pdf(), IDC_PDF_PAGE_LAYOUT));
    SetCheck(Pdf(), IDC_PDF_VIEWER_FIT_WINDOW, true);
    Press(PSBTN_OK);
    EXPECT_EQ(9, m_frame->GetPDFOptions()->pageLayout);
    EXPECT_EQ(1, m_frame->GetPDFOptions()->fitWindow);
}

TEST_F(OptionsPagesTest, TabsShowExactlyTheirGroup) {
    const std::vector<int> groups[2] = {
        {1264, 1243, 1271, 1252, 1273, 1253, 1265, 1255, 1272, 1302, 1320, 1324},
        {1247, 1249, 1250, 1251, 1274, 1248}};
    OpenSheet(1);
    HWND tabs = ::GetDlgItem(Pdf(), IDC_PDF_TAB);
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(2, (int)::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    const int order[] = {0, 1, 0, 1};
    for (int tab : order) {
        if (tab != (int)::SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) {
            // As a click on the tab: the selection, then the notification to the page.
            ::SendMessageA(tabs, TCM_SETCURSEL, tab, 0);
            NMHDR hdr = {tabs, (UINT_PTR)IDC_PDF_TAB, (UINT)TCN_SELCHANGE};
            ::SendMessageA(Pdf(), WM_NOTIFY, IDC_PDF_TAB, (LPARAM)&hdr);
            Drain();
        }
        EXPECT_EQ(tab, (int)::SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
        for (int g = 0; g < 2; ++g)
            for (int id : groups[g])
                EXPECT_EQ(g == tab, HasVisibleStyle(Pdf(), id)) << "tab " << tab << ", control " << id;
        EXPECT_FALSE(HasVisibleStyle(Pdf(), IDC_PDF_WARN_ROTATED_TEXT)) << "tab " << tab;
    }
}

namespace {

// Drives the modal options sheet from inside its own message loop: the thread timer polls for the
// sheet, then picks points and snap on the general page and presses OK.
struct SheetDriver {
    static BOOL CALLBACK IsSheet(HWND hwnd, LPARAM lParam) {
        char title[64] = {}, cls[16] = {};
        ::GetWindowTextA(hwnd, title, sizeof title);
        ::GetClassNameA(hwnd, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") || std::strcmp(title, "Options")) return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    static HWND FindSheet() {
        HWND found = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), IsSheet, (LPARAM)&found);
        return found;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND sheet = FindSheet();
        if (!sheet) return;
        ::KillTimer(nullptr, id);
        s_found = true;
        HWND page = (HWND)::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        ::SendDlgItemMessageA(page, IDC_OPTIONS_UNITS, CB_SETCURSEL, 2, 0);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_OPTIONS_UNITS, CBN_SELCHANGE),
                       (LPARAM)::GetDlgItem(page, IDC_OPTIONS_UNITS));
        ::CheckDlgButton(page, IDC_OPTIONS_SNAP, BST_CHECKED);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_OPTIONS_SNAP, BN_CLICKED),
                       (LPARAM)::GetDlgItem(page, IDC_OPTIONS_SNAP));
        ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    }
    static bool s_found;
};
bool SheetDriver::s_found = false;

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchChildId(HWND hwnd, LPARAM lParam) {
    auto* s = reinterpret_cast<ChildSearch*>(lParam);
    if (::GetDlgCtrlID(hwnd) != s->id) return TRUE;
    s->found = hwnd;
    return FALSE;
}

HWND FindChildById(HWND parent, int id) {
    ChildSearch search = {id, nullptr};
    ::EnumChildWindows(parent, MatchChildId, (LPARAM)&search);
    return search.found;
}

}  // namespace

TEST_F(OptionsPagesTest, OptionsCommandShowsTheSheetAndRefreshesTheBars) {
    m_frame->SetUnits(0);
    m_frame->SetSnapToGrid(FALSE);
    CControlBar* groupBar = m_frame->GetBarForCommand(ID_VIEW_ALIGN_TOOLS_BAR);
    CControlBar* styleBar = m_frame->GetBarForCommand(ID_VIEW_TEXT_STYLE_BAR);
    ASSERT_TRUE(groupBar && styleBar);
    HWND pitch = FindChildById(styleBar->m_hWnd, ID_EDIT_PITCH);
    ASSERT_NE(nullptr, pitch);
    m_frame->SetCharPitch();
    char text[32] = {};
    ::GetWindowTextA(pitch, text, sizeof text);
    EXPECT_STREQ("0.200", text);

    SheetDriver::s_found = false;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 20, SheetDriver::Tick);
    ::SendMessageA(m_frame->m_hWnd, WM_COMMAND, ID_OPTIONS, 0);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(SheetDriver::s_found);
    EXPECT_EQ(2, m_frame->GetUnits());
    EXPECT_TRUE(m_frame->GetSnapToGrid());
    EXPECT_TRUE(::SendMessageA(groupBar->m_hWnd, TB_ISBUTTONCHECKED, ID_GROUPBAR_SNAP_TO_GRID, 0));
    // The character step of 20000 text units, now in points.
    ::GetWindowTextA(pitch, text, sizeof text);
    EXPECT_STREQ("14", text);
}
