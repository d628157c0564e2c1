#include "DocGenPropPage.h"
#include <cstring>
#include "UtilFn.h"
#include "resource.h"

namespace {

const int kInfoControls[4] = {IDC_DOC_TITLE, IDC_DOC_SUBJECT, IDC_DOC_AUTHOR, IDC_DOC_KEYWORDS};
// A field holds 255 bytes: 254 of text and the end mark, so that a full field never runs into
// the block's next field.
const int kInfoChars = (int)sizeof(((DOCOPTIONS*)nullptr)->szDocInfo[0]) - 1;

}  // namespace

BEGIN_MESSAGE_MAP(CDocGenPropPage, CPropertyPage)
    ON_EN_CHANGE(IDC_DOC_TITLE, OnTextChanged)
    ON_EN_CHANGE(IDC_DOC_SUBJECT, OnTextChanged)
    ON_EN_CHANGE(IDC_DOC_AUTHOR, OnTextChanged)
    ON_EN_CHANGE(IDC_DOC_KEYWORDS, OnTextChanged)
END_MESSAGE_MAP()

CDocGenPropPage::CDocGenPropPage() : CPropertyPage(IDD_DOC_GENERAL)
{
}

void CDocGenPropPage::CopyToField(char* field, int size, const CString& text)
{
    DEF_TRY("CDocGenPropPage::CopyToField")
        if (!field || size <= 0)
            return;
        const char* s = text;
        int n = 0;
        while (s[n]) {
            const int step = ::IsDBCSLeadByte((BYTE)s[n]) && s[n + 1] ? 2 : 1;
            if (n + step > size - 1)
                break;
            n += step;
        }
        std::memcpy(field, s, (size_t)n);
        field[n] = '\0';
    DEF_CATCH_VOID
}

void CDocGenPropPage::SetOptions(const DOCOPTIONS& options)
{
    DEF_TRY("CDocGenPropPage::SetOptions")
        for (int i = 0; i < 4; ++i)
            m_strInfo[i] = CString(options.szDocInfo[i], (int)strnlen(options.szDocInfo[i], sizeof options.szDocInfo[i]));
        if (m_hWnd)
            UpdateData(FALSE);
    DEF_CATCH_VOID
}

void CDocGenPropPage::GetOptions(DOCOPTIONS& options)
{
    DEF_TRY("CDocGenPropPage::GetOptions")
        if (m_hWnd)
            UpdateData(TRUE);
        for (int i = 0; i < 4; ++i)
            CopyToField(options.szDocInfo[i], (int)sizeof options.szDocInfo[i], m_strInfo[i]);
    DEF_CATCH_VOID
}

void CDocGenPropPage::SetApplyTarget(DOCOPTIONS* pOptions, CDocument* pDoc)
{
    m_pApplyTo = pOptions;
    m_pDoc = pDoc;
}

void CDocGenPropPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, kInfoControls[i], m_strInfo[i]);
}

BOOL CDocGenPropPage::OnInitDialog()
{
    DEF_TRY("CDocGenPropPage::OnInitDialog")
        CPropertyPage::OnInitDialog();
        for (int id : kInfoControls)
            if (CWnd* edit = GetDlgItem(id))
                edit->SendMessage(EM_LIMITTEXT, (WPARAM)kInfoChars);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDocGenPropPage::OnApply()
{
    DEF_TRY("CDocGenPropPage::OnApply")
        if (m_pApplyTo) {
            GetOptions(*m_pApplyTo);
            if (m_pDoc)
                m_pDoc->SetModifiedFlag(TRUE);
        }
        SetModified(FALSE);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDocGenPropPage::OnTextChanged()
{
    SetModified(TRUE);
}
