#include "CollectionBar.h"
#include <cstring>
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "ObjectData.h"
#include "ShelfFile.h"
#include "ShellFiles.h"
#include "TranspBaseClass.h"
#include "TranspImage.h"
#include "UtilFn.h"
#include "fwhandles.h"
#include "lbitmap.h"
#include "resource.h"

namespace {

struct KindInfo {
    int kind;
    const char* name;   // null: the label is the block's text
    int picture;
};

const KindInfo kKinds[] = {
    {OBJKIND_RECTANGLE, "Rectangle", 0}, {OBJKIND_ELLIPSE, "Ellipse", 1},   {OBJKIND_LINE, "Line", 3},
    {OBJKIND_FREEHAND, "Freehand", 4},   {OBJKIND_TEXT, nullptr, -1},       {OBJKIND_CHECKMARK, "Check mark", 6},
    {OBJKIND_IMAGE, "Picture", 7},       {OBJKIND_CIRCLE, "Circle", 8},     {OBJKIND_TEXTFIELD, nullptr, -1},
};

const KindInfo* FindKind(int kind)
{
    for (const KindInfo& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

enum { TEXT_LABEL_BYTES = 10 };

int32_t ReadInt32(const void* p)
{
    int32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

// The length a block's own size field gives, when that much memory is really there and at
// least the head; 0 otherwise.
size_t BlockLength(HGLOBAL hData)
{
    if (!hData)
        return 0;
    SIZE_T allocated = ::GlobalSize(hData);
    if (allocated < OBJECTDATA_HEAD_SIZE)
        return 0;
    ScopedGlobalLock<const void> lock(hData);
    if (!lock)
        return 0;
    int32_t size = ReadInt32(lock.Data());
    lock.Unlock();
    if (size < OBJECTDATA_HEAD_SIZE || (SIZE_T)size > allocated)
        return 0;
    return (size_t)size;
}

void ShowShelfMessage(UINT id, const CString& path)
{
    // The message holds one %s for the path.
    CString format, text;
    format.LoadString(id);
    text.Format(format, (const char*)path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart <= INT32_MAX;
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD read = 0;
        ok = bytes.empty() || (::ReadFile(file, bytes.data(), (DWORD)bytes.size(), &read, nullptr) && read == bytes.size());
    }
    ::CloseHandle(file);
    return ok;
}

// Writes `bytes` to a new file in the folder of `path` and renames it over `path`, so that
// a failed write leaves the old file whole.
bool ReplaceFile(const CString& path, const std::vector<uint8_t>& bytes)
{
    CString folder = ExtractFilePath(path);
    if (folder.IsEmpty())
        folder = ".";
    char temp[MAX_PATH];
    if (!::GetTempFileNameA(folder, "qps", 0, temp))
        return false;
    HANDLE file = ::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        DWORD written = 0;
        ok = ::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
        ok = ::FlushFileBuffers(file) && ok;
        ::CloseHandle(file);
    }
    ok = ok && ::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        ::DeleteFileA(temp);
    return ok;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCollectionBar, CDialogBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_DROPFILES()
    ON_COMMAND(ID_COLLECTION_DELETE, OnCollectionDelete)
    ON_COMMAND(ID_COLLECTION_RENAME, OnCollectionRename)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_COLLECTION_LIST, OnEndLabelEditList)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_COLLECTION_LIST, OnEndLabelEditList)
    ON_NOTIFY(LVN_KEYDOWN, IDC_COLLECTION_LIST, OnKeyDownList)
    ON_NOTIFY(NM_RCLICK, IDC_COLLECTION_LIST, OnRClickList)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_COLLECTION_LIST, OnBeginDragList)
END_MESSAGE_MAP()

CCollectionBar::CCollectionBar()
{
    DEF_TRY("CCollectionBar::CCollectionBar")
        if (CWinApp* app = AfxGetApp())
            m_bSmall = app->GetProfileInt("Settings", "SmallShelf", 0) != 0;
    DEF_CATCH_VOID
}

CCollectionBar::~CCollectionBar() = default;

BOOL CCollectionBar::CreateBar(CWnd* pParent, const char* shelfFile, BOOL acceptDropsLater)
{
    DEF_TRY("CCollectionBar::CreateBar")
        m_strShelfFile = shelfFile ? shelfFile : "";
        if (!CDialogBar::Create(pParent, IDD_COLLECTIONBAR, WS_VISIBLE | CBRS_RIGHT | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS | CBRS_FLYBY,
                                IDD_COLLECTIONBAR))
            return FALSE;
        m_ImageList.Create(IDB_SHELF_ITEMS, 16, 1, RGB(255, 255, 255));
        m_List.SubclassDlgItem(IDC_COLLECTION_LIST, this);
        m_CollapseButton.SubclassDlgItem(IDC_COLLECTION_SMALL, this);
        m_CollapseButton.SetIDBitmap(IDB_SHELF_COLLAPSE, FALSE);
        m_nCollapsedWidth = COLLAPSED_WIDTH;
        if (!acceptDropsLater) AcceptDrops();
        // The list is prepared and the file read here, before anything can be added or the
        // bar be destroyed, whether or not the bar is ever shown.
        PrepareList();
        SetSmall(m_bSmall);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CCollectionBar::AcceptDrops()
{
    DEF_TRY("CCollectionBar::AcceptDrops")
        DragAcceptFiles(TRUE);
        m_DropTarget.Register(this);
    DEF_CATCH_VOID
}

void CCollectionBar::PrepareList()
{
    DEF_TRY("CCollectionBar::PrepareList")
        if (!m_bFirstShow || !m_List.m_hWnd)
            return;
        m_bFirstShow = FALSE;
        m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
        m_List.InsertColumn(0, "");
        m_List.SetBkColor(::GetSysColor(COLOR_SCROLLBAR));
        m_List.SetTextBkColor(::GetSysColor(COLOR_SCROLLBAR));
        LayoutControls();
        LoadCollection();
    DEF_CATCH_VOID
}

void CCollectionBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBar::OnSize(nType, cx, cy);
    LayoutControls();
}

void CCollectionBar::LayoutControls()
{
    DEF_TRY("CCollectionBar::LayoutControls")
        CWnd* strip = GetDlgItem(IDC_COLLECTION_STRIP);
        CWnd* button = GetDlgItem(IDC_COLLECTION_SMALL);
        if (!strip || !button || !m_List.m_hWnd)
            return;
        CRect client;
        GetClientRect(&client);
        CRect stripRect;
        strip->GetWindowRect(&stripRect);
        int h = stripRect.Height();
        strip->MoveWindow(0, 0, client.Width(), h);
        button->MoveWindow(0, 0, m_nCollapsedWidth, h);
        m_List.MoveWindow(0, h, client.Width(), client.Height() - h);
        CRect listClient;
        m_List.GetClientRect(&listClient);
        m_List.SetColumnWidth(0, listClient.Width());
    DEF_CATCH_VOID
}

CSize CCollectionBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    DEF_TRY("CCollectionBar::CalcFixedLayout")
        (void)bStretch;
        (void)bHorz;
        CSize size(m_bSmall ? m_nCollapsedWidth : m_sizeDefault.cx, 0);
        HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
        RECT rc = {};
        if (parent && ::GetClientRect(parent, &rc))
            size.cy = rc.bottom - rc.top;
        if (size.cx <= 0)
            size.cx = m_sizeDefault.cx;
        if (size.cy <= 0)
            size.cy = m_sizeDefault.cy;
        return size;
    DEF_CATCH(m_sizeDefault)
}

