// CLeafmarkView: the texts the user types into. The text-field tool makes a text field (the
// text-box tool's text box is made with the other objects), and the keyboard reaches the
// active object: characters as they come, the caret keys as virtual keys. Tab and the key
// moves of the active object stay with the view.
//
// The view window is an ANSI window: a double-byte character from an input method arrives as
// WM_IME_CHAR, which the default handling turns into two WM_CHAR messages, lead byte first;
// the text object joins them again.
#include "LeafmarkView.h"
#include "LeafmarkDoc.h"
#include "TranspTextField.h"
#include "UtilFn.h"

CTranspBaseClass* CLeafmarkView::CreateTextFieldDefault(const char*, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateTextFieldDefault")
        TEXTSTYLE style = {};
        if (!MainFrameGetTextStyle(style))
            return nullptr;
        CPoint at = ClientToUnit(point);
        // Pages and the view hold a field by its frame part.
        auto* field = new CTranspTextField(this, at.x, at.y, style, m_nActivePage);
        return AddNewObject(field->GetFrameObject(), bActivate, &style, TRUE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateTextField1(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateTextField1")
        CPoint at = ClientToUnit(point);
        CTranspTextField prototype;
        return AddNewObject(prototype.CreateFromObData(this, hData, at.x, at.y, m_nActivePage), bActivate, nullptr,
                            TRUE);
    DEF_CATCH(nullptr)
}

namespace {

// End, Home and the four arrows (35 to 40).
bool IsCaretKey(UINT nChar)
{
    return nChar >= VK_END && nChar <= VK_DOWN;
}

} // namespace

void CLeafmarkView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    DEF_TRY("CLeafmarkView::OnChar")
        // Tab belongs to the view: it cycles through the objects, which never see it.
        if (nChar == '\t')
            ProcessTabKey();
        else if (m_pActiveObject)
            m_pActiveObject->OnChar(nChar, nRepCnt, 0);
        CScrollView::OnChar(nChar, nRepCnt, nFlags);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    DEF_TRY("CLeafmarkView::OnKeyDown")
        // Ctrl or Shift with Alt and an arrow moves the active object, and nothing else.
        if (MoveActiveObjectByKey(nChar))
            return;
        // The active object takes the caret keys, a text also Delete; Delete takes any other
        // active object away.
        if (m_pActiveObject) {
            if (IsCaretKey(nChar))
                m_pActiveObject->OnChar(nChar, nRepCnt, 1);
            else if (nChar == VK_DELETE && m_pActiveObject->AsText())
                m_pActiveObject->OnChar(nChar, nRepCnt, 1);
            else if (nChar == VK_DELETE)
                DeleteActiveObject();
        }
        CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnSetFocus(CWnd* pOldWnd)
{
    DEF_TRY("CLeafmarkView::OnSetFocus")
        CScrollView::OnSetFocus(pOldWnd);
        ShowCaret();
        SetToolbarsState(m_pActiveObject);
        // The caret is made while the text is drawn, and only while the view has the focus.
        if (m_pActiveObject && m_pActiveObject->AsText())
            m_pActiveObject->Repaint();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnKillFocus(CWnd* pNewWnd)
{
    DEF_TRY("CLeafmarkView::OnKillFocus")
        CScrollView::OnKillFocus(pNewWnd);
        HideCaret();
    DEF_CATCH_VOID
}
