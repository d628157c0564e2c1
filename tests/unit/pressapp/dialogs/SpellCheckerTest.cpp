// The office spelling engine over the stand-in speller library (tests/standinspeller), found as
// an installed speller is, through the proofing tools' keys under HKEY_LOCAL_MACHINE; and its
// spelling and language dialogs driven from a second thread.
#include <gtest/gtest.h>
#include <richedit.h>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>
#include "DialogScript.h"
#include "DialogSteps.h"
#include "DocumentFakes.h"
#include "MyProcs.h"
#include "SelectLanguageDialog.h"
#include "SpellChecker.h"
#include "SpellingDialog.h"
#include "resource.h"

namespace {

const char kSpellingKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\Proofing Tools\\Spelling";
const char kCustomKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\Proofing Tools\\Custom Dictionaries";

// The stand-in beside the test program.
std::string BinPath(const char* name)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1) + name;
}

void SetValue(const std::string& key, const char* name, const std::string& value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                               &handle, nullptr));
    ::RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    ::RegCloseKey(handle);
}

// The stand-in's call log, read through a reference of the test's own (so that it outlives the
// engine's FreeLibrary).
class StandIn {
public:
    explicit StandIn(const char* name = "standin_speller.dll") : m_module(::LoadLibraryA(BinPath(name).c_str())) {}
    ~StandIn()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    bool Loaded() const { return m_module != nullptr; }
    std::string Calls() const
    {
        auto calls = (const char* (*)())(void*)::GetProcAddress(m_module, "StandInCalls");
        return calls ? calls() : "";
    }
    void FailOn(const char* name) const
    {
        auto fail = (void (*)(const char*))(void*)::GetProcAddress(m_module, "StandInFailOn");
        if (fail)
            fail(name);
    }

private:
    HMODULE m_module;
};

class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kSpellingKey);
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCustomKey);
        m_dictionary = m_folder.Path("main.lex");
        std::ofstream(m_dictionary) << "This\nis\nprint\nprinted\nprinter\nprints\nword\n";
        Install(1033, "standin_speller.dll");
    }
    void TearDown() override
    {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kSpellingKey);
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCustomKey);
    }
    void Install(int lcid, const char* engine)
    {
        std::string key = std::string(kSpellingKey) + "\\" + std::to_string(lcid) + "\\Normal";
        SetValue(key, "Engine", BinPath(engine));
        SetValue(key, "Dictionary", m_dictionary);
    }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    TempFolder m_folder;
    std::string m_dictionary;
};