void CCollectionBar::SetSmall(BOOL bSmall)
{
    DEF_TRY("CCollectionBar::SetSmall")
        m_bSmall = bSmall ? TRUE : FALSE;
        CWnd* strip = m_hWnd ? GetDlgItem(IDC_COLLECTION_STRIP) : nullptr;
        CWnd* button = m_hWnd ? GetDlgItem(IDC_COLLECTION_SMALL) : nullptr;
        if (!strip || !button || !m_List.m_hWnd)
            return;
        int show = m_bSmall ? SW_HIDE : SW_SHOW;
        strip->ShowWindow(show);
        m_List.ShowWindow(show);
        if (m_CollapseButton.m_hWnd)
            m_CollapseButton.SetIDBitmap(m_bSmall ? IDB_SHELF_EXPAND : IDB_SHELF_COLLAPSE, TRUE);
        if (CFrameWnd* frame = GetDockingFrame())
            frame->RecalcLayout();
    DEF_CATCH_VOID
}

CString CCollectionBar::DefaultLabel(const uint8_t* block, size_t length, int kind)
{
    const KindInfo* info = FindKind(kind);
    if (!info)
        return CString();
    CString label;
    if (info->name) {
        label.Format("%d %s", GetItemCount(kind) + 1, info->name);
        return label;
    }
    OBJECTDATAFIELDS fields;
    if (!DecodeObjectData(block, length, fields))
        return CString();
    std::string text = fields.text.substr(0, TEXT_LABEL_BYTES);
    return CString(text.c_str());
}

