// CLeafmarkDoc: saving the document as a template, and the question before a modified
// document closes.
#include "LeafmarkDoc.h"
#include <algorithm>
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CLeafmarkDoc::SaveAsTemplate()
{
    DEF_TRY("CLeafmarkDoc::SaveAsTemplate")
        CString ext;
        ext.LoadString(IDS_TEMPLATE_EXTENSION);
        CString filter;
        filter.LoadString(IDS_FILTER_TEMPLATES);
        filter += "|";
        // The last PDF's name, else the title, as a template file name.
        CString name = m_strLastPDFPath.IsEmpty() ? GetTitle() : m_strLastPDFPath;
        const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
        name = name.Mid(slash + 1);
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        name += "." + ext;
        const CString folder = GetAppTemplateDir();
        CFileDialog dialog(FALSE, ext, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, AfxGetMainWnd());
        if (!folder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = folder;
        CString path;
        if (!AskFileName(dialog, path))
            return FALSE;
        const BOOL wasModified = IsModified();
        m_bTemplate = 1;
        // OnSaveDocument writes through a temporary file and offers the file to the templates bar.
        const BOOL saved = OnSaveDocument(path);
        m_bTemplate = 0;
        SetModifiedFlag(wasModified);
        // A failed save keeps the document open with its changes.
        return saved;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::OnFileSaveAsTemplate()
{
    DEF_TRY("CLeafmarkDoc::OnFileSaveAsTemplate")
        SaveAsTemplate();
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::SaveModified()
{
    DEF_TRY("CLeafmarkDoc::SaveModified")
        if (!IsModified())
            return TRUE;
        CString title = GetTitle();
        if (title.IsEmpty())
            title.LoadString(AFX_IDS_UNTITLED);
        CString format, prompt;
        format.LoadString(AFX_IDP_ASK_TO_SAVE);
        prompt.Format(format, (const char*)title);
        switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return FALSE;
        case IDYES:
            return SaveAsTemplate();
        default:
            return TRUE;
        }
    DEF_CATCH(FALSE)
}