TEST(SpellLanguages, TableAnswersByLcid)
{
    struct Case {
        int lcid;
        int pos;
        const char* sign;
        const char* name;
    } cases[] = {
        {1033, 0, "AM", "English (USA)"},   {3081, 1, "EA", "English (Australia)"},
        {1035, 6, "FI", "Finish"},          {2068, 12, "NN", "Norwegian (Nynorsk)"},
        {1045, 21, "PL", "Polish"},         {0, 22, "??", "Unknown"},
        {4242, 22, "??", "Unknown"},        {-1, 22, "??", "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pos, CSpellChecker::SelectLidPos(c.lcid)) << c.lcid;
        EXPECT_STREQ(c.sign, CSpellChecker::GetSpellLanguageSign(c.lcid)) << c.lcid;
        EXPECT_STREQ(c.name, CSpellChecker::GetSpellLanguageName(c.lcid)) << c.lcid;
    }
}

TEST_F(SpellCheckerTest, ChecksAndSuggestsThroughTheEngineAndClosesIt)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Loaded());
    standIn.FailOn("");
    CSpellChecker speller;
    EXPECT_EQ(CSpellChecker::WordCheck::NotChecked, speller.CheckWord("printer")) << "not open yet";
    EXPECT_EQ(CSpellChecker::STATUS_NOT_CHECKED, speller.Check("printer"));
    ASSERT_TRUE(speller.Open(1033));
    std::string userDic = m_folder.Path("custom.dic");
    EXPECT_STREQ(userDic.c_str(), speller.GetUserDicPath());
    std::string calls = standIn.Calls();
    EXPECT_TRUE(Contains(calls, "SpellInit special=none\nSpellOptions 42 17517\nSpellOpenMdr 42 " + m_dictionary +
                                    " exc=(null) create=1 lid=1033\nSpellOpenUdr " + userDic + " create=1 type=30\n"))
        << calls;
    EXPECT_TRUE(std::ifstream(userDic).good()) << "the user dictionary is created";

    EXPECT_EQ(CSpellChecker::WordCheck::Correct, speller.CheckWord("printer"));
    EXPECT_EQ(CSpellChecker::WordCheck::Misspelt, speller.CheckWord("printr"));
    EXPECT_EQ(spellRetUnknownInputWord, speller.Check("printe"));
    EXPECT_TRUE(Contains(standIn.Calls(), "SpellCheck 1 printe udrs=1")) << "checked with the user dictionary";
    // Two rounds of suggestions, each word once.
    CStringList list;
    list.AddTail("stale");
    ASSERT_TRUE(speller.GetSuggestList("printe", list));
    std::vector<std::string> got;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        got.push_back(std::string(list.GetNext(pos)));
    EXPECT_EQ((std::vector<std::string>{"print", "printed", "printer", "prints"}), got);
    EXPECT_EQ(spellRetNoErrors, speller.Suggest("printe"));
    EXPECT_EQ(2, speller.GetSuggestedCount());
    EXPECT_STREQ("printed", speller.GetSuggestedWord(1));
    EXPECT_STREQ("", speller.GetSuggestedWord(2));
    EXPECT_EQ(spellRetNoMoreSuggestions, speller.SuggestMore());
    EXPECT_STREQ("printer", speller.GetSuggestedWord(0));

    standIn.FailOn("");
    speller.Close();
    EXPECT_EQ("SpellCloseUdr 7 force=1\nSpellCloseMdr 5\nSpellTerminate 42 force=1\n", standIn.Calls());
    EXPECT_FALSE(speller.IsOpen());
    EXPECT_EQ(CSpellChecker::WordCheck::NotChecked, speller.CheckWord("printer")) << "closed";
}

TEST_F(SpellCheckerTest, UserDictionaryNamedInTheRegistryIsTaken)
{
    std::string userDic = m_folder.Path("mine.dic");
    std::ofstream(userDic) << "Pressline\n";
    SetValue(kCustomKey, "1", userDic);
    CSpellChecker speller;
    ASSERT_TRUE(speller.Open(1033));
    EXPECT_STREQ(userDic.c_str(), speller.GetUserDicPath());
    EXPECT_EQ(CSpellChecker::WordCheck::Correct, speller.CheckWord("Pressline"));
}

TEST_F(SpellCheckerTest, SuggestionsEndWhenTheEngineRepeatsItself)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Loaded());
    CSpellChecker speller;
    ASSERT_TRUE(speller.Open(1033));
    standIn.FailOn("RepeatSuggestions");
    CStringList list;
    ASSERT_TRUE(speller.GetSuggestList("printe", list));
    EXPECT_EQ(5, list.GetCount()) << "four words and the repeated one, once";
}

