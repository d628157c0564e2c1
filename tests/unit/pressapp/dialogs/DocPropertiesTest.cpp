// The document properties pages: the scrambled password field, the checks before the pages are
// stored, and what Apply writes into the document's block.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "DocGenPropPage.h"
#include "DocSecurPropPage.h"
#include "DocumentFakes.h"
#include "Leafmark.h"
#include "resource.h"

namespace {

const CString kKey = "K3y-of-20-characters";

std::vector<BYTE> Field(BYTE fill = 0xEE)
{
    return std::vector<BYTE>(32, fill);
}

TEST(PasswordField, TwentyCharactersFillBytesZeroToTwentyOne)
{
    std::vector<BYTE> f = Field();
    ASSERT_TRUE(CDocSecurPropPage::WriteEncodingBuffer(kKey, f.data(), 32, "ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(20, f[0]);
    EXPECT_EQ(20, f[21]);
    EXPECT_EQ('A' ^ 'K', f[1]);
    EXPECT_EQ('T' ^ 's', f[20]);
    for (int i = 22; i < 32; ++i)
        EXPECT_EQ(0, f[i]) << "byte " << i;
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", CDocSecurPropPage::GetDecodeString(kKey, f.data(), 32));
}

TEST(PasswordField, AShorterPasswordLeavesNothingOfTheLongerOne)
{
    std::vector<BYTE> f = Field();
    ASSERT_TRUE(CDocSecurPropPage::WriteEncodingBuffer(kKey, f.data(), 32, "a-long-password-here"));
    ASSERT_TRUE(CDocSecurPropPage::WriteEncodingBuffer(kKey, f.data(), 32, "short"));
    EXPECT_EQ(std::vector<BYTE>(f.begin() + 7, f.end()), std::vector<BYTE>(25, 0));
    EXPECT_STREQ("short", CDocSecurPropPage::GetDecodeString(kKey, f.data(), 32));
}

TEST(PasswordField, ATextThatDoesNotFitLeavesTheFieldAlone)
{
    std::vector<BYTE> f = Field();
    EXPECT_FALSE(CDocSecurPropPage::WriteEncodingBuffer(kKey, f.data(), 10, "123456789"));
    EXPECT_EQ(Field(), f);
    EXPECT_TRUE(CDocSecurPropPage::WriteEncodingBuffer(kKey, f.data(), 10, "12345678"));
}

TEST(PasswordField, WithoutAKeyNothingOfThePasswordIsStored)
{
    std::vector<BYTE> f = Field();
    EXPECT_FALSE(CDocSecurPropPage::WriteEncodingBuffer("", f.data(), 32, "plain"));
    EXPECT_EQ(Field(0), f);
    EXPECT_TRUE(CDocSecurPropPage::WriteEncodingBuffer("", f.data(), 32, "")) << "an empty password needs no key";
}

// Damaged fields: (bytes at the start) -> decodes to nothing.
TEST(PasswordField, DamagedFieldsReadAsEmpty)
{
    const struct {
        const char* name;
        std::vector<BYTE> head;
    } cases[] = {
        {"length 0", {0, 0}},
        {"negative length", {0x85, 'a', 'b'}},
        {"length above 30", {31}},
        {"trailing length differs", {3, 'a', 'b', 'c', 4}},
        {"written with another key", {1, 0 ^ 'K', 1}},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> f = Field(0);
        std::copy(c.head.begin(), c.head.end(), f.begin());
        EXPECT_STREQ("", CDocSecurPropPage::GetDecodeString(kKey, f.data(), 32)) << c.name;
    }
}

// A security page whose questions the test answers.
class ScriptedSecurPage : public CDocSecurPropPage {
public:
    using CDocSecurPropPage::OnApply;
    std::vector<UINT> shown;
    int answer = IDYES;

protected:
    int AskUser(UINT nMessage, UINT, UINT) override
    {
        shown.push_back(nMessage);
        return answer;
    }
};

// (security, passwords, confirmations, answer) -> result, messages shown, first password still on.
TEST(DocSecurPropPage, DataIsCorrect)
{
    const struct {
        const char* name;
        BOOL security, on1, on2;
        const char *p1, *c1, *p2, *c2;
        int answer;
        BOOL result;
        std::vector<UINT> shown;
        BOOL on1After;
    } cases[] = {
        {"security off checks nothing", FALSE, TRUE, TRUE, "", "x", "a", "b", IDNO, TRUE, {}, TRUE},
        {"matching passwords", TRUE, TRUE, TRUE, "open", "open", "own", "own", IDNO, TRUE, {}, TRUE},
        {"empty first, Yes", TRUE, TRUE, FALSE, "", "", "", "", IDYES, TRUE, {IDP_OPEN_PASSWORD_EMPTY}, FALSE},
        {"empty first, No", TRUE, TRUE, FALSE, "", "", "", "", IDNO, FALSE, {IDP_OPEN_PASSWORD_EMPTY}, TRUE},
        {"case differs", TRUE, TRUE, FALSE, "Open", "open", "", "", IDYES, FALSE, {IDP_OPEN_PASSWORD_MISMATCH}, TRUE},
        {"second differs", TRUE, FALSE, TRUE, "", "", "own", "OWN", IDYES, FALSE, {IDP_PERMS_PASSWORD_MISMATCH},
         FALSE},
        {"empty second, Yes", TRUE, FALSE, TRUE, "", "", "", "", IDYES, TRUE, {IDP_PERMS_PASSWORD_EMPTY}, FALSE},
        // Twenty double-byte characters are forty bytes: more than a field holds.
        {"too long for the field", TRUE, TRUE, FALSE, "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0"
                                                      "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0",
         "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82"
         "\xa0\x82\xa0\x82\xa0",
         "", "", IDYES, FALSE, {IDP_PASSWORD_TOO_LONG}, TRUE},
    };
    for (const auto& c : cases) {
        ScriptedSecurPage page;
        page.m_bSecurity = c.security;
        page.m_bPassword1 = c.on1;
        page.m_bPassword2 = c.on2;
        page.m_strPassword1 = c.p1;
        page.m_strPassword1Confirm = c.c1;
        page.m_strPassword2 = c.p2;
        page.m_strPassword2Confirm = c.c2;
        page.answer = c.answer;
        EXPECT_EQ(c.result, page.DataIsCorrect()) << c.name;
        EXPECT_EQ(c.shown, page.shown) << c.name;
        EXPECT_EQ(c.on1After, page.m_bPassword1) << c.name;
    }
}

// Where the installation's key cannot be kept (the registry refuses it), the page stores no
// password: it says so and refuses, protection on or off.
TEST(DocSecurPropPage, PasswordsAreRefusedWhenTheKeyCannotBeKept)
{
    CLeafmarkApp* app = GetLeafmarkApp();
    ASSERT_NE(nullptr, app);
    // A key name longer than the registry allows: nothing can be read or written under it.
    const std::string unwritable(300, 'k');
    struct Restore {
        CLeafmarkApp* app;
        const char* key;
        ~Restore() { app->m_pszRegistryKey = key; }
    } restore{app, app->m_pszRegistryKey};
    app->m_pszRegistryKey = unwritable.c_str();
    ASSERT_TRUE(CDocSecurPropPage::GetPasswordKey().IsEmpty());
    for (BOOL security : {TRUE, FALSE}) {
        ScriptedSecurPage page;
        page.m_bSecurity = security;
        page.m_bPassword1 = TRUE;
        page.m_strPassword1 = page.m_strPassword1Confirm = "secret";
        EXPECT_FALSE(page.DataIsCorrect()) << security;
        EXPECT_EQ(std::vector<UINT>({IDP_PASSWORD_KEY_UNAVAILABLE}), page.shown) << security;
    }
    ScriptedSecurPage none;
    none.m_bSecurity = TRUE;
    none.m_bPermissions[1] = TRUE;
    EXPECT_TRUE(none.DataIsCorrect()) << "without passwords no key is needed";
}

TEST(DocSecurPropPage, ApplyWritesTheBlockAndMarksTheDocument)
{
    std::unique_ptr<CLeafmarkDoc> doc = NewDocument();
    doc->m_bAutoDelete = FALSE;
    DOCOPTIONS& block = doc->GetDocOptions();
    ScriptedSecurPage page;
    page.SetOptions(block);
    page.SetApplyTarget(&block, doc.get());
    page.m_bSecurity = TRUE;
    page.m_bPassword1 = TRUE;
    page.m_strPassword1 = page.m_strPassword1Confirm = "secret";
    page.m_bPermissions[2] = TRUE;
    page.m_nPDFOption = 2;
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(1, block.bSecurity);
    EXPECT_EQ(1, block.bPassword1);
    EXPECT_EQ(1, block.Permissions[2]);
    EXPECT_EQ(2, block.nPDFOption);
    EXPECT_STREQ("secret", CDocSecurPropPage::GetDecodeString(CDocSecurPropPage::GetPasswordKey(), block.Password1,
                                                              sizeof block.Password1));
    EXPECT_TRUE(doc->IsModified());

    // Refused data writes nothing.
    ScriptedSecurPage refused;
    refused.SetOptions(block);
    refused.SetApplyTarget(&block, doc.get());
    refused.m_strPassword1Confirm = "other";
    refused.m_bPermissions[2] = FALSE;
    EXPECT_FALSE(refused.OnApply());
    EXPECT_EQ(1, block.Permissions[2]);
}

TEST(DocSecurPropPage, AnOlderBlockKeepsTheFirstEncryptionChoice)
{
    DOCOPTIONS block = {};
    block.nPDFOption = 2;
    block.nVersion = 0x01000001;
    CDocSecurPropPage page;
    page.SetOptions(block);
    EXPECT_EQ(0, page.m_nPDFOption);
    block.nVersion = 0x01000002;
    page.SetOptions(block);
    EXPECT_EQ(2, page.m_nPDFOption);
}

// A text of 255 characters in the last information field: 254 are kept with the end mark, and
// the first password's length byte after the field stays as it was.
TEST(DocGenPropPage, AFullTextStaysInsideItsField)
{
    DOCOPTIONS block = {};
    block.Password1[0] = 6;
    CDocGenPropPage page;
    page.SetOptions(block);
    page.m_strInfo[3] = CString(std::string(255, 'k').c_str());
    page.GetOptions(block);
    EXPECT_EQ(254u, strnlen(block.szDocInfo[3], sizeof block.szDocInfo[3]));
    EXPECT_EQ(6, block.Password1[0]);
}

}  // namespace
