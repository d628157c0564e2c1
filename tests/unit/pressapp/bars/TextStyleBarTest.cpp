#include <climits>
#include <gtest/gtest.h>
#include <mbstring.h>
#include <map>
#include <set>
#include "BarTestFixture.h"
#include "Units.h"

// The text-style bar in a real main frame: its lists, the face list filled from the fonts of
// the prefix, the round trips of every control through the bar's and the frame's operations,
// the step edit box and spin, and the settings written when the bar goes.
namespace {

class TextStyleBarTest : public BarTestFixture {
protected:
    TextStyleBarTest() : BarTestFixture("TextStyleBarTest") {}

    // The faces of one character set as the system lists them for the bar's device context:
    // face -> font type bits.
    static std::map<std::string, DWORD> SystemFaces(BYTE charSet) {
        std::map<std::string, DWORD> faces;
        CDC dc;
        if (!AfxGetApp()->CreatePrinterDC(dc)) dc.CreateCompatibleDC(nullptr);
        LOGFONTA lf = {};
        lf.lfCharSet = charSet;
        ::EnumFontFamiliesExA(dc.m_hDC, &lf, AddFace, (LPARAM)&faces, 0);
        return faces;
    }
    static int CALLBACK AddFace(const LOGFONTA* f, const TEXTMETRICA*, DWORD type, LPARAM p) {
        (*reinterpret_cast<std::map<std::string, DWORD>*>(p))[f->lfFaceName] |= type;
        return 1;
    }
    int IndexOf(CComboBox& combo, const char* text) { return combo.FindStringExact(-1, text); }
    LOGFONTA Font(const char* face, BYTE charSet, LONG weight = FW_NORMAL, BYTE italic = 0, BYTE underline = 0) {
        LOGFONTA lf = {};
        lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
        lf.lfCharSet = charSet;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        lf.lfUnderline = underline;
        return lf;
    }
};

}  // namespace

TEST_F(TextStyleBarTest, ListsHoldTheirFixedEntries) {
    CTextStyleBar& bar = TextBar();
    const char* sets[] = {"ANSI", "BALTIC", "CHINESEBIG5", "DEFAULT", "EASTEUROPE", "GB2312", "GREEK", "HANGUL", "MAC",
                          "OEM", "RUSSIAN", "SHIFTJIS", "SYMBOL", "TURKISH", "JOHAB", "HEBREW", "ARABIC", "THAI"};
    const int values[] = {0, 186, 136, 1, 238, 134, 161, 129, 77, 255, 204, 128, 2, 162, 130, 177, 178, 222};
    ASSERT_EQ(18, bar.m_ComboCharSet.GetCount());
    for (int i = 0; i < 18; ++i) {
        CString text;
        bar.m_ComboCharSet.GetLBText(i, text);
        EXPECT_STREQ(sets[i], text) << "entry " << i;
        EXPECT_EQ((DWORD_PTR)values[i], bar.m_ComboCharSet.GetItemData(i)) << sets[i];
    }
    const std::vector<std::string> sizes = {"8", "9", "10", "11", "12", "14", "16", "18",
                                            "20", "22", "24", "26", "28", "36", "48", "72"};
    EXPECT_EQ(sizes, Texts(bar.m_ComboFontSize));
}

TEST_F(TextStyleBarTest, StartsOnTwelvePointsAnsiAndTheFirstAlignmentAndOrientation) {
    CTextStyleBar& bar = TextBar();
    int size = 0;
    EXPECT_TRUE(bar.GetFontSize(size));
    EXPECT_EQ(12, size);
    EXPECT_EQ(0, bar.m_ComboCharSet.GetCurSel());
    EXPECT_EQ(0, bar.GetTextAlignment());
    EXPECT_EQ(0, bar.GetTextOrientation());
    // The frame's default style asks for Arial; the list shows it when the ANSI faces have it.
    std::map<std::string, DWORD> faces = SystemFaces(ANSI_CHARSET);
    CString shown;
    bar.m_ComboFontName.GetWindowText(shown);
    if (faces.count("Arial")) EXPECT_STREQ("Arial", shown);
    else EXPECT_EQ(0, bar.m_ComboFontName.GetCurSel());
    EXPECT_TRUE(bar.m_ComboFontName.IsWindowEnabled());
}