TEST_F(SpellCheckerTest, OpenFailsWithoutAWorkingSpellerAndLeavesNothingLoaded)
{
    Install(1036, "standin_speller_partial.dll");
    Install(1031, "no_such_speller.dll");
    struct Case {
        const char* name;
        int lcid;
        const char* failOn;
        const char* endsWith;   // the stand-in's last calls
    } cases[] = {
        {"no speller for the language", 1049, "", ""},
        {"library missing", 1031, "", ""},
        {"an entry point missing", 1036, "", ""},
        {"engine refuses to start", 1033, "SpellInit", "SpellInit special=none\n"},
        // Once started, the engine's session is ended before the library goes.
        {"options refused", 1033, "SpellOptions", "SpellOptions 42 17517\nSpellTerminate 42 force=1\n"},
        {"dictionary refused", 1033, "SpellOpenMdr", "create=1 lid=1033\nSpellTerminate 42 force=1\n"},
    };
    for (const Case& c : cases) {
        StandIn standIn;
        ASSERT_TRUE(standIn.Loaded());
        standIn.FailOn(c.failOn);
        CSpellChecker speller;
        EXPECT_FALSE(speller.Open(c.lcid)) << c.name;
        EXPECT_FALSE(speller.IsOpen()) << c.name;
        EXPECT_EQ(CSpellChecker::WordCheck::NotChecked, speller.CheckWord("printer")) << c.name;
        std::string calls = standIn.Calls();
        std::string tail = c.endsWith;
        EXPECT_TRUE(calls.size() >= tail.size() && calls.compare(calls.size() - tail.size(), tail.size(), tail) == 0)
            << c.name << ": " << calls;
        EXPECT_EQ(nullptr, ::GetModuleHandleA("standin_speller_partial.dll")) << c.name;
    }
}

TEST_F(SpellCheckerTest, InstalledLocalesAreEnumerated)
{
    Install(1036, "standin_speller.dll");
    SetValue(std::string(kSpellingKey) + "\\Legacy\\Normal", "Engine", "x");
    std::vector<int> found;
    for (int i = 0; i < 10; ++i) {
        int lcid = CSpellChecker::EnumSpellLocales(i);
        found.push_back(lcid);
        if (lcid == -1)
            break;
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ((std::vector<int>{-2, -1, 1033, 1036}), found);
    EXPECT_TRUE(CSpellChecker::IsSpellingAvailable());
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kSpellingKey);
    EXPECT_EQ(-1, CSpellChecker::EnumSpellLocales(0));
    EXPECT_FALSE(CSpellChecker::IsSpellingAvailable());
}

class SpellDialogsTest : public SpellCheckerTest {
protected:
    void SetUp() override
    {
        SpellCheckerTest::SetUp();
        ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
        ASSERT_TRUE(::LoadLibraryA("riched20.dll"));
    }
    ResourceLibrary m_resources;
};

TEST_F(SpellDialogsTest, LanguageDialogListsInstalledSpellersAndTakesTheChoice)
{
    Install(1036, "standin_speller.dll");
    SetValue(std::string(kSpellingKey) + "\\Legacy\\Normal", "Engine", "x");
    struct Case {
        int current;
        const char* shown;    // selected when the dialog opens
        const char* chosen;   // selected before OK
        int result;
    } cases[] = {
        {1036, "French", "English (USA)", 1033},
        {-1, "English (USA)", nullptr, 1033},
        {2057, "English (USA)", "French", 1036},
    };
    for (const Case& c : cases) {
        CSelectLanguageDialog dialog;
        dialog.SetCurLID(c.current);
        std::vector<std::string> items;
        std::string shown;
        DialogScript script({[&](HWND dlg) {
            HWND list = ::GetDlgItem(dlg, IDC_SPELL_LANGUAGES);
            char text[64];
            for (int i = 0; i < (int)::SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
                ::SendMessageA(list, LB_GETTEXT, i, (LPARAM)text);
                items.push_back(text);
            }
            int sel = (int)::SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (sel >= 0) {
                ::SendMessageA(list, LB_GETTEXT, sel, (LPARAM)text);
                shown = text;
            }
            if (c.chosen)
                ::SendMessageA(list, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)c.chosen);
            DialogScript::Press(dlg, IDOK);
        }});
        EXPECT_EQ(IDOK, dialog.DoModal());
        script.Stop();
        std::sort(items.begin(), items.end());
        EXPECT_EQ((std::vector<std::string>{"English (USA)", "French"}), items) << c.current;
        EXPECT_EQ(c.shown, shown) << c.current;
        EXPECT_EQ(c.result, dialog.GetCurLID()) << c.current;
    }
}

