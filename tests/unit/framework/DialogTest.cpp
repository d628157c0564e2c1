// Dialogs: data exchange round trips and validation on a dialog of the test resources, modal
// runs, dialogs from a template in memory, property sheets and the file dialog.
#include <gtest/gtest.h>
#include "TestApp.h"
#include "TestResources.h"

namespace {

class CDdxDialog : public CDialog {
public:
    CDdxDialog() : CDialog(IDD_TESTDDX) {}
    int number = 5;
    double ratio = 0.25;
    CString text = "abc";
    int checked = 1;
    int radio = 2;
    int listIndex = 1;
    CString editCombo = "be";
    CString listChoice = "two";
    int minValue = 1, maxValue = 10;
    CEdit afterEdit;
    // Set by a modal run: what to do once the dialog is up.
    std::function<void(CDdxDialog&)> onInit;
    std::vector<std::string> textsAtInit;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_INT, number);
        DDV_MinMaxInt(pDX, number, minValue, maxValue);
        DDX_Text(pDX, IDC_DOUBLE, ratio);
        DDX_Text(pDX, IDC_TEXT, text);
        DDV_MaxChars(pDX, text, 5);
        DDX_Check(pDX, IDC_CHECK, checked);
        DDX_Radio(pDX, IDC_RADIO1, radio);
        DDX_CBIndex(pDX, IDC_COMBOLIST, listIndex);
        DDX_CBString(pDX, IDC_COMBOEDIT, editCombo);
        DDX_LBString(pDX, IDC_LIST, listChoice);
        DDX_Control(pDX, IDC_AFTER, afterEdit);
    }
    BOOL OnInitDialog() override {
        for (const char* s : {"one", "two", "three"}) {
            SendDlgItemMessage(IDC_COMBOLIST, CB_ADDSTRING, 0, (LPARAM)s);
            SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)s);
        }
        for (const char* s : {"alpha", "beta"}) SendDlgItemMessage(IDC_COMBOEDIT, CB_ADDSTRING, 0, (LPARAM)s);
        CDialog::OnInitDialog();
        for (int id : {IDC_INT, IDC_DOUBLE, IDC_TEXT}) {
            CString s;
            GetDlgItemText(id, s);
            textsAtInit.push_back(s.str());
        }
        if (onInit) onInit(*this);
        return TRUE;
    }
};

CString ItemText(CWnd& dlg, int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
}

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        TestApp().messages.clear();
        TestApp().answers.clear();
    }
};

}  // namespace

TEST_F(Dialog, DataGoesIntoTheControlsAndBack) {
    CDdxDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TESTDDX));
    // OnInitDialog moved the members in.
    EXPECT_EQ((std::vector<std::string>{"5", "0.25", "abc"}), dlg.textsAtInit);
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_CHECK));
    EXPECT_EQ(IDC_RADIO3, dlg.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO3));
    EXPECT_EQ(1, (int)dlg.SendDlgItemMessage(IDC_COMBOLIST, CB_GETCURSEL));
    EXPECT_STREQ("beta", ItemText(dlg, IDC_COMBOEDIT)) << "the first item that begins with the text";
    EXPECT_EQ(1, (int)dlg.SendDlgItemMessage(IDC_LIST, LB_GETCURSEL));
    EXPECT_EQ(5u, (UINT)dlg.SendDlgItemMessage(IDC_TEXT, EM_GETLIMITTEXT)) << "DDV_MaxChars limits the edit";
    EXPECT_EQ(&dlg.afterEdit, CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_AFTER)->m_hWnd));

    dlg.SetDlgItemText(IDC_INT, " 7 ");
    dlg.SetDlgItemText(IDC_DOUBLE, "-1.5e2");
    dlg.SetDlgItemText(IDC_TEXT, "xyz");
    dlg.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
    dlg.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
    dlg.SendDlgItemMessage(IDC_COMBOLIST, CB_SETCURSEL, 2);
    dlg.SetDlgItemText(IDC_COMBOEDIT, "free text");
    dlg.SendDlgItemMessage(IDC_LIST, LB_SETCURSEL, 2);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(7, dlg.number);
    EXPECT_DOUBLE_EQ(-150.0, dlg.ratio);
    EXPECT_STREQ("xyz", dlg.text);
    EXPECT_EQ(0, dlg.checked);
    EXPECT_EQ(0, dlg.radio);
    EXPECT_EQ(2, dlg.listIndex);
    EXPECT_STREQ("free text", dlg.editCombo);
    EXPECT_STREQ("three", dlg.listChoice);
    EXPECT_TRUE(TestApp().messages.empty());
    dlg.DestroyWindow();
}