BOOL CCollectionBar::AddItem(HGLOBAL hData, const char* label)
{
    DEF_TRY("CCollectionBar::AddItem")
        if (!hData)
            return FALSE;
        size_t length = BlockLength(hData);
        const KindInfo* info = nullptr;
        CString text;
        if (length) {
            ScopedGlobalLock<const uint8_t> lock(hData);
            const uint8_t* p = lock.Data();
            OBJECTDATAFIELDS fields;
            if (p && DecodeObjectData(p, length, fields) && (info = FindKind(fields.kind)) != nullptr)
                text = label ? CString(label) : DefaultLabel(p, length, fields.kind);
        }
        if (!info || !m_List.m_hWnd) {
            ::GlobalFree(hData);
            return FALSE;
        }
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = m_List.GetItemCount();
        item.pszText = const_cast<char*>((const char*)text);
        item.iImage = info->picture;
        item.lParam = (LPARAM)hData;
        if (m_List.InsertItem(&item) < 0) {
            ::GlobalFree(hData);
            return FALSE;
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CCollectionBar::AddDIB(HGLOBAL hDib)
{
    DEF_TRY("CCollectionBar::AddDIB")
        HGLOBAL h = CTranspImage::GetObjectHandle(hDib);
        return h ? AddItem(h) : FALSE;
    DEF_CATCH(FALSE)
}

BOOL CCollectionBar::AddImageFile(const char* path)
{
    DEF_TRY("CCollectionBar::AddImageFile")
        if (!path)
            return FALSE;
        LBitmapBase bitmap;
        if (bitmap.Load(path, 0, ORDER_BGRORGRAY, 1) != SUCCESS)
            return FALSE;
        HGLOBAL dib = bitmap.ConvertToDIB();
        if (!dib)
            return FALSE;
        BOOL added = AddDIB(dib);
        ::GlobalFree(dib);
        return added;
    DEF_CATCH(FALSE)
}

int CCollectionBar::GetItemType(HGLOBAL hData)
{
    DEF_TRY("CCollectionBar::GetItemType")
        if (!hData || ::GlobalSize(hData) < 8)
            return 0;
        ScopedGlobalLock<const uint8_t> lock(hData);
        return lock ? ReadInt32(lock.Data() + 4) : 0;
    DEF_CATCH(0)
}

int CCollectionBar::GetItemCount(int kind)
{
    DEF_TRY("CCollectionBar::GetItemCount")
        int count = 0;
        if (!m_List.m_hWnd)
            return 0;
        for (int i = 0, n = m_List.GetItemCount(); i < n; ++i)
            if (GetItemType((HGLOBAL)m_List.GetItemData(i)) == kind)
                ++count;
        return count;
    DEF_CATCH(0)
}

BOOL CCollectionBar::IsSelectedItem()
{
    DEF_TRY("CCollectionBar::IsSelectedItem")
        return m_List.m_hWnd && m_List.GetNextItem(-1, LVNI_SELECTED) >= 0;
    DEF_CATCH(FALSE)
}

HGLOBAL CCollectionBar::GetItemBlock(int index)
{
    DEF_TRY("CCollectionBar::GetItemBlock")
        if (!m_List.m_hWnd || index < 0 || index >= m_List.GetItemCount())
            return nullptr;
        return (HGLOBAL)m_List.GetItemData(index);
    DEF_CATCH(nullptr)
}

void CCollectionBar::FreeListItem(int index)
{
    DEF_TRY("CCollectionBar::FreeListItem")
        if (!m_List.m_hWnd || index < 0 || index >= m_List.GetItemCount())
            return;
        HGLOBAL h = (HGLOBAL)m_List.GetItemData(index);
        m_List.DeleteItem(index);
        if (h)
            ::GlobalFree(h);
    DEF_CATCH_VOID
}

void CCollectionBar::FreeSelectedListItem()
{
    DEF_TRY("CCollectionBar::FreeSelectedListItem")
        if (m_List.m_hWnd)
            FreeListItem(m_List.GetNextItem(-1, LVNI_SELECTED));
    DEF_CATCH_VOID
}

void CCollectionBar::FreeAllListItems()
{
    DEF_TRY("CCollectionBar::FreeAllListItems")
        if (!m_List.m_hWnd)
            return;
        for (int i = 0, n = m_List.GetItemCount(); i < n; ++i)
            if (HGLOBAL h = (HGLOBAL)m_List.GetItemData(i))
                ::GlobalFree(h);
        m_List.DeleteAllItems();
    DEF_CATCH_VOID
}

void CCollectionBar::LoadCollection()
{
    DEF_TRY("CCollectionBar::LoadCollection")
        if (m_strShelfFile.IsEmpty() || ::GetFileAttributesA(m_strShelfFile) == INVALID_FILE_ATTRIBUTES)
            return;
        FreeAllListItems();
        std::vector<uint8_t> bytes;
        std::vector<SHELFENTRY> entries;
        bool whole = ReadWholeFile(m_strShelfFile, bytes) && ReadShelfFile(bytes.data(), bytes.size(), entries);
        for (const SHELFENTRY& e : entries) {
            HGLOBAL h = GlobalFromBytes(e.block.data(), e.block.size());
            if (!h) {
                whole = false;
                break;
            }
            AddItem(h, e.label.c_str());
        }
        if (whole)
            return;
        // The damaged file is kept for the user under another name; the entries read from it
        // are stored at exit as the new shelf file.
        CString aside = m_strShelfFile + ".damaged";
        m_bKeepFile = !::MoveFileExA(m_strShelfFile, aside, MOVEFILE_REPLACE_EXISTING);
        ShowShelfMessage(IDP_SHELF_LOAD_FAILED, m_strShelfFile);
    DEF_CATCH_VOID
}

void CCollectionBar::StoreCollection()
{
    DEF_TRY("CCollectionBar::StoreCollection")
        if (m_strShelfFile.IsEmpty() || m_bKeepFile || !m_List.m_hWnd)
            return;
        std::vector<SHELFENTRY> entries;
        for (int i = 0, n = m_List.GetItemCount(); i < n; ++i) {
            HGLOBAL h = (HGLOBAL)m_List.GetItemData(i);
            size_t length = BlockLength(h);
            ScopedGlobalLock<const uint8_t> lock(length ? h : nullptr);
            if (!lock)
                continue;
            SHELFENTRY e;
            e.block.assign(lock.Data(), lock.Data() + length);
            lock.Unlock();
            e.label = (const char*)m_List.GetItemText(i, 0);
            entries.push_back(std::move(e));
        }
        std::vector<uint8_t> bytes = WriteShelfFile(entries);
        if (bytes.empty() || !ReplaceFile(m_strShelfFile, bytes))
            ShowShelfMessage(IDP_SHELF_STORE_FAILED, m_strShelfFile);
    DEF_CATCH_VOID
}

void CCollectionBar::OnDestroy()
{
    DEF_TRY("CCollectionBar::OnDestroy")
        m_DropTarget.Revoke();
        PrepareList();
        StoreCollection();
        FreeAllListItems();
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt("Settings", "SmallShelf", m_bSmall);
    DEF_CATCH_VOID
    CDialogBar::OnDestroy();
}

BOOL CCollectionBar::OfferItem(int index, COleDataSource& source)
{
    DEF_TRY("CCollectionBar::OfferItem")
        HGLOBAL h = GetItemBlock(index);
        size_t length = BlockLength(h);
        if (!length || !CTranspBaseClass::GetClipboardFormat())
            return FALSE;
        ScopedGlobalLock<const void> lock(h);
        if (!lock)
            return FALSE;
        HGLOBAL copy = GlobalFromBytes(lock.Data(), length);
        lock.Unlock();
        if (!copy)
            return FALSE;
        source.CacheGlobalData((CLIPFORMAT)CTranspBaseClass::GetClipboardFormat(), copy);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CCollectionBar::OnBeginDrag(int index)
{
    DEF_TRY("CCollectionBar::OnBeginDrag")
        COleDataSource source;
        if (OfferItem(index, source))
            source.DoDragDrop(DROPEFFECT_COPY);
    DEF_CATCH_VOID
}

DROPEFFECT CCollectionBar::OnDragEnter(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT CCollectionBar::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    DEF_TRY("CCollectionBar::OnDragOver")
        if (!pDataObject || !m_List.m_hWnd)
            return DROPEFFECT_NONE;
        CPoint screen = point;
        ClientToScreen(&screen);
        CRect list;
        m_List.GetWindowRect(&list);
        if (!list.PtInRect(screen))
            return DROPEFFECT_NONE;
        if ((dwKeyState & MK_CONTROL) && (dwKeyState & MK_SHIFT))
            return DROPEFFECT_NONE;
        UINT format = CTranspBaseClass::GetClipboardFormat();
        if (!(format && pDataObject->IsDataAvailable((CLIPFORMAT)format)) && !pDataObject->IsDataAvailable(CF_DIB))
            return DROPEFFECT_NONE;
        return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    DEF_CATCH(DROPEFFECT_NONE)
}

void CCollectionBar::OnDragLeave() {}

BOOL CCollectionBar::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint)
{
    DEF_TRY("CCollectionBar::OnDrop")
        if (!pDataObject || (dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE))
            return FALSE;
        UINT format = CTranspBaseClass::GetClipboardFormat();
        if (format && pDataObject->IsDataAvailable((CLIPFORMAT)format)) {
            if (HGLOBAL block = pDataObject->GetGlobalData((CLIPFORMAT)format))
                AddItem(block);
        } else if (pDataObject->IsDataAvailable(CF_DIB)) {
            if (HGLOBAL dib = pDataObject->GetGlobalData(CF_DIB)) {
                AddDIB(dib);
                ::GlobalFree(dib);
            }
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

DROPEFFECT CCollectionBar::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return (DROPEFFECT)-1;
}

void CCollectionBar::OnDropFiles(HDROP hDropInfo)
{
    DEF_TRY("CCollectionBar::OnDropFiles")
        // The shelf keeps the image files; the main frame opens the others as documents. Handed
        // every file, it would try to open each image a second time, as a native document.
        std::vector<CString> others;
        UINT count = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            UINT length = ::DragQueryFileA(hDropInfo, i, nullptr, 0);
            std::vector<char> name(length + 1);
            if (!::DragQueryFileA(hDropInfo, i, name.data(), length + 1))
                continue;
            if (CLeafmarkDoc::IsImageFormatSupported(name.data()))
                AddImageFile(name.data());
            else
                others.push_back(name.data());
        }
        CFrameWnd* frame = GetDockingFrame();
        if (frame && !others.empty()) {
            POINT point = {0, 0};
            ::DragQueryPoint(hDropInfo, &point);
            if (HGLOBAL forward = MakeDropHandle(others, point))
                frame->SendMessage(WM_DROPFILES, (WPARAM)forward);
        }
    DEF_CATCH_VOID
    ::DragFinish(hDropInfo);
}

void CCollectionBar::ShowContextMenu()
{
    DEF_TRY("CCollectionBar::ShowContextMenu")
        HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_SHELF_CONTEXT));
        if (!menu)
            return;
        HMENU popup = ::GetSubMenu(menu, 0);
        if (popup) {
            UINT state = MF_BYCOMMAND | (IsSelectedItem() ? MF_ENABLED : MF_GRAYED);
            ::EnableMenuItem(popup, ID_COLLECTION_DELETE, state);
            ::EnableMenuItem(popup, ID_COLLECTION_RENAME, state);
            POINT pt;
            ::GetCursorPos(&pt);
            ::TrackPopupMenu(popup, TPM_CENTERALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr);
        }
        ::DestroyMenu(menu);
    DEF_CATCH_VOID
}

