// CLeafmarkView: the spelling pass over the texts of the active page, word by word, through the
// spell-check server. The server keeps one check sequence open for the whole pass, so that its
// spelling dialog stays where the user put it from one word to the next.
//
// Whatever ends the pass (the last object, a cancel, a failing server call), the sequence is
// closed, the server released and COM uninitialised: the scope objects below do it in that
// order on every way out.
#include "LeafmarkView.h"
#include <vector>
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "QpadSpellChecker.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "fwhandles.h"
#include "resource.h"

namespace {

// A BSTR freed with the object.
class ScopedBstr {
public:
    ScopedBstr() = default;
    explicit ScopedBstr(BSTR value) : m_value(value) {}
    ~ScopedBstr() { ::SysFreeString(m_value); }
    ScopedBstr(const ScopedBstr&) = delete;
    ScopedBstr& operator=(const ScopedBstr&) = delete;
    BSTR Get() const { return m_value; }
    BSTR* Receive()
    {
        ::SysFreeString(m_value);
        m_value = nullptr;
        return &m_value;
    }

private:
    BSTR m_value = nullptr;
};

// A text of the ANSI code page as a new BSTR; throws when it cannot be made.
BSTR AnsiToBstr(const char* text)
{
    int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        AfxThrowUserException();
    std::vector<wchar_t> wide((size_t)length);
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    BSTR value = ::SysAllocString(wide.data());
    if (!value)
        AfxThrowUserException();
    return value;
}

// A BSTR (null is the empty string) in the ANSI code page.
CString BstrToAnsi(BSTR value)
{
    int wideLength = value ? (int)::SysStringLen(value) : 0;
    if (wideLength <= 0)
        return CString();
    int length = ::WideCharToMultiByte(CP_ACP, 0, value, wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return CString();
    std::vector<char> bytes((size_t)length);
    ::WideCharToMultiByte(CP_ACP, 0, value, wideLength, bytes.data(), length, nullptr, nullptr);
    return CString(bytes.data(), length);
}

// A failing server call ends the pass through the command's guard.
void Check(HRESULT hr)
{
    if (FAILED(hr))
        AfxThrowUserException();
}

void PutString(IQpadSpellChecker* speller, const char* text)
{
    ScopedBstr value(AnsiToBstr(text));
    Check(speller->put_StringData(value.Get()));
}

CString GetString(IQpadSpellChecker* speller)
{
    ScopedBstr value;
    Check(speller->get_StringData(value.Receive()));
    return BstrToAnsi(value.Get());
}

bool GetSuccess(IQpadSpellChecker* speller)
{
    VARIANT_BOOL success = VARIANT_FALSE;
    Check(speller->get_Success(&success));
    return success != VARIANT_FALSE;
}

// The check sequence of one pass: closed with the object once it was asked to open, also when
// the pass ends by a failure. The server ignores EndCheck outside a sequence.
class CheckSequence {
public:
    explicit CheckSequence(IQpadSpellChecker* speller) : m_speller(speller) {}
    ~CheckSequence()
    {
        if (m_open)
            m_speller->EndCheck();
    }
    CheckSequence(const CheckSequence&) = delete;
    CheckSequence& operator=(const CheckSequence&) = delete;

    void Start()
    {
        ScopedBstr identification(::SysAllocString(kSpellClientIdentification));
        if (!identification.Get())
            AfxThrowUserException();
        Check(m_speller->put_StringData(identification.Get()));
        m_open = true;
        Check(m_speller->StartCheck());
    }
    // Closes the sequence now; a failure is the pass's.
    void End()
    {
        m_open = false;
        Check(m_speller->EndCheck());
    }

private:
    IQpadSpellChecker* m_speller;
    bool m_open = false;
};

bool IsSeparator(char c)
{
    return c == '\r' || c == '\n' || c == ' ';
}

} // namespace

CString CLeafmarkView::EnumWords(const char* text, int& position, int& start)
{
    DEF_TRY("CLeafmarkView::EnumWords")
        start = position;
        if (!text || position < 0) {
            position = -1;
            return CString();
        }
        int at = position;
        while (text[at] && IsSeparator(text[at]))
            ++at;
        start = at;
        int end = at;
        while (text[end] && !IsSeparator(text[end]))
            ++end;
        position = text[end] ? end : -1;
        return CString(text + at, end - at);
    DEF_CATCH(CString())
}

HRESULT CLeafmarkView::CreateSpellChecker(IQpadSpellChecker** ppSpeller)
{
    DEF_TRY("CLeafmarkView::CreateSpellChecker")
        return ::CoCreateInstance(CLSID_QpadSpellChecker, nullptr, CLSCTX_INPROC_SERVER, IID_IQpadSpellChecker,
                                  (void**)ppSpeller);
    DEF_CATCH(E_FAIL)
}

void CLeafmarkView::OnToolbarSpelling()
{
    DEF_TRY("CLeafmarkView::OnToolbarSpelling")
        ScopedCoInit com(COINIT_APARTMENTTHREADED);
        if (!com.Succeeded()) {
            ErrorBox("CoInitialize Failed: ");
            return;
        }
        ComPtr<IQpadSpellChecker> speller;
        if (FAILED(CreateSpellChecker(speller.GetAddressOf())) || !speller) {
            ErrorBox(IDP_SPELLER_NOT_REGISTERED);
            return;
        }
        Check(speller->put_UILanguageID(0));
        CheckSequence sequence(speller.Get());
        sequence.Start();
        DeactivateActiveObject();
        ProcessTabKey();
        BOOL cancelled = FALSE;
        // The words of one text object, each one the server does not accept shown in its
        // dialog and its correction written back with an undo step. FALSE on a cancel.
        auto checkObject = [&](CTranspBaseClass* object) -> BOOL {
            CTranspText* text = object ? object->AsText() : nullptr;
            if (!text || text->IsEmpty())
                return TRUE;
            CString copy = text->GetText();
            int position = 0;
            while (position != -1) {
                int start = 0;
                CString word = EnumWords(copy, position, start);
                PutString(speller.Get(), word);
                Check(speller->IsWordAcceptable());
                if (GetSuccess(speller.Get()))
                    continue;
                int first = GetCharCount(copy.Left(start));
                text->FindAndSelect(copy, first, first + GetCharCount(word));
                object->Repaint();
                Check(speller->Show());
                if (!GetSuccess(speller.Get())) {
                    text->UnselectText();
                    object->Repaint();
                    return FALSE;
                }
                CString corrected = GetString(speller.Get());
                if (corrected != word) {
                    copy.Delete(start, word.GetLength());
                    copy.Insert(start, corrected);
                    position = start + corrected.GetLength();
                    text->SetText(copy, TRUE);
                }
                text->UnselectText();
                object->Repaint();
            }
            return TRUE;
        };
        for (;;) {
            if (!checkObject(m_pActiveObject))
                cancelled = TRUE;
            // The cycle ends where it began: ProcessTabKey says when it wrapped around.
            if (cancelled || !ProcessTabKey())
                break;
        }
        sequence.End();
        if (!cancelled)
            InformationBox(IDP_SPELLING_COMPLETE);
    DEF_CATCH_VOID
}