TEST_F(Dialog, BadInputIsRefusedWithAMessage) {
    const struct { int id; const char* input; const char* message; } cases[] = {
        {IDC_INT, "12x", "Please enter an integer."},
        {IDC_INT, "", "Please enter an integer."},
        {IDC_INT, "99999999999", "Please enter an integer."},
        {IDC_INT, "11", "Please enter an integer between 1 and 10."},
        {IDC_DOUBLE, "1,5", "Please enter a number."},
        {IDC_TEXT, "too long", "Enter no more than 5 characters."},
    };
    for (const auto& c : cases) {
        CDdxDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_TESTDDX));
        dlg.SendDlgItemMessage(IDC_TEXT, EM_LIMITTEXT, 0);
        TestApp().messages.clear();
        dlg.SetDlgItemText(c.id, c.input);
        int numberBefore = dlg.number;
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.input;
        ASSERT_EQ(1u, TestApp().messages.size()) << c.input;
        EXPECT_EQ(c.message, TestApp().messages[0]);
        if (c.id == IDC_INT && std::string(c.input) != "11") {
            EXPECT_EQ(numberBefore, dlg.number);
        }
        dlg.DestroyWindow();
    }
}

TEST_F(Dialog, ModalRunEndsWithOkAfterValidation) {
    CDdxDialog dlg;
    dlg.onInit = [](CDdxDialog& d) {
        d.SetDlgItemText(IDC_INT, "3");
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(3, dlg.number);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST_F(Dialog, ModalRunStaysOpenOnBadInputUntilCancelled) {
    CDdxDialog dlg;
    dlg.onInit = [](CDdxDialog& d) {
        d.SetDlgItemText(IDC_INT, "0");
        d.PostMessage(WM_COMMAND, IDOK);
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(1u, TestApp().messages.size());
    EXPECT_EQ("Please enter an integer between 1 and 10.", TestApp().messages[0]);
    EXPECT_EQ(0, dlg.number) << "read, then refused by the range check";
}

TEST_F(Dialog, EndDialogDuringInitialisation) {
    CDdxDialog dlg;
    dlg.onInit = [](CDdxDialog& d) { d.EndDialog(42); };
    EXPECT_EQ(42, dlg.DoModal());
}

namespace {

// A dialog template in memory: one edit control (id 77) and an OK button.
std::vector<WORD> MemoryTemplate() {
    std::vector<WORD> t;
    auto dword = [&](DWORD v) { t.push_back(LOWORD(v)); t.push_back(HIWORD(v)); };
    auto align = [&] { if (t.size() % 2) t.push_back(0); };
    dword(WS_POPUP | WS_CAPTION | DS_MODALFRAME);   // style
    dword(0);                                       // extended style
    t.push_back(2);                                 // items
    t.insert(t.end(), {0, 0, 100, 50});             // x, y, cx, cy
    t.push_back(0);                                 // no menu
    t.push_back(0);                                 // the standard class
    for (char c : std::string("Memory")) t.push_back((WORD)c);
    t.push_back(0);
    auto item = [&](DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const char* text) {
        align();
        dword(style);
        dword(0);
        t.insert(t.end(), {(WORD)x, (WORD)y, (WORD)cx, (WORD)cy, id, 0xFFFF, cls});
        for (const char* p = text; *p; ++p) t.push_back((WORD)*p);
        t.push_back(0);
        t.push_back(0);   // no creation data
    };
    item(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 60, 12, 77, 0x0081, "");
    item(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 5, 25, 40, 14, IDOK, 0x0080, "OK");
    return t;
}

class CMemoryDialog : public CDialog {
public:
    CString value = "from member";
    bool autoOk = false;
protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 77, value); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (autoOk) {
            SetDlgItemText(77, "typed");
            PostMessage(WM_COMMAND, IDOK);
        }
        return TRUE;
    }
};

}  // namespace

TEST_F(Dialog, TemplateInMemory) {
    std::vector<WORD> tmpl = MemoryTemplate();
    CMemoryDialog modeless;
    ASSERT_TRUE(modeless.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data())));
    EXPECT_STREQ("from member", ItemText(modeless, 77));
    modeless.DestroyWindow();

    CMemoryDialog modal;
    modal.autoOk = true;
    ASSERT_TRUE(modal.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data())));
    EXPECT_EQ(IDOK, modal.DoModal());
    EXPECT_STREQ("typed", modal.value);
}