TEST_F(SpellDialogsTest, SpellingDialogShowsTheWordAndTakesTheReplacement)
{
    struct Case {
        const char* name;
        std::vector<const char*> suggestions;
        const char* pick;      // selected in the list, or typed when there are no suggestions
        int button;
        int result;
        const char* replacement;
    } cases[] = {
        {"first suggestion", {"printer", "printed"}, nullptr, IDC_SPELL_CHANGE, IDC_SPELL_CHANGE, "printer"},
        {"picked suggestion", {"printer", "printed"}, "printed", IDC_SPELL_CHANGE, IDC_SPELL_CHANGE, "printed"},
        {"typed without suggestions", {}, "print", IDC_SPELL_CHANGE, IDC_SPELL_CHANGE, "print"},
        {"ignored", {"printer"}, nullptr, IDIGNORE, IDIGNORE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpellingDialog dialog;
        for (const char* s : c.suggestions)
            dialog.GetSuggestions().AddTail(s);
        dialog.SetText("The printr works.", 4, 10, "Arial", 1033);
        std::string title, firstItem, replacement, word;
        bool listEnabled = false, changeEnabledBefore = false, changeEnabledAfter = false;
        CHARFORMAT2A format = {};
        DialogScript script({[&](HWND dlg) {
            title = DialogScript::Text(dlg);
            HWND list = ::GetDlgItem(dlg, IDC_SPELL_SUGGESTIONS);
            char text[64] = "";
            ::SendMessageA(list, LB_GETTEXT, 0, (LPARAM)text);
            firstItem = text;
            listEnabled = ::IsWindowEnabled(list) != FALSE;
            changeEnabledBefore = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_SPELL_CHANGE)) != FALSE;
            replacement = DialogScript::ItemText(dlg, IDC_SPELL_REPLACEMENT);
            HWND rich = ::GetDlgItem(dlg, IDC_SPELL_CONTEXT);
            CHARRANGE range = {4, 10};
            ::SendMessageA(rich, EM_EXSETSEL, 0, (LPARAM)&range);
            char selected[64] = "";
            ::SendMessageA(rich, EM_GETSELTEXT, 0, (LPARAM)selected);
            word = selected;
            format.cbSize = sizeof format;
            ::SendMessageA(rich, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
            if (c.pick && !c.suggestions.empty()) {
                ::SendMessageA(list, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)c.pick);
                ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SPELL_SUGGESTIONS, LBN_SELCHANGE), (LPARAM)list);
            } else if (c.pick) {
                ::SendMessageA(::GetDlgItem(dlg, IDC_SPELL_REPLACEMENT), WM_SETTEXT, 0, (LPARAM)c.pick);
            }
            changeEnabledAfter = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_SPELL_CHANGE)) != FALSE;
            DialogScript::Press(dlg, c.button);
        }});
        EXPECT_EQ(c.result, dialog.DoModal());
        script.Stop();
        EXPECT_EQ("Spelling: English (USA)", title);
        EXPECT_EQ("printr", word);
        EXPECT_TRUE((format.dwEffects & CFE_BOLD) && (format.dwMask & CFM_BOLD)) << "the word is bold";
        EXPECT_EQ(0x0000FFu, format.crTextColor) << "and red";
        EXPECT_STREQ("Arial", format.szFaceName);
        if (c.suggestions.empty()) {
            EXPECT_EQ(std::string(LoadText(IDS_SPELL_NO_SUGGESTIONS)), firstItem);
            EXPECT_FALSE(listEnabled);
            EXPECT_FALSE(changeEnabledBefore);
            EXPECT_TRUE(changeEnabledAfter) << "a typed replacement enables the change";
        } else {
            EXPECT_EQ(c.suggestions[0], firstItem);
            EXPECT_EQ(c.suggestions[0], replacement) << "the first suggestion is the replacement";
            EXPECT_TRUE(listEnabled);
        }
        EXPECT_STREQ(c.replacement, dialog.GetReplacement());
    }
}

} // namespace
