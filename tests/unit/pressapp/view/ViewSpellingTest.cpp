// The spelling pass of the page view: the words it cuts out of the texts, the order it asks the
// server in, the corrections written back with undo, the cancel, a server that is missing and a
// server that fails half-way (the sequence is still closed and the server released).
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "DialogScript.h"
#include "DocumentFakes.h"
#include "ProgramMode.h"
#include "QpadSpellChecker.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "ViewFixture.h"
#include "resource.h"

namespace {

std::string Narrow(BSTR value)
{
    std::string out;
    for (UINT i = 0; value && i < ::SysStringLen(value); ++i)
        out += (char)value[i];
    return out;
}

// A server of the test's own: every word in `corrections` is refused, and its dialog answers
// with the correction, or with a cancel for the words in `cancels`. Each call is written to
// `calls`; the call named `failOn` ("Show:wrng") answers E_FAIL instead.
class FakeSpeller : public IQpadSpellChecker {
public:
    std::map<std::string, std::string> corrections;
    std::set<std::string> cancels;
    std::string failOn;
    std::vector<std::string> calls;
    // Run in each Show, while the word is selected.
    std::function<void()> onShow;
    // The references the program holds.
    LONG refs = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IQpadSpellChecker)
            return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        if (--refs == 0)
            calls.push_back("Released");
        return refs;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_StringData(BSTR* value) override
    {
        if (Call("get_StringData"))
            return E_FAIL;
        std::wstring wide(m_data.begin(), m_data.end());
        *value = ::SysAllocString(wide.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_StringData(BSTR value) override
    {
        m_data = Narrow(value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Show() override
    {
        if (Call("Show:" + m_data))
            return E_FAIL;
        if (onShow)
            onShow();
        if (cancels.count(m_data)) {
            m_success = VARIANT_FALSE;
        } else {
            m_success = VARIANT_TRUE;
            auto it = corrections.find(m_data);
            if (it != corrections.end())
                m_data = it->second;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Success(VARIANT_BOOL* value) override
    {
        *value = m_success;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowPreferences() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_UILanguageID(long value) override
    {
        return Call("UILanguageID:" + std::to_string(value)) ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsWordAcceptable() override
    {
        if (Call("Acceptable:" + m_data))
            return E_FAIL;
        m_success = corrections.count(m_data) || cancels.count(m_data) ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StartCheck() override { return Call("StartCheck:" + m_data) ? E_FAIL : S_OK; }
    HRESULT STDMETHODCALLTYPE EndCheck() override { return Call("EndCheck") ? E_FAIL : S_OK; }

private:
    // Records the call; true when it is the one to fail.
    bool Call(const std::string& name)
    {
        calls.push_back(name);
        return name == failOn;
    }
    std::string m_data;
    VARIANT_BOOL m_success = VARIANT_FALSE;
};

std::string ReadErrorLog() { return FileBytes(GetErrorLogPath().c_str()); }

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ViewSpellingTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Open(400, 300, 96, CSize(400, 300));
        ASSERT_FALSE(HasFatalFailure());
        TestView::s_mode = MODE_SELECT;
        m_view->OnInitialUpdate();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        TestView::s_createSpeller = [this](IQpadSpellChecker** out) {
            ++m_created;
            m_speller.AddRef();
            *out = &m_speller;
            return S_OK;
        };
    }
    // A text box on the page, drawn once (its first state is then its oldest undo step).
    CTranspText* Text(const char* text, int y)
    {
        CTranspBaseClass* object = m_view->CreateTextBox(text, CPoint(20, y), FALSE);
        m_view->Invalidate(FALSE);
        Settle();
        return object ? object->AsText() : nullptr;
    }
    // Runs the pass (as the command, or by a direct call on the calling thread); the texts of
    // the message boxes it showed, each answered with OK.
    std::vector<std::string> Run(bool direct = false)
    {
        std::vector<std::string> boxes;
        DialogScript script({[&](HWND box) {
                                 boxes.push_back(DialogScript::ItemText(box, 0xFFFF));
                                 DialogScript::Press(box, IDOK);
                             },
                             [&](HWND box) {
                                 boxes.push_back(DialogScript::ItemText(box, 0xFFFF));
                                 DialogScript::Press(box, IDOK);
                             }});
        if (direct)
            m_view->OnToolbarSpelling();
        else
            m_view->SendMessage(WM_COMMAND, ID_TOOLBAR_SPELLING, 0);
        script.Stop();
        return boxes;
    }
    std::string Message(UINT id)
    {
        char text[512] = "";
        ::LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
        return text;
    }
    std::string Selected()
    {
        CTranspBaseClass* active = m_view->GetActiveObject();
        return active && active->AsText() ? std::string(active->AsText()->GetSelectedText()) : "<none>";
    }

    FakeSpeller m_speller;
    int m_created = 0;
};

TEST(ViewSpellingWords, EnumWordsSeparatesAtCrLfAndSpaceOnly)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
        std::vector<int> starts;
    } cases[] = {
        {"one  two\r\nthree", {"one", "two", "three"}, {0, 5, 10}},
        // A separator at the end leaves an empty last word at the text's end.
        {"end ", {"end", ""}, {0, 4}},
        {"word, tab\tand.", {"word,", "tab\tand."}, {0, 6}},
        {"", {""}, {0}},
        {" \r\n", {""}, {3}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::vector<int> starts;
        int position = 0;
        while (position != -1 && words.size() < 10) {
            int start = -5;
            words.push_back(std::string(CLeafmarkView::EnumWords(c.text, position, start)));
            starts.push_back(start);
        }
        EXPECT_EQ(c.words, words) << c.text;
        EXPECT_EQ(c.starts, starts) << c.text;
    }
}

TEST_F(ViewSpellingTest, CorrectsEachTextInTabOrderWithUndo)
{
    CTranspText* first = Text("Ths is  wrng,\r\nok", 20);
    CTranspText* second = Text("fine teh", 120);
    ASSERT_TRUE(first && second);
    m_speller.corrections = {{"Ths", "This"}, {"wrng,", "wrong,"}, {"teh", "the"}};
    std::vector<std::string> selections;
    m_speller.onShow = [&] { selections.push_back(Selected()); };
    std::vector<std::string> boxes = Run();

    // After a correction at the text's end the scan stands on the end: an empty word is asked.
    std::vector<std::string> expected = {
        "UILanguageID:0", "StartCheck:QpadSpell1",
        "Acceptable:Ths", "Show:Ths", "get_StringData", "Acceptable:is", "Acceptable:wrng,", "Show:wrng,",
        "get_StringData", "Acceptable:ok",
        "Acceptable:fine", "Acceptable:teh", "Show:teh", "get_StringData", "Acceptable:",
        "EndCheck", "Released"};
    EXPECT_EQ(expected, m_speller.calls);
    // The word selected is the one shown, also after a correction of another length before it.
    EXPECT_EQ((std::vector<std::string>{"Ths", "wrng,", "teh"}), selections);
    EXPECT_EQ("This is  wrong,\r\nok", std::string(first->GetText()));
    EXPECT_EQ("fine the", std::string(second->GetText()));
    EXPECT_EQ((std::vector<std::string>{Message(IDP_SPELLING_COMPLETE)}), boxes);
    EXPECT_EQ(0, m_speller.refs) << "the pass holds no reference to the server";
    // The pass ends where it began; undo takes each correction back in turn.
    ASSERT_EQ(static_cast<CTranspBaseClass*>(first), m_view->GetActiveObject());
    EXPECT_EQ("", Selected());
    m_view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ("This is  wrng,\r\nok", std::string(first->GetText()));
    m_view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ("Ths is  wrng,\r\nok", std::string(first->GetText()));
}

TEST_F(ViewSpellingTest, OnlyTheFieldsAreCheckedWhenThePageHasAny)
{
    CTranspText* plain = Text("plian", 20);
    CTranspText* field = Text("feild", 120);
    ASSERT_TRUE(plain && field);
    field->SetField(TRUE);
    m_doc->GetFieldObjectsList(0)->AddTail(static_cast<CTranspBaseClass*>(field));
    m_speller.corrections = {{"plian", "plain"}, {"feild", "field"}};
    Run();
    EXPECT_EQ((std::vector<std::string>{"UILanguageID:0", "StartCheck:QpadSpell1", "Acceptable:feild", "Show:feild",
                                        "get_StringData", "Acceptable:", "EndCheck", "Released"}),
              m_speller.calls);
    EXPECT_EQ("plian", std::string(plain->GetText()));
    EXPECT_EQ("field", std::string(field->GetText()));
}

TEST_F(ViewSpellingTest, CancelEndsThePassAtOnceWithoutTheEndMessage)
{
    CTranspText* first = Text("one wrng two", 20);
    CTranspText* second = Text("teh", 120);
    ASSERT_TRUE(first && second);
    m_speller.corrections = {{"teh", "the"}};
    m_speller.cancels = {"wrng"};
    std::vector<std::string> boxes = Run();
    EXPECT_EQ((std::vector<std::string>{"UILanguageID:0", "StartCheck:QpadSpell1", "Acceptable:one",
                                        "Acceptable:wrng", "Show:wrng", "EndCheck", "Released"}),
              m_speller.calls);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ("one wrng two", std::string(first->GetText()));
    EXPECT_EQ("teh", std::string(second->GetText()));
    EXPECT_EQ(static_cast<CTranspBaseClass*>(first), m_view->GetActiveObject());
    EXPECT_EQ("", Selected()) << "the word is no longer selected";
}

TEST_F(ViewSpellingTest, ServerFailingHalfWayIsClosedAndReleased)
{
    struct Case {
        const char* failOn;
        const char* firstText;   // after the pass
        int endChecks;           // no sequence is asked for before the language is set
    } cases[] = {
        {"UILanguageID:0", "Ths wrng", 0},
        {"StartCheck:QpadSpell1", "Ths wrng", 1},
        {"Acceptable:wrng", "This wrng", 1},
        {"Show:wrng", "This wrng", 1},
        {"get_StringData", "Ths wrng", 1},
        // A failing close is logged like the rest; the server is released all the same.
        {"EndCheck", "This wrong", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failOn);
        m_view->DeactivateActiveObject();
        while (!m_doc->GetObjectsList(0)->IsEmpty())
            m_view->DeleteObject(m_doc->GetObjectsList(0)->GetHeadPosition());
        CTranspText* first = Text("Ths wrng", 20);
        ASSERT_TRUE(first);
        m_speller.calls.clear();
        m_speller.corrections = {{"Ths", "This"}, {"wrng", "wrong"}};
        m_speller.failOn = c.failOn;
        size_t logged = Count(ReadErrorLog(), "CLeafmarkView::OnToolbarSpelling");
        std::vector<std::string> boxes = Run();
        EXPECT_TRUE(boxes.empty()) << "no end message after a failure";
        EXPECT_EQ(c.firstText, std::string(first->GetText())) << "corrections made so far stay";
        ASSERT_FALSE(m_speller.calls.empty());
        EXPECT_EQ("Released", m_speller.calls.back());
        EXPECT_EQ(0, m_speller.refs);
        // Closed once, whether the sequence opened or not.
        EXPECT_EQ(c.endChecks, std::count(m_speller.calls.begin(), m_speller.calls.end(), "EndCheck"));
        EXPECT_EQ(logged + 1, Count(ReadErrorLog(), "CLeafmarkView::OnToolbarSpelling")) << "the failure is logged";
    }
}

TEST_F(ViewSpellingTest, MissingServerOrComIsReportedAndNothingChanges)
{
    CTranspText* text = Text("Ths", 20);
    ASSERT_TRUE(text);
    m_speller.corrections = {{"Ths", "This"}};
    TestView::s_createSpeller = [this](IQpadSpellChecker** out) {
        ++m_created;
        *out = nullptr;
        return REGDB_E_CLASSNOTREG;
    };
    EXPECT_EQ((std::vector<std::string>{Message(IDP_SPELLER_NOT_REGISTERED)}), Run());
    EXPECT_EQ(1, m_created);
    // A thread of the other COM model cannot take the apartment the server needs.
    std::vector<std::string> boxes;
    std::thread other([&] {
        ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        boxes = Run(true);
        ::CoUninitialize();
    });
    other.join();
    EXPECT_EQ((std::vector<std::string>{"CoInitialize Failed: "}), boxes);
    EXPECT_EQ(1, m_created) << "no server is made without COM";
    EXPECT_EQ("Ths", std::string(text->GetText()));
    EXPECT_TRUE(m_speller.calls.empty());
}

TEST_F(ViewSpellingTest, PageWithoutTextsEndsAtOnce)
{
    EXPECT_EQ((std::vector<std::string>{Message(IDP_SPELLING_COMPLETE)}), Run());
    EXPECT_EQ((std::vector<std::string>{"UILanguageID:0", "StartCheck:QpadSpell1", "EndCheck", "Released"}),
              m_speller.calls);
}

} // namespace
