// CCollectionBar: the collection shelf, a dialog bar (template 239) docked at the right that
// keeps overlay objects for reuse. Each entry of its list (control 115) is one object's
// OBJECTDATA block in movable global memory, owned by the shelf from AddItem until the entry
// is freed, with a label the user can rename. The entries are read from the shelf file when
// the bar is created and written back to it when the bar's window is destroyed.
//
// A shelf file that cannot be read whole is moved aside to "<file>.damaged" after the
// message, so that the entries kept from it, stored at exit, never replace the user's file
// silently; when it cannot be moved aside, nothing is stored over it.
//
// Every method runs inside the program's guard and returns its failure value on an error.
#pragma once
#include "fw.h"
#include "fwole.h"
#include "MyFlatButton.h"
#include "MyOleDropTarget.h"

class CCollectionBar : public CDialogBar {
public:
    enum { COLLAPSED_WIDTH = 12 };

    // Reads the collapsed state ("Settings"/"SmallShelf", default 0).
    CCollectionBar();
    ~CCollectionBar() override;

    // Creates the bar from template 239 as child 239 of `pParent`, prepares its list, reads
    // `shelfFile` and registers the bar as a drop target (AcceptDrops).
    // With `acceptDropsLater` the bar takes dropped files and dragged objects only from
    // AcceptDrops on: the start registers its drop target once the main window shows.
    BOOL CreateBar(CWnd* pParent, const char* shelfFile, BOOL acceptDropsLater = FALSE);
    // Accepts dropped files and registers the drop target of dragged objects.
    void AcceptDrops();

    // Appends an entry for the block `hData`, which the shelf takes over, labelled `label`
    // or, when none is given, with the default label of its kind. A block of a kind the
    // shelf does not keep, or one that is not a readable transfer block, is freed and not
    // added. FALSE when nothing was added.
    BOOL AddItem(HGLOBAL hData, const char* label = nullptr);
    // Adds a picture entry made from a copy of the packed DIB `hDib` (the caller keeps
    // `hDib`); nothing for a null handle.
    BOOL AddDIB(HGLOBAL hDib);
    // Adds the first page of an image file as a picture entry.
    BOOL AddImageFile(const char* path);

    // The kind of a block (its second int32), 0 for a null or too short block.
    static int GetItemType(HGLOBAL hData);
    // The number of entries of kind `kind`.
    int GetItemCount(int kind);
    BOOL IsSelectedItem();
    // Frees the entry at `index` and its block; an index outside the list does nothing.
    void FreeListItem(int index);
    void FreeSelectedListItem();
    void FreeAllListItems();

    void LoadCollection();
    void StoreCollection();

    void SetSmall(BOOL bSmall);
    BOOL IsSmall() const { return m_bSmall; }
    const CString& GetShelfFile() const { return m_strShelfFile; }
    CListCtrl& GetList() { return m_List; }
    // The OLE drop target registered for the bar window.
    CMyOleDropTarget& GetDropTarget() { return m_DropTarget; }
    // The block of entry `index`, still owned by the shelf; null outside the list.
    HGLOBAL GetItemBlock(int index);
    // Offers a copy of entry `index`'s block in the one-object clipboard format on `source`,
    // as a drag out of the shelf does. FALSE when there is no such entry.
    BOOL OfferItem(int index, COleDataSource& source);

    // Drag and drop onto the bar, through its drop target; points are in the bar's client
    // coordinates.
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    DROPEFFECT OnDropEx(COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnDropFiles(HDROP hDropInfo);
    // The context menu's commands act on the selected entry; nothing without one.
    void OnCollectionDelete();
    void OnCollectionRename();
    // The list's notifications: a finished rename keeps the new label, Delete frees the
    // selected entry, a right click opens the context menu, a drag offers the entry.
    void OnEndLabelEditList(NMHDR* pHeader, LRESULT* pResult);
    void OnKeyDownList(NMHDR* pHeader, LRESULT* pResult);
    void OnRClickList(NMHDR* pHeader, LRESULT* pResult);
    void OnBeginDragList(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The first-show preparation: the list's pictures, column and colours, then the file.
    void PrepareList();
    void LayoutControls();
    void OnBeginDrag(int index);
    void ShowContextMenu();
    CString DefaultLabel(const uint8_t* block, size_t length, int kind);

    CListCtrl m_List;
    CImageList m_ImageList;
    CString m_strShelfFile;
    BOOL m_bFirstShow = TRUE;
    CMyOleDropTarget m_DropTarget;
    BOOL m_bSmall = FALSE;
    CMyFlatButton m_CollapseButton;
    int m_nCollapsedWidth = COLLAPSED_WIDTH;
    // The shelf file could not be read whole nor moved aside: it is not written over.
    BOOL m_bKeepFile = FALSE;
};
