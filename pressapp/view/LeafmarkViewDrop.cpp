// CLeafmarkView: OLE drops of objects, text and bitmaps, and files dropped from the shell.
//
// Blocks obtained from a drop's data object are copies: the view frees every one of them,
// whatever became of the drop. The view never starts a drag itself; objects do.
#include "LeafmarkView.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>
#include <shlobj.h>
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "ShellFiles.h"
#include "UtilFn.h"
#include "fwhandles.h"
#include "resource.h"

namespace {

BOOL IsDropEffectAccepted(DROPEFFECT effect)
{
    return effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE;
}

BOOL Offers(COleDataObject* pDataObject, UINT format)
{
    return pDataObject && format && pDataObject->IsDataAvailable((CLIPFORMAT)format);
}

// The text of a CF_TEXT block up to its first NUL, never past the block's memory.
CString TextOfBlock(HGLOBAL hText)
{
    ScopedGlobalLock<const char> lock(hText);
    if (!lock)
        return CString();
    const char* text = lock.Data();
    const size_t size = lock.Size();
    const void* end = std::memchr(text, 0, size);
    const size_t length = end ? (size_t)(static_cast<const char*>(end) - text) : size;
    return CString(text, (int)std::min<size_t>(length, INT_MAX));
}

// Releases a drop handle at the end of the scope.
class DropHandleScope {
public:
    explicit DropHandleScope(HDROP hDrop) : m_hDrop(hDrop) {}
    ~DropHandleScope()
    {
        if (m_hDrop)
            ::DragFinish(m_hDrop);
    }
    DropHandleScope(const DropHandleScope&) = delete;
    DropHandleScope& operator=(const DropHandleScope&) = delete;

private:
    HDROP m_hDrop;
};

}  // namespace

DROPEFFECT CLeafmarkView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CLeafmarkView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnDragOver")
        if (!pDataObject || !m_ViewExtent.PtInRect(point))
            return CScrollView::OnDragOver(pDataObject, dwKeyState, point);
        DROPEFFECT effect = DROPEFFECT_MOVE;
        if ((dwKeyState & MK_CONTROL) && (dwKeyState & MK_SHIFT))
            effect = DROPEFFECT_NONE;
        else if (dwKeyState & MK_CONTROL)
            effect = DROPEFFECT_COPY;
        if (effect == DROPEFFECT_NONE || Offers(pDataObject, CTranspBaseClass::GetClipboardFormat()) ||
            Offers(pDataObject, CF_DIB))
            return effect;
        // Text and other data: the object under the point takes it, and becomes the active one.
        CTranspBaseClass* object = PtInObject(point);
        if (object && object != m_pActiveObject) {
            CTranspBaseClass* previous = m_pActiveObject;
            m_pActiveObject = nullptr;
            m_pActiveObject = DeactivateObject(previous);
            ActivateObject(object);
        }
        if (object)
            return object->OnDragOver(pDataObject, dwKeyState, point);
        // Elsewhere on the page a dropped text becomes a new text box (DropText): say so.
        return Offers(pDataObject, CF_TEXT) ? effect : DROPEFFECT_NONE;
    DEF_CATCH(DROPEFFECT_NONE)
}

void CLeafmarkView::OnDragLeave()
{
    DEF_TRY("CLeafmarkView::OnDragLeave")
        CScrollView::OnDragLeave();
    DEF_CATCH_VOID
}

