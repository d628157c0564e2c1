// Help, examples and the spelling language.
#include "MainFrm.h"
#include "Leafmark.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"
#include "QpadSpellChecker.h"
#include "fwhandles.h"

// Help topics of the program's help file: 32827 topic 1, 32828 the contents, 32829 topic 2,
// 32830 topic 3.
void CMainFrame::OnHelpTopic(UINT nID) {
    DEF_TRY("CMainFrame::OnHelpTopic")
        CWinApp* app = AfxGetApp();
        switch (nID) {
        case ID_HELP_YOURFIRSTSTEP: app->WinHelp(1, HELP_CONTEXT); break;
        case ID_HELP_CONTENTS: app->WinHelp(0, HELP_CONTENTS); break;
        case ID_HELP_OURDEVELOPMENTS: app->WinHelp(2, HELP_CONTEXT); break;
        case ID_HELP_TECHNICALSUPPORT: app->WinHelp(3, HELP_CONTEXT); break;
        default: break;
        }
    DEF_CATCH_VOID
}

void CMainFrame::OnHelpFaq() {
    DEF_TRY("CMainFrame::OnHelpFaq")
        AfxGetApp()->WinHelp(6, HELP_CONTEXT);
    DEF_CATCH_VOID
}

void CMainFrame::OnHelpHowto() {
    DEF_TRY("CMainFrame::OnHelpHowto")
        AfxGetApp()->WinHelp(7, HELP_CONTEXT);
    DEF_CATCH_VOID
}

// The five examples, played by the outside example player "dfplay.exe" in the program's
// "Samples" folder. A player that cannot be started is not reported.
void CMainFrame::OnExample(UINT nID) {
    DEF_TRY("CMainFrame::OnExample")
        static const char* const kTitles[5] = {
            "Introduction to Pressline", "Placing objects with the base point", "Checking the spelling",
            "Filling forms from database records", "A template with fields"};
        int index = (int)nID - ID_EXAMPLES_1;
        if (index < 0 || index >= 5) return;
        CString folder = GetLeafmarkApp()->GetProgramDir() + "Samples\\";
        CString parameters;
        parameters.Format("example%d.dmf /M /H:ms /t:\"%s\"", index + 1, kTitles[index]);
        ::ShellExecuteA(m_hWnd, "open", folder + "dfplay.exe", parameters, folder, SW_SHOWNORMAL);
    DEF_CATCH_VOID
}

// The spell-check server's options dialog.
void CMainFrame::OnSpellingSelectLanguage() {
    DEF_TRY("CMainFrame::OnSpellingSelectLanguage")
        ScopedCoInit com;
        if (!com.Succeeded()) {
            ErrorBox("CoInitialize Failed: ");
            return;
        }
        ComPtr<IQpadSpellChecker> speller;
        if (FAILED(::CoCreateInstance(CLSID_QpadSpellChecker, nullptr, CLSCTX_INPROC_SERVER, IID_IQpadSpellChecker,
                                      (void**)speller.GetAddressOf())) || !speller) {
            ErrorBox(IDP_SPELLER_NOT_REGISTERED);
            return;
        }
        HRESULT hr = speller->ShowPreferences();
        speller.Reset();
        // A failing server is logged like any other failure of this command.
        if (FAILED(hr)) AfxThrowUserException();
    DEF_CATCH_VOID
}