namespace {

class CTestPage : public CPropertyPage {
public:
    CTestPage() : CPropertyPage(IDD_TESTPAGE) {}
    int value = 4;
    std::vector<std::string> calls;
protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_INT, value); }
    BOOL OnSetActive() override {
        calls.push_back("set active");
        // Once shown, the page types a value and the sheet is closed with OK.
        SetDlgItemText(IDC_INT, "9");
        ::PostMessageA(::GetParent(m_hWnd), PSM_PRESSBUTTON, PSBTN_OK, 0);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        calls.push_back("kill active");
        return CPropertyPage::OnKillActive();
    }
    void OnOK() override { calls.push_back("ok"); }
};

}  // namespace

TEST_F(Dialog, PropertySheetRunsItsPages) {
    CPropertySheet sheet("Options");
    CTestPage page;
    sheet.AddPage(&page);
    EXPECT_EQ(1, sheet.GetPageCount());
    EXPECT_EQ(&page, sheet.GetPage(0));
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(9, page.value);
    EXPECT_EQ((std::vector<std::string>{"set active", "kill active", "ok"}), page.calls);
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    EXPECT_EQ(nullptr, page.m_hWnd);
}

namespace {

// A wizard step that titles the sheet as it becomes active, then goes on by itself; the title
// is read when the step is left, once the sheet has finished changing pages.
class CTitlingPage : public CPropertyPage {
public:
    CTitlingPage(const char* title, bool last) : CPropertyPage(IDD_TESTPAGE), title_(title), last_(last) {}
    std::vector<std::string>* seen = nullptr;
protected:
    BOOL OnSetActive() override {
        CPropertySheet* sheet = GetSheet();
        if (sheet) sheet->SetTitle(title_);
        HWND h = ::GetParent(m_hWnd);
        ::PostMessageA(h, PSM_SETWIZBUTTONS, 0, last_ ? PSWIZB_FINISH : PSWIZB_NEXT);
        ::PostMessageA(h, PSM_PRESSBUTTON, last_ ? PSBTN_FINISH : PSBTN_NEXT, 0);
        return CPropertyPage::OnSetActive();
    }
    LRESULT OnWizardNext() override {
        Record();
        return 0;
    }
    BOOL OnWizardFinish() override {
        Record();
        return TRUE;
    }
private:
    void Record() {
        char text[64] = "";
        ::GetWindowTextA(::GetParent(m_hWnd), text, sizeof text);
        seen->push_back(text);
    }
    const char* title_;
    bool last_;
};

}  // namespace

// The pages' own captions ("Page") must not replace what each step sets.
TEST_F(Dialog, AWizardKeepsTheTitleItsActivePageSets) {
    CPropertySheet sheet("Wizard");
    CTitlingPage first("Step one", false), second("Step two", true);
    std::vector<std::string> seen;
    first.seen = second.seen = &seen;
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetWizardMode();
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ((std::vector<std::string>{"Step one", "Step two"}), seen);
}

namespace {
class CCancellingFileDialog : public CFileDialog {
public:
    CCancellingFileDialog() : CFileDialog(TRUE, "tst", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                                          "Test Files (*.tst)|*.tst|All Files (*.*)|*.*||") {}
    int typeIndex = -1;
protected:
    BOOL OnInitDialog() override {
        // The dialog's own controls are the parent's; the file-type box is control 1136.
        typeIndex = (int)GetParent()->SendDlgItemMessage(1136, CB_GETCURSEL);
        GetParent()->PostMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }
};
}  // namespace