void CCollectionBar::OnCollectionDelete()
{
    DEF_TRY("CCollectionBar::OnCollectionDelete")
        if (IsSelectedItem())
            FreeSelectedListItem();
    DEF_CATCH_VOID
}

void CCollectionBar::OnCollectionRename()
{
    DEF_TRY("CCollectionBar::OnCollectionRename")
        if (!IsSelectedItem())
            return;
        m_List.SetFocus();
        m_List.EditLabel(m_List.GetNextItem(-1, LVNI_SELECTED));
    DEF_CATCH_VOID
}

void CCollectionBar::OnEndLabelEditList(NMHDR* pHeader, LRESULT* pResult)
{
    DEF_TRY("CCollectionBar::OnEndLabelEditList")
        *pResult = 0;
        if (pHeader->code == LVN_ENDLABELEDITA) {
            auto* info = reinterpret_cast<NMLVDISPINFOA*>(pHeader);
            if (info->item.pszText) {
                m_List.SetItemText(info->item.iItem, 0, info->item.pszText);
                *pResult = TRUE;
            }
            return;
        }
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(pHeader);
        if (info->item.pszText) {
            int size = ::WideCharToMultiByte(CP_ACP, 0, info->item.pszText, -1, nullptr, 0, nullptr, nullptr);
            std::vector<char> text(size > 0 ? size : 1);
            ::WideCharToMultiByte(CP_ACP, 0, info->item.pszText, -1, text.data(), (int)text.size(), nullptr, nullptr);
            m_List.SetItemText(info->item.iItem, 0, text.data());
            *pResult = TRUE;
        }
    DEF_CATCH_VOID
}

void CCollectionBar::OnKeyDownList(NMHDR* pHeader, LRESULT* pResult)
{
    DEF_TRY("CCollectionBar::OnKeyDownList")
        *pResult = 0;
        if (reinterpret_cast<NMLVKEYDOWN*>(pHeader)->wVKey == VK_DELETE)
            FreeSelectedListItem();
    DEF_CATCH_VOID
}

void CCollectionBar::OnRClickList(NMHDR*, LRESULT* pResult)
{
    DEF_TRY("CCollectionBar::OnRClickList")
        *pResult = 0;
        ShowContextMenu();
    DEF_CATCH_VOID
}

void CCollectionBar::OnBeginDragList(NMHDR* pHeader, LRESULT* pResult)
{
    DEF_TRY("CCollectionBar::OnBeginDragList")
        *pResult = 0;
        int index = reinterpret_cast<NMLISTVIEW*>(pHeader)->iItem;
        if (index >= 0)
            OnBeginDrag(index);
    DEF_CATCH_VOID
}