TEST_F(TextStyleBarTest, FaceListHoldsTheInstalledPrinterAndTrueTypeFacesOnly) {
    CTextStyleBar& bar = TextBar();
    std::vector<std::string> listed = Texts(bar.m_ComboFontName);
    std::set<std::string> expected;
    for (const auto& face : SystemFaces(ANSI_CHARSET))
        if (face.second & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) expected.insert(face.first);
    EXPECT_EQ(expected, std::set<std::string>(listed.begin(), listed.end()));
    EXPECT_EQ(expected.size(), listed.size()) << "each face once";
    for (const char* face : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        EXPECT_NE(CB_ERR, IndexOf(bar.m_ComboFontName, face)) << face;
    // Printer faces first, in ascending byte order, then the TrueType faces.
    bool trueTypeSeen = false;
    std::string lastPrinter;
    for (const std::string& face : listed) {
        CFontObj* font = bar.m_ComboFontName.FindFont(face.c_str());
        ASSERT_NE(nullptr, font) << face;
        if (font->m_nKind == FONT_KIND_TRUETYPE) {
            trueTypeSeen = true;
            continue;
        }
        EXPECT_FALSE(trueTypeSeen) << face << " stands below a TrueType face";
        EXPECT_LE(_mbscmp((const unsigned char*)lastPrinter.c_str(), (const unsigned char*)face.c_str()), 0) << face;
        lastPrinter = face;
    }
}

TEST_F(TextStyleBarTest, ChoosingAFaceChangesTheFramesStyle) {
    CTextStyleBar& bar = TextBar();
    for (const char* face : {"Liberation Serif", "Liberation Mono"}) {
        int index = IndexOf(bar.m_ComboFontName, face);
        ASSERT_NE(CB_ERR, index) << face;
        Choose(bar.m_ComboFontName, index);
        EXPECT_STREQ(face, m_frame->GetTextStyle().logFont.lfFaceName);
    }
}

TEST_F(TextStyleBarTest, LogFontRoundTrips) {
    CTextStyleBar& bar = TextBar();
    struct Case {
        const char* label;
        LOGFONTA in;
        LONG weight;
        BYTE italic, underline;
    } cases[] = {
        {"plain", Font("Liberation Sans", ANSI_CHARSET), FW_NORMAL, 0, 0},
        {"bold italic underline", Font("Liberation Serif", ANSI_CHARSET, FW_BOLD, 1, 1), FW_BOLD, 1, 1},
        {"light counts as bold", Font("Liberation Mono", ANSI_CHARSET, 300), FW_BOLD, 0, 0},
        {"italic only", Font("Liberation Sans", ANSI_CHARSET, FW_NORMAL, 1, 0), FW_NORMAL, 1, 0},
        {"central european", Font("Liberation Sans", EASTEUROPE_CHARSET, FW_NORMAL, 0, 1), FW_NORMAL, 0, 1},
        {"cyrillic", Font("Liberation Serif", RUSSIAN_CHARSET, 900), FW_BOLD, 0, 0},
    };
    for (const Case& c : cases) {
        bar.SetLogFont(c.in);
        LOGFONTA out = {};
        ASSERT_TRUE(bar.GetLogFont(out)) << c.label;
        EXPECT_STREQ(c.in.lfFaceName, out.lfFaceName) << c.label;
        EXPECT_EQ(c.in.lfCharSet, out.lfCharSet) << c.label;
        EXPECT_EQ(c.in.lfCharSet, bar.GetCharSet()) << c.label;
        EXPECT_EQ(c.weight, out.lfWeight) << c.label;
        EXPECT_EQ(c.italic, out.lfItalic) << c.label;
        EXPECT_EQ(c.underline, out.lfUnderline) << c.label;
    }
}

TEST_F(TextStyleBarTest, UnknownCharacterSetChangesNothing) {
    CTextStyleBar& bar = TextBar();
    bar.SetLogFont(Font("Liberation Serif", ANSI_CHARSET, FW_BOLD, 1, 0));
    bar.SetLogFont(Font("Liberation Mono", 99, FW_NORMAL, 0, 1));
    LOGFONTA out = {};
    ASSERT_TRUE(bar.GetLogFont(out));
    EXPECT_STREQ("Liberation Serif", out.lfFaceName);
    EXPECT_EQ(FW_BOLD, out.lfWeight);
    EXPECT_EQ(1, out.lfItalic);
    EXPECT_EQ(0, out.lfUnderline);
}

TEST_F(TextStyleBarTest, StyleButtonsReachTheFramesStyle) {
    CTextStyleBar& bar = TextBar();
    struct Case {
        UINT id;
        BOOL check;
        LONG weight;
        BYTE italic, underline;
    } cases[] = {
        {ID_BUTTON_BOLD, TRUE, FW_BOLD, 0, 0},   {ID_BUTTON_ITALIC, TRUE, FW_BOLD, 1, 0},
        {ID_BUTTON_UNDERLINE, TRUE, FW_BOLD, 1, 1}, {ID_BUTTON_BOLD, FALSE, FW_NORMAL, 1, 1},
        {ID_BUTTON_ITALIC, FALSE, FW_NORMAL, 0, 1},
    };
    for (const Case& c : cases) {
        Press(bar, c.id, c.check);
        LOGFONTA lf = m_frame->GetTextStyle().logFont;
        EXPECT_EQ(c.weight, lf.lfWeight) << c.id;
        EXPECT_EQ(c.italic, lf.lfItalic) << c.id;
        EXPECT_EQ(c.underline, lf.lfUnderline) << c.id;
    }
}

TEST_F(TextStyleBarTest, SizesRoundTrip) {
    CTextStyleBar& bar = TextBar();
    struct Case {
        int set;
        BOOL read;
        int got;
    } cases[] = {{8, TRUE, 8}, {72, TRUE, 72}, {20, TRUE, 20}, {13, FALSE, 0}, {0, FALSE, 0}, {12, TRUE, 12}};
    for (const Case& c : cases) {
        bar.SetFontSize(c.set);
        int size = 0;
        EXPECT_EQ(c.read, bar.GetFontSize(size)) << c.set;
        if (c.read) EXPECT_EQ(c.got, size) << c.set;
        else EXPECT_EQ(CB_ERR, bar.m_ComboFontSize.GetCurSel()) << c.set;
    }
    // A size chosen on the bar becomes the frame's point size.
    Choose(bar.m_ComboFontSize, 13);
    EXPECT_EQ(36, m_frame->GetTextStyle().pointSize);
}

TEST_F(TextStyleBarTest, AlignmentAndOrientationRoundTrip) {
    CTextStyleBar& bar = TextBar();
    struct Case {
        int set, got;
    } cases[] = {{2, 2}, {1, 1}, {0, 0}, {3, 0}, {-1, 0}, {1, 1}, {7, 1}};
    for (const Case& c : cases) {
        bar.SetTextAlignment(c.set);
        EXPECT_EQ(c.got, bar.GetTextAlignment()) << "alignment " << c.set;
        bar.SetTextOrientation(c.set);
        EXPECT_EQ(c.got, bar.GetTextOrientation()) << "orientation " << c.set;
    }
    const UINT align[] = {ID_STYLEBAR_ALIGN_LEFT, ID_STYLEBAR_ALIGN_CENTER, ID_STYLEBAR_ALIGN_RIGHT};
    const UINT orient[] = {ID_STYLEBAR_ORIENT_HORZ, ID_STYLEBAR_ORIENT_UP, ID_STYLEBAR_ORIENT_DOWN};
    for (int i : {2, 0, 1}) {
        Press(bar, align[i], TRUE);
        EXPECT_EQ(i, m_frame->GetTextStyle().alignment);
        Press(bar, orient[i], TRUE);
        EXPECT_EQ(i, m_frame->GetTextStyle().orientation);
    }
    // Nothing checked reads as -1.
    for (UINT id : align) bar.CheckButton(id, FALSE);
    EXPECT_EQ(-1, bar.GetTextAlignment());
}

TEST_F(TextStyleBarTest, FrameStylePushedToTheBarReadsBack) {
    TEXTSTYLE style = GetDefaultTextStyle();
    lstrcpynA(style.logFont.lfFaceName, "Liberation Mono", LF_FACESIZE);
    style.logFont.lfCharSet = GREEK_CHARSET;
    style.logFont.lfWeight = FW_BOLD;
    style.logFont.lfUnderline = 1;
    style.pointSize = 48;
    style.alignment = 2;
    style.orientation = 1;
    style.color = 0x0000FF;
    m_frame->SetTextStyle(style);
    CTextStyleBar& bar = TextBar();
    LOGFONTA lf = {};
    ASSERT_TRUE(bar.GetLogFont(lf));
    EXPECT_STREQ("Liberation Mono", lf.lfFaceName);
    EXPECT_EQ(GREEK_CHARSET, lf.lfCharSet);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(1, lf.lfUnderline);
    int size = 0;
    EXPECT_TRUE(bar.GetFontSize(size));
    EXPECT_EQ(48, size);
    EXPECT_EQ(2, bar.GetTextAlignment());
    EXPECT_EQ(1, bar.GetTextOrientation());
    COLORREF color = 0;
    EXPECT_TRUE(bar.GetLineColor(color));
    EXPECT_EQ(0x0000FFu, color);
}

TEST_F(TextStyleBarTest, StepSpinInMillimetresMovesBy1968AndStopsAtZero) {
    m_frame->SetUnits(UNIT_MM);
    TEXTSTYLE style = m_frame->GetTextStyle();
    style.stepped = 1;
    style.charStep = 3000;
    m_frame->SetTextStyle(style);
    CTextStyleBar& bar = TextBar();
    ASSERT_TRUE(bar.m_SpinPitch.IsWindowEnabled());
    struct Click {
        bool up;
        int step;
        const char* shown;
    } clicks[] = {{false, 1032, "0.26"}, {false, 0, "0.00"}, {false, 0, "0.00"},
                  {true, 1968, "0.50"},  {true, 3936, "1.00"}, {true, 5904, "1.50"}};
    for (const Click& c : clicks) {
        ClickSpin(bar.m_SpinPitch, c.up);
        EXPECT_EQ(c.step, m_frame->GetTextStyle().charStep) << c.shown;
        EXPECT_EQ(c.shown, Text(bar.m_EditPitch));
    }
}

TEST_F(TextStyleBarTest, StepSpinStopsAtTheLargestStep) {
    m_frame->SetUnits(UNIT_MM);
    TEXTSTYLE style = m_frame->GetTextStyle();
    style.stepped = 1;
    style.charStep = INT_MAX - 10;
    m_frame->SetTextStyle(style);
    ClickSpin(TextBar().m_SpinPitch, true);
    EXPECT_EQ(INT_MAX, m_frame->GetTextStyle().charStep);
    ClickSpin(TextBar().m_SpinPitch, false);
    EXPECT_EQ(INT_MAX - 1968, m_frame->GetTextStyle().charStep);
}

TEST_F(TextStyleBarTest, StepTextsTheUserTypes) {
    m_frame->SetUnits(UNIT_INCH);
    TEXTSTYLE style = m_frame->GetTextStyle();
    style.stepped = 1;
    style.charStep = 20000;
    m_frame->SetTextStyle(style);
    CTextStyleBar& bar = TextBar();
    const int kUnchanged = -1;
    struct Case {
        const char* typed;
        double inches;       // the step it gives, or kUnchanged
        const char* shown;   // the edit box afterwards
    } cases[] = {
        {"0.5", 0.5, "0.5"},    {"-3", kUnchanged, "0.500"}, {"abc", kUnchanged, "0.500"},
        {"1e999", kUnchanged, "0.500"}, {"0.25", 0.25, "0.25"}, {"", 0, ""}, {" 1", 1, " 1"},
        {"2x", kUnchanged, "1.000"},
    };
    int step = m_frame->GetTextStyle().charStep;
    for (const Case& c : cases) {
        if (c.inches != kUnchanged) step = unitConvertToTextunit(c.inches, UNIT_INCH);
        // Typed text: the edit box's own change notification goes to the frame.
        bar.m_EditPitch.SetWindowText(c.typed);
        EXPECT_EQ(step, m_frame->GetTextStyle().charStep) << c.typed;
        EXPECT_EQ(c.shown, Text(bar.m_EditPitch)) << c.typed;
    }
    // The bar's own reading of texts it was given.
    struct Read {
        const char* text;
        BOOL ok;
        double value;
    } reads[] = {{"-1", FALSE, 0}, {"0", TRUE, 0}, {"2.5", TRUE, 2.5}, {"x", FALSE, 0},
                 {"", TRUE, 0},    {"nan", FALSE, 0}, {"inf", FALSE, 0}, {"-0.001", FALSE, 0}};
    for (const Read& r : reads) {
        bar.SetCharPitch(r.text[0] != '-', r.text);
        BOOL stepped = -1;
        double value = -7;
        EXPECT_EQ(r.ok, bar.GetCharPitch(stepped, value)) << r.text;
        EXPECT_EQ(r.text[0] != '-', stepped) << r.text;
        if (r.ok) {
            EXPECT_EQ(r.value, value) << r.text;
        }
    }
    // Given texts are not the user's: the frame's step stayed.
    EXPECT_EQ(step, m_frame->GetTextStyle().charStep);
}

TEST_F(TextStyleBarTest, StepButtonEnablesTheStepControls) {
    CTextStyleBar& bar = TextBar();
    EXPECT_FALSE(bar.m_EditPitch.IsWindowEnabled());
    Press(bar, ID_BUTTON_PITCH, TRUE);
    EXPECT_TRUE(m_frame->GetTextStyle().stepped);
    EXPECT_TRUE(bar.m_EditPitch.IsWindowEnabled());
    EXPECT_TRUE(bar.m_SpinPitch.IsWindowEnabled());
    Press(bar, ID_BUTTON_PITCH, FALSE);
    EXPECT_FALSE(m_frame->GetTextStyle().stepped);
    EXPECT_FALSE(bar.m_SpinPitch.IsWindowEnabled());
}

TEST_F(TextStyleBarTest, RecentlyUsedFacesStandOnTop) {
    CTextStyleBar& bar = TextBar();
    CFontCombo& combo = bar.m_ComboFontName;
    int total = combo.GetCount();
    ASSERT_GE(total, 7);
    std::vector<std::string> all = Texts(combo);
    std::vector<std::string> chosen(all.begin(), all.begin() + 7);
    for (const std::string& face : chosen) {
        combo.SetCurSel(combo.FindStringExact(-1, face.c_str()));
        Notify(combo, CBN_CLOSEUP);
    }
    std::vector<std::string> now = Texts(combo);
    ASSERT_EQ((size_t)total + 6, now.size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(chosen[6 - i], now[i]) << "recent " << i;
        EXPECT_EQ(1u, combo.GetItemData(i)) << i;
    }
    EXPECT_EQ(0u, combo.GetItemData(6));
    // Choosing a recent face again moves it to the top without a second copy.
    combo.SetCurSel(3);
    Notify(combo, CBN_CLOSEUP);
    now = Texts(combo);
    ASSERT_EQ((size_t)total + 6, now.size());
    EXPECT_EQ(chosen[3], now[0]);
    EXPECT_EQ(0, combo.GetCurSel());
    EXPECT_EQ(chosen[6], now[1]);
    // A new character set refills the list: the recent part is gone.
    Choose(bar.m_ComboCharSet, 4);
    Drain();
    for (int i = 0; i < combo.GetCount(); ++i) EXPECT_EQ(0u, combo.GetItemData(i)) << i;
    EXPECT_EQ(EASTEUROPE_CHARSET, m_frame->GetTextStyle().logFont.lfCharSet);
}

TEST_F(TextStyleBarTest, DoubleLineClosesTheRecentPart) {
    CTextStyleBar& bar = TextBar();
    CFontCombo& combo = bar.m_ComboFontName;
    for (int n = 0; n < 2; ++n) {
        combo.SetCurSel(combo.GetCount() - 1 - n);
        Notify(combo, CBN_CLOSEUP);
    }
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(400, 30, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    int textHeight = dc.GetTextExtent(CString("Ag")).cy;
    auto lineRows = [&](int item) {
        dc.FillSolidRect(0, 0, 400, 30, RGB(255, 255, 255));
        dc.SetBkColor(RGB(255, 255, 255));
        DRAWITEMSTRUCT d = {};
        d.CtlType = ODT_COMBOBOX;
        d.itemID = (UINT)item;
        d.hDC = dc.m_hDC;
        d.rcItem = CRect(0, 0, 400, 30);
        combo.DrawItem(&d);
        // The far right of the row is clear of text: only the lines reach it.
        std::vector<int> rows;
        for (int y = 0; y < 30; ++y)
            if (::GetPixel(dc.m_hDC, 398, y) == RGB(0, 0, 0)) rows.push_back(y);
        return rows;
    };
    EXPECT_EQ(std::vector<int>(), lineRows(0)) << "a recent entry followed by another";
    std::vector<int> expected = {textHeight, textHeight + 2};
    EXPECT_EQ(expected, lineRows(1)) << "the last recent entry";
    EXPECT_EQ(std::vector<int>(), lineRows(2)) << "an entry of the full list";
    dc.SelectObject(old);
}

TEST_F(TextStyleBarTest, SettingsAreWrittenAsTheBarGoesAndReadAtTheNextStart) {
    CTextStyleBar* bar = &TextBar();
    Choose(bar->m_ComboFontSize, 8);   // 20 points
    Press(*bar, ID_STYLEBAR_ALIGN_RIGHT, TRUE);
    Press(*bar, ID_STYLEBAR_ORIENT_DOWN, TRUE);
    Choose(bar->m_ComboCharSet, 10);   // RUSSIAN
    Drain();
    CString face;
    bar->m_ComboFontName.GetWindowText(face);
    ASSERT_FALSE(face.IsEmpty());
    RestartFrame();
    TEXTSTYLEBARSETTINGS stored = {};
    ASSERT_TRUE(ReadRecord("TEXTSTYLEBARSETTINGS", stored));
    const int32_t expected[6] = {0, 8, 0, 2, 2, 10};
    EXPECT_EQ(0, memcmp(expected, &stored, sizeof stored));
    EXPECT_STREQ(face, m_app->GetProfileString("Settings", "LastFontName", "?"));
    // Read back by the new bar; the frame's default style then shows 12 points, alignment 0.
    bar = &TextBar();
    EXPECT_EQ(0, memcmp(expected, &bar->GetSettings(), sizeof stored));
    int size = 0;
    EXPECT_TRUE(bar->GetFontSize(size));
    EXPECT_EQ(12, size);
    EXPECT_EQ(0, bar->GetTextAlignment());
    EXPECT_EQ(0, bar->GetTextOrientation());
    EXPECT_EQ(0, bar->m_ComboCharSet.GetCurSel());
}

TEST_F(TextStyleBarTest, StoredRecordsOfEveryShape) {
    struct Case {
        const char* label;
        std::vector<int32_t> stored;  // empty: no value
        int32_t expected[6];
    } cases[] = {
        {"missing", {}, {0, 4, 0, 0, 0, 0}},
        {"reserved fields kept", {77, 6, 88, 1, 2, 3}, {77, 6, 88, 1, 2, 3}},
        {"alignment and orientation out of range", {0, 4, 0, 3, -1, 0}, {0, 4, 0, 0, 0, 0}},
        {"shorter: leading fields only", {5, 9}, {5, 9, 0, 0, 0, 0}},
        {"longer: defaults", {1, 2, 3, 1, 1, 1, 7}, {0, 4, 0, 0, 0, 0}},
        {"indexes outside the lists", {0, 16, 0, 0, 0, 18}, {0, 16, 0, 0, 0, 18}},
    };
    for (const Case& c : cases) {
        RestartFrame([&] {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\PresslineTests");
            if (!c.stored.empty())
                WriteRecord("TEXTSTYLEBARSETTINGS", c.stored.data(), (int)(c.stored.size() * sizeof(int32_t)));
        });
        EXPECT_EQ(0, memcmp(c.expected, &TextBar().GetSettings(), sizeof c.expected)) << c.label;
    }
    // A bar made now (without the frame's default style) shows its stored positions; indexes
    // outside the lists leave them without a selection.
    for (const Case& c : {cases[1], cases[5]}) {
        RestartFrame([&] { WriteRecord("TEXTSTYLEBARSETTINGS", c.stored.data(), 24); });
        CTextStyleBar extra;
        ASSERT_TRUE(extra.Create(m_frame, nullptr));
        int sizeIndex = c.expected[1] < 16 ? c.expected[1] : -1;
        int setIndex = c.expected[5] < 18 ? c.expected[5] : -1;
        EXPECT_EQ(sizeIndex, extra.m_ComboFontSize.GetCurSel()) << c.label;
        EXPECT_EQ(setIndex, extra.m_ComboCharSet.GetCurSel()) << c.label;
        EXPECT_EQ(c.expected[3], extra.GetTextAlignment()) << c.label;
        EXPECT_EQ(c.expected[4], extra.GetTextOrientation()) << c.label;
        extra.DestroyWindow();
    }
}

TEST_F(TextStyleBarTest, LastFontNameSelectsTheFaceOrTheFirstEntry) {
    struct Case {
        const char* stored;
        const char* shown;  // null: the first entry
    } cases[] = {{"Liberation Serif", "Liberation Serif"}, {"liberation mono", "Liberation Mono"},
                 {"No Such Face", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        RestartFrame([&] { m_app->WriteProfileString("Settings", "LastFontName", c.stored); });
        CTextStyleBar extra;
        ASSERT_TRUE(extra.Create(m_frame, nullptr));
        if (c.shown) EXPECT_EQ(c.shown, Text(extra.m_ComboFontName)) << c.stored;
        else EXPECT_EQ(0, extra.m_ComboFontName.GetCurSel()) << c.stored;
        extra.DestroyWindow();
    }
    // No face selected when the bar goes: an empty name is stored.
    TextBar().m_ComboFontName.SetCurSel(-1);
    RestartFrame();
    EXPECT_STREQ("", m_app->GetProfileString("Settings", "LastFontName", "?"));
}

TEST_F(TextStyleBarTest, ResetButtonsReleasesTheTextTools) {
    CTextStyleBar& bar = TextBar();
    const UINT tools[] = {ID_STYLEBAR_TEXTMODE, ID_STYLEBAR_TEXT_FIELDS_MODE, ID_DRAWINGTOOLS_CHECKMARK,
                          ID_GROUPBAR_SELECT};
    for (UINT id : tools) {
        bar.CheckButton(id, TRUE);
        EXPECT_TRUE(bar.IsButtonChecked(id)) << id;
        bar.ResetButtons();
        EXPECT_FALSE(bar.IsButtonChecked(id)) << id;
    }
    // The spare style button is hidden.
    EXPECT_TRUE(bar.GetToolBarCtrl().SendMessage(TB_GETSTATE, ID_BUTTON_STYLE_HIDDEN) & TBSTATE_HIDDEN);
}

TEST_F(TextStyleBarTest, KeptFaceListShowsWhatARefilledOneShows) {
    CTextStyleBar& bar = TextBar();
    CFontCombo& combo = bar.m_ComboFontName;
    struct Case {
        const char* label;
        LOGFONTA before, pushed;
    } cases[] = {
        {"same set, listed face", Font("Liberation Sans", ANSI_CHARSET), Font("Liberation Serif", ANSI_CHARSET, FW_BOLD)},
        {"same set, unknown face", Font("Liberation Sans", ANSI_CHARSET), Font("No Such Face", ANSI_CHARSET)},
        {"same set, no face", Font("Liberation Mono", ANSI_CHARSET), Font("", ANSI_CHARSET)},
        {"other set", Font("Liberation Sans", ANSI_CHARSET), Font("", SYMBOL_CHARSET, FW_NORMAL, 1)},
    };
    // The last case tells a kept list from a refilled one only where the two sets list other faces.
    ASSERT_NE(SystemFaces(ANSI_CHARSET), SystemFaces(SYMBOL_CHARSET));
    for (const Case& c : cases) {
        bar.SetLogFont(c.before);
        bar.SetLogFont(c.pushed);
        const std::vector<std::string> refilled = Texts(combo);
        const int refilledSel = combo.GetCurSel();
        LOGFONTA refilledFont = {};
        ASSERT_TRUE(bar.GetLogFont(refilledFont)) << c.label;

        bar.SetLogFont(c.before);
        bar.SetLogFont(c.pushed, FALSE);
        EXPECT_EQ(refilled, Texts(combo)) << c.label;
        EXPECT_EQ(refilledSel, combo.GetCurSel()) << c.label;
        LOGFONTA kept = {};
        ASSERT_TRUE(bar.GetLogFont(kept)) << c.label;
        EXPECT_STREQ(refilledFont.lfFaceName, kept.lfFaceName) << c.label;
        EXPECT_EQ(refilledFont.lfCharSet, kept.lfCharSet) << c.label;
        EXPECT_EQ(refilledFont.lfWeight, kept.lfWeight) << c.label;
        EXPECT_EQ(refilledFont.lfItalic, kept.lfItalic) << c.label;
    }
}

TEST_F(TextStyleBarTest, FacesFilledLaterShowWhatAListFilledAtOnceShows) {
    // The main frame's bar waits with its faces until the window shows; meanwhile the pushed
    // face stands alone in the list and the buttons show the pushed style.
    const LOGFONTA pushed = Font("Liberation Serif", ANSI_CHARSET, FW_BOLD);
    CTextStyleBar later;
    ASSERT_TRUE(later.Create(m_frame, nullptr, TRUE));
    later.SetLogFont(pushed);
    EXPECT_EQ(std::vector<std::string>{"Liberation Serif"}, Texts(later.m_ComboFontName));
    EXPECT_TRUE(later.IsButtonChecked(ID_BUTTON_BOLD));
    later.FillFaceList();
    CTextStyleBar now;
    ASSERT_TRUE(now.Create(m_frame, nullptr));
    now.SetLogFont(pushed);
    EXPECT_GT(now.m_ComboFontName.GetCount(), 1);
    EXPECT_EQ(Texts(now.m_ComboFontName), Texts(later.m_ComboFontName));
    EXPECT_EQ(Text(now.m_ComboFontName), Text(later.m_ComboFontName));
    EXPECT_TRUE(later.m_ComboFontName.IsWindowEnabled());
    // Reading the style of a bar still waiting fills its faces first.
    CTextStyleBar read;
    ASSERT_TRUE(read.Create(m_frame, nullptr, TRUE));
    read.SetLogFont(Font("Liberation Mono", ANSI_CHARSET, FW_NORMAL, 1));
    LOGFONTA out;
    ASSERT_TRUE(read.GetLogFont(out));
    EXPECT_STREQ("Liberation Mono", out.lfFaceName);
    EXPECT_EQ(1, out.lfItalic);
    EXPECT_EQ(Texts(now.m_ComboFontName), Texts(read.m_ComboFontName));
    for (CTextStyleBar* bar : {&later, &now, &read}) bar->DestroyWindow();
}
