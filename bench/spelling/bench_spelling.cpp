// Spelling pass benchmark: an A4 page at 300 dpi holding 20 text boxes of 50 words each (1,000
// words, all in the server's dictionary, so that no dialog opens). One run is the view's spelling
// command from its start until its end message shows (a helper thread answers the message); the
// peer creates the server and puts the same 1,000 words to it directly (StringData,
// IsWordAcceptable, Success) within one check sequence; the server's creation alone is timed too. The server is registered from beside the benchmark first. Prints the
// medians, the pass in words per second and the ratio to the peer.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "QpadSpellChecker.h"
#include "TranspText.h"
#include "BenchView.h"
#include "fwhandles.h"
#include "resource.h"

namespace {

using bench::Now;

const char* const kWords[] = {"the",   "printer", "writes", "every", "page",  "of",     "a",    "document",
                              "into",  "form",    "which",  "you",   "can",   "fill",   "save", "print",
                              "check", "spelling", "and",   "send",  "by",    "mail",   "or",   "fax",
                              "with",  "text",    "boxes",  "fields", "lines", "images"};
const int kBoxes = 20;
const int kWordsPerBox = 50;

struct BoxFinder {
    DWORD thread;
    HWND found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param)
{
    auto* finder = reinterpret_cast<BoxFinder*>(param);
    char cls[16] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (::GetWindowThreadProcessId(window, nullptr) == finder->thread && strcmp(cls, "#32770") == 0 &&
        ::IsWindowVisible(window)) {
        finder->found = window;
        return FALSE;
    }
    return TRUE;
}

// Runs the command and gives the time until its end message showed; the message is answered.
double TimePass(HWND view)
{
    std::atomic<bool> stop{false};
    std::atomic<double> shown{0.0};
    DWORD thread = ::GetCurrentThreadId();
    std::thread answer([&] {
        while (!stop) {
            BoxFinder finder{thread, nullptr};
            ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&finder));
            if (finder.found) {
                shown = Now();
                ::PostMessageA(finder.found, WM_COMMAND, IDOK, 0);
                return;
            }
            ::Sleep(0);
        }
    });
    double start = Now();
    ::SendMessageA(view, WM_COMMAND, ID_TOOLBAR_SPELLING, 0);
    double ended = Now();
    stop = true;
    answer.join();
    return (shown > 0.0 ? shown.load() : ended) - start;
}

// The server made and released, nothing asked.
double TimeCreate()
{
    double start = Now();
    ComPtr<IQpadSpellChecker> speller;
    if (FAILED(::CoCreateInstance(CLSID_QpadSpellChecker, nullptr, CLSCTX_INPROC_SERVER, IID_IQpadSpellChecker,
                                  (void**)speller.GetAddressOf())))
        return -1.0;
    speller.Reset();
    return Now() - start;
}

double TimeDirect(const std::vector<std::wstring>& words)
{
    double start = Now();
    ComPtr<IQpadSpellChecker> speller;
    if (FAILED(::CoCreateInstance(CLSID_QpadSpellChecker, nullptr, CLSCTX_INPROC_SERVER, IID_IQpadSpellChecker,
                                  (void**)speller.GetAddressOf())))
        return -1.0;
    BSTR id = ::SysAllocString(kSpellClientIdentification);
    speller->put_StringData(id);
    ::SysFreeString(id);
    speller->StartCheck();
    for (const std::wstring& word : words) {
        BSTR value = ::SysAllocString(word.c_str());
        speller->put_StringData(value);
        ::SysFreeString(value);
        speller->IsWordAcceptable();
        VARIANT_BOOL ok = VARIANT_FALSE;
        speller->get_Success(&ok);
    }
    speller->EndCheck();
    speller.Reset();
    return Now() - start;
}

template <class F> double Median(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(f());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? atoi(argv[1]) : 5;
    if (runs < 1)
        runs = 1;
    HMODULE resources = bench::LoadProgramResources();
    if (!resources)
        return 1;
    ScopedCoInit com;
    HMODULE server = ::LoadLibraryA("spellhost.dll");
    auto registerServer = server ? (HRESULT(__stdcall*)())(void*)::GetProcAddress(server, "DllRegisterServer") : nullptr;
    if (!registerServer || FAILED(registerServer())) {
        fprintf(stderr, "spellhost.dll cannot be registered from beside the benchmark\n");
        return 1;
    }

    CLeafmarkDoc* doc = bench::MakeA4Document(RGB(255, 255, 255));
    auto* view = static_cast<BenchView*>(bench::ShowInView(doc, RUNTIME_CLASS(BenchView)));
    if (!view)
        return 1;
    view->SetViewScale(-4);
    TEXTSTYLE style = {};
    std::strcpy(style.logFont.lfFaceName, "Arial");
    style.pointSize = 10;
    std::vector<std::wstring> words;
    int next = 0;
    for (int b = 0; b < kBoxes; ++b) {
        std::string text;
        for (int w = 0; w < kWordsPerBox; ++w) {
            const char* word = kWords[next++ % (sizeof kWords / sizeof *kWords)];
            text += (w == 0 ? "" : (w % 10 == 0 ? "\r\n" : " "));
            text += word;
            words.push_back(std::wstring(word, word + strlen(word)));
        }
        // Half an inch in, one box every half inch down the page (TEXTUNIT is 1e-5 inch).
        auto* box = new CTranspText(view, 50000, 50000 + b * 50000, style, text.c_str(), 0, TRUE);
        doc->GetObjectsList(0)->AddTail(box);
    }
    view->UpdateWindow();
    double pass = Median(runs, [&] { return TimePass(view->GetSafeHwnd()); });
    // The same command on the page without its texts: the server, the sequence and the end
    // message alone.
    CTranspObjectList* objects = doc->GetObjectsList(0);
    std::vector<CTranspBaseClass*> kept;
    while (!objects->IsEmpty())
        kept.push_back(objects->RemoveHead());
    double empty = Median(runs, [&] { return TimePass(view->GetSafeHwnd()); });
    for (CTranspBaseClass* object : kept)
        objects->AddTail(object);
    double direct = Median(runs, [&] { return TimeDirect(words); });
    double create = Median(runs, [&] { return TimeCreate(); });
    size_t count = words.size();
    printf("%-34s %10s %14s\n", "", "median ms", "words/second");
    printf("%-34s %10.1f %14.0f\n", "spelling pass (1,000 words)", pass, pass > 0 ? count * 1000.0 / pass : 0.0);
    printf("%-34s %10.1f %14.0f\n", "server asked directly", direct, direct > 0 ? count * 1000.0 / direct : 0.0);
    printf("%-34s %10.1f\n", "pass over the page without texts", empty);
    printf("%-34s %10.1f\n", "server created alone", create);
    printf("%-34s %10.2f\n", "ratio", direct > 0 ? pass / direct : 0.0);
    printf("%-34s %10s\n", "goal: pass under 1 s", pass < 1000.0 ? "met" : "MISSED");
    view->GetParentFrame()->DestroyWindow();
    delete doc;
    ::FreeLibrary(resources);
    return 0;
}