BOOL CLeafmarkView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnDrop")
        OnDragLeave();
        if (Offers(pDataObject, CTranspBaseClass::GetClipboardFormat()))
            return DropObject(pDataObject, dropEffect, point);
        if (Offers(pDataObject, CF_TEXT))
            return DropText(pDataObject, dropEffect, point);
        if (Offers(pDataObject, CF_DIB))
            return DropDIB(pDataObject, dropEffect, point);
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::DropObject(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    DEF_TRY("CLeafmarkView::DropObject")
        if (!pDataObject || !IsDropEffectAccepted(dropEffect))
            return FALSE;
        HGLOBAL block = pDataObject->GetGlobalData((CLIPFORMAT)CTranspBaseClass::GetClipboardFormat());
        // PasteObject frees the copy on every path.
        return PasteObject(block, point, TRUE) != 0;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::DropText(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    DEF_TRY("CLeafmarkView::DropText")
        if (!pDataObject || !IsDropEffectAccepted(dropEffect))
            return FALSE;
        if (CTranspBaseClass* object = PtInObject(point)) {
            if (m_pActiveObject && m_pActiveObject != object) {
                CTranspBaseClass* previous = m_pActiveObject;
                m_pActiveObject = nullptr;
                DeactivateObject(previous);
            }
            BOOL taken = object->OnDrop(pDataObject, dropEffect, point);
            ActivateObject(object);
            return taken;
        }
        ScopedGlobal text(pDataObject->GetGlobalData(CF_TEXT));
        if (!text)
            return FALSE;
        CString content = TextOfBlock(text.Get());
        return CreateTextBoxDefault(content, point, TRUE) != nullptr;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::DropDIB(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    DEF_TRY("CLeafmarkView::DropDIB")
        if (!pDataObject || !IsDropEffectAccepted(dropEffect))
            return FALSE;
        ScopedGlobal dib(pDataObject->GetGlobalData(CF_DIB));
        if (!dib)
            return FALSE;
        CreateDibObject(dib.Get(), point, TRUE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::IsImageFileSupported(const char* name)
{
    DEF_TRY("CLeafmarkView::IsImageFileSupported")
        return name && CLeafmarkDoc::IsImageFormatSupported(name);
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::IsDocumentFile(const char* name)
{
    DEF_TRY("CLeafmarkView::IsDocumentFile")
        CString path(name ? name : "");
        // A name without a dot has no extension (ExtractFileExt would give the whole name).
        if (path.ReverseFind('.') < 0)
            return FALSE;
        CString ext = ExtractFileExt(path);
        ext.MakeLower();
        CString document, templ;
        document.LoadString(IDS_DOC_EXTENSION);
        templ.LoadString(IDS_TEMPLATE_EXTENSION);
        return (!document.IsEmpty() && ext == document) || (!templ.IsEmpty() && ext == templ);
    DEF_CATCH(FALSE)
}

void CLeafmarkView::OnDropFiles(HDROP hDropInfo)
{
    // The drop handle is released on every path, also when a file fails.
    DropHandleScope finish(hDropInfo);
    DEF_TRY("CLeafmarkView::OnDropFiles")
        if (!hDropInfo)
            return;
        POINT point = {0, 0};
        if (!::DragQueryPoint(hDropInfo, &point))
            point = POINT{0, 0};
        std::vector<CString> documents;
        const UINT count = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT length = ::DragQueryFileA(hDropInfo, i, nullptr, 0);
            std::vector<char> name(length + 1, 0);
            if (!::DragQueryFileA(hDropInfo, i, name.data(), length + 1))
                continue;
            if (IsImageFileSupported(name.data())) {
                CreateImageObject(name.data(), point, TRUE);
            } else if (IsDocumentFile(name.data())) {
                documents.push_back(name.data());
            } else {
                CString format, text;
                format.LoadString(IDP_UNSUPPORTED_FILE);
                text.Format(format, (const char*)ExtractFileName(name.data()));
                ErrorBox(text);
            }
        }
        // The main frame opens the document files, and only those: handed every file, it
        // would open each image once more as a document of its own and report each other
        // file a second time.
        if (!documents.empty()) {
            if (HGLOBAL forward = MakeDropHandle(documents, point))
                MainFrameDropFiles((HDROP)forward);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::OnDestroy()
{
    DEF_TRY("CLeafmarkView::OnDestroy")
        m_DropTarget.Revoke();
    DEF_CATCH_VOID
    CScrollView::OnDestroy();
}
