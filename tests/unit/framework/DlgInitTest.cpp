// Combo and list box entries sent from a DLGINIT block: well-formed records, and blocks that end
// inside a record or hold texts without their terminating NUL.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fw.h"
#include "fwdlginit.h"

namespace {

// These ids are given to the two child windows when they are created and are also written into the
// records, so a record reaches a control through the same number.
const WORD kCombo = 40, kList = 41;

// One record: control id, message, byte length, then the bytes.
void Record(std::vector<BYTE>& block, WORD id, WORD message, const std::string& bytes) {
    // The fields are appended without padding, so a record takes 8 bytes plus its text: "Inches"
    // with its NUL makes 15.
    auto put = [&](const void* p, size_t n) { block.insert(block.end(), (const BYTE*)p, (const BYTE*)p + n); };
    DWORD length = (DWORD)bytes.size();
    put(&id, 2);
    put(&message, 2);
    put(&length, 4);
    put(bytes.data(), bytes.size());
}

// A zero word stands where the next record's control id would be and marks the end of the block.
void End(std::vector<BYTE>& block) { block.push_back(0); block.push_back(0); }

}  // namespace

TEST(DlgInit, SendsEachWellFormedEntryToItsControl) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    HWND combo = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent.m_hWnd,
                                   (HMENU)(UINT_PTR)kCombo, nullptr, nullptr);
    HWND list = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 100, 100, parent.m_hWnd,
                                  (HMENU)(UINT_PTR)kList, nullptr, nullptr);
    ASSERT_TRUE(combo && list);

    struct Case {
        const char* name;
        std::vector<BYTE> block;
        BOOL result;
        int comboEntries, listEntries;
        const char* firstCombo;
    };
    std::vector<Case> cases;
    {
        Case c{"two combo entries and a list entry", {}, TRUE, 2, 1, "Inches"};
        // The explicit length keeps the NUL inside the string; built from the literal alone, the
        // string would stop before it and hold 6 bytes.
        Record(c.block, kCombo, CB_ADDSTRING, std::string("Inches\0", 7));
        Record(c.block, kCombo, CB_ADDSTRING, std::string("Points\0", 7));
        Record(c.block, kList, LB_ADDSTRING, std::string("One\0", 4));
        End(c.block);
        cases.push_back(c);
    }
    {
        Case c{"a text without its NUL and another message are skipped", {}, TRUE, 1, 0, "ok"};
        // The literal alone gives four bytes and no NUL. The length field is still right, so the
        // records after this one can be found.
        Record(c.block, kCombo, CB_ADDSTRING, "open");
        Record(c.block, kCombo, CB_SETCURSEL, std::string("x\0", 2));
        Record(c.block, kCombo, CB_ADDSTRING, std::string("ok\0", 3));
        End(c.block);
        cases.push_back(c);
    }
    {
        Case c{"a length past the end stops after the records before it", {}, FALSE, 1, 0, "ok"};
        Record(c.block, kCombo, CB_ADDSTRING, std::string("ok\0", 3));
        Record(c.block, kCombo, CB_ADDSTRING, std::string("long\0", 5));
        // The last record still claims 5 bytes, but only 3 are left, and no end mark follows.
        c.block.resize(c.block.size() - 2);
        cases.push_back(c);
    }
    // The two bytes read as control id 1, with no message or length behind them.
    cases.push_back({"no end mark", {1, 0}, FALSE, 0, 0, ""});
    cases.push_back({"a bare end mark", {0, 0}, TRUE, 0, 0, ""});

    for (const Case& c : cases) {
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(c.result, ExecuteDlgInit(&parent, c.block.data(), c.block.size())) << c.name;
        EXPECT_EQ(c.comboEntries, (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0)) << c.name;
        EXPECT_EQ(c.listEntries, (int)::SendMessageA(list, LB_GETCOUNT, 0, 0)) << c.name;
        // With an empty combo box CB_GETLBTEXT fails and leaves the buffer alone, so the zeros
        // make it compare equal to "".
        char text[16] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, 0, (LPARAM)text);
        EXPECT_STREQ(c.firstCombo, text) << c.name;
    }
    parent.DestroyWindow();
}