TEST_F(Dialog, FileDialogBindsToItsHook) {
    CCancellingFileDialog dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(0, dlg.typeIndex);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_STREQ("tst", dlg.m_ofn.lpstrDefExt);
    const char* filter = dlg.m_ofn.lpstrFilter;
    EXPECT_STREQ("Test Files (*.tst)", filter);
    filter += strlen(filter) + 1;
    EXPECT_STREQ("*.tst", filter);
}

TEST_F(Dialog, FileDialogNamesOfOneAndOfManyFiles) {
    CFileDialog one(TRUE);
    strcpy(one.m_ofn.lpstrFile, "C:\\dir\\name.ext");
    EXPECT_STREQ("C:\\dir\\name.ext", one.GetPathName());
    EXPECT_STREQ("name.ext", one.GetFileName());
    EXPECT_STREQ("ext", one.GetFileExt());
    EXPECT_STREQ("name", one.GetFileTitle());

    CFileDialog many(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    const char names[] = "C:\\dir\0a.tst\0b.tst\0";
    memcpy(many.m_ofn.lpstrFile, names, sizeof names);
    std::vector<std::string> got;
    for (POSITION pos = many.GetStartPosition(); pos;) got.push_back(many.GetNextPathName(pos).str());
    EXPECT_EQ((std::vector<std::string>{"C:\\dir\\a.tst", "C:\\dir\\b.tst"}), got);
}

namespace {

// An empty dialog template in memory at (x, y) with the given style.
std::vector<WORD> PlacedTemplate(DWORD style, short x, short y) {
    std::vector<WORD> t;
    auto dword = [&](DWORD v) { t.push_back(LOWORD(v)); t.push_back(HIWORD(v)); };
    dword(style);
    dword(0);
    t.push_back(0);                                  // no items
    t.insert(t.end(), {(WORD)x, (WORD)y, 120, 60});  // x, y, cx, cy
    t.insert(t.end(), {0, 0, 0});                    // no menu, the standard class, no title
    return t;
}

class CPlacingDialog : public CDialog {
public:
    CPoint moveTo = CPoint(-1, -1);   // where OnInitDialog puts the dialog, none when negative
protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (moveTo.x >= 0) SetWindowPos(nullptr, moveTo.x, moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
};

}  // namespace

TEST_F(Dialog, ADialogThatDoesNotPlaceItselfOpensCentredOnItsOwner) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               CRect(300, 200, 800, 600), nullptr, 0));
    CRect ownerRect;
    owner.GetWindowRect(&ownerRect);
    const struct {
        const char* name;
        DWORD style;
        short x, y;
        CPoint moveTo;
        bool centred;
    } cases[] = {
        {"no place of its own", WS_POPUP | WS_CAPTION, 0, 0, CPoint(-1, -1), true},
        {"a position in the template", WS_POPUP | WS_CAPTION, 10, 8, CPoint(-1, -1), false},
        {"moved by OnInitDialog", WS_POPUP | WS_CAPTION, 0, 0, CPoint(7, 9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WORD> tmpl = PlacedTemplate(c.style, c.x, c.y);
        CPlacingDialog dlg;
        dlg.moveTo = c.moveTo;
        ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), &owner));
        CRect r;
        dlg.GetWindowRect(&r);
        const bool centred = std::abs(r.CenterPoint().x - ownerRect.CenterPoint().x) <= 1 &&
                             std::abs(r.CenterPoint().y - ownerRect.CenterPoint().y) <= 1;
        EXPECT_EQ(c.centred, centred) << "dialog at " << r.left << "," << r.top << ", owner centre "
                                      << ownerRect.CenterPoint().x << "," << ownerRect.CenterPoint().y;
        if (c.moveTo.x >= 0) {
            EXPECT_EQ(c.moveTo, r.TopLeft());
        }
        dlg.DestroyWindow();
    }
    owner.DestroyWindow();
}
