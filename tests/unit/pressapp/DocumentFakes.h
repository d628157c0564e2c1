// Test helpers for the document: stand-in overlay objects of every kind, a message-box
// watcher, the resource library, and image files made on the spot.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include "LeafmarkDoc.h"
#include "Variant.h"

// An overlay object of any kind with the state the document reads: text, is-field flag,
// checked state and reference point. Its transfer block carries them all.
class FakeObject : public CTranspBaseClass {
public:
    FakeObject(int kind, int page = 0, const char* text = "", BOOL field = FALSE, CPoint at = CPoint(0, 0))
        : CTranspBaseClass(nullptr, page), m_kind(kind), m_text(text), m_field(field), m_at(at)
    {
        ++s_live;
    }
    ~FakeObject() override { --s_live; }

    int GetObjectKind() const override { return m_kind; }
    BOOL IsEmpty() override { return IsText() && m_text.IsEmpty(); }
    CTranspText* AsText() override { return IsText() ? reinterpret_cast<CTranspText*>(this) : nullptr; }
    BOOL IsField() const override { return IsText() && m_field; }
    CPoint GetPlacementPoint() const override { return m_at; }
    // Geometry: a point object at its reference point; the document never moves it.
    void GetAlignRect(RECT* rect) override { *rect = CRect(m_at, m_at); }
    void GetBoundsRect(RECT* rect) override { *rect = CRect(0, 0, 0, 0); }
    void MoveBy(int dx, int dy) override { m_at.Offset(dx, dy); }

    HGLOBAL GetObData() override
    {
        if (s_failBlocks)
            return nullptr;
        SIZE_T size = 40 + m_text.GetLength() + 1;
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        BYTE* p = (BYTE*)::GlobalLock(block);
        int32_t head[] = {(int32_t)size, m_kind, 1, 0};
        memcpy(p, head, sizeof head);
        int32_t fields[] = {m_checked, m_field, m_resolution, 0};
        memcpy(p + 24, fields, sizeof fields);
        memcpy(p + 40, m_text.c_str(), m_text.GetLength() + 1);
        ::GlobalUnlock(block);
        ++s_blocks;
        return block;
    }

    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override
    {
        const BYTE* p = (const BYTE*)::GlobalLock(hData);
        if (!p)
            return nullptr;
        int32_t head[4], fields[4];
        memcpy(head, p, sizeof head);
        memcpy(fields, p + 24, sizeof fields);
        auto* copy = new FakeObject(head[1], nPage, (const char*)(p + 40), fields[1], CPoint(x, y));
        copy->m_checked = fields[0];
        copy->m_resolution = m_resolution;
        copy->m_pView = pView;
        ::GlobalUnlock(hData);
        return copy;
    }

    void SaveFieldValue(CVariant& cell, BOOL bEmptyIsNull) override
    {
        if (IsText()) {
            if (bEmptyIsNull && IsEmpty())
                cell.SetNull();
            else
                cell = m_text;
        } else if (m_kind == OBJKIND_CHECKMARK) {
            cell = (int)m_checked;
        }
    }
    void LoadFieldValue(CVariant& cell) override
    {
        if (IsText())
            m_text = cell.GetString();
        else if (m_kind == OBJKIND_CHECKMARK)
            m_checked = cell.GetIntRef();
    }

    bool IsText() const { return m_kind == OBJKIND_TEXT || m_kind == OBJKIND_TEXTFIELD; }
    CWnd* View() const { return m_pView; }

    int m_kind;
    CString m_text;
    BOOL m_field;
    CPoint m_at;
    int m_checked = 1;
    int m_resolution = 0;

    static int s_live;         // objects alive
    static int s_blocks;       // transfer blocks made
    static bool s_failBlocks;  // GetObData fails
};

// Watches for one message box of this thread while a call runs, records its text and
// answers with the button `answer` (OK unless given). It never leaves the call waiting: a box
// still open `patienceMs` after the answer, and any further box, fail the test with what the
// screen showed and are closed by force.
class BoxWatcher {
public:
    explicit BoxWatcher(int answer = IDOK, DWORD patienceMs = 10000);
    ~BoxWatcher();
    // Stops watching; the text of the box seen, or "" when none appeared.
    std::string Stop();

private:
    void Watch(DWORD thread, int answer, DWORD patienceMs);

    std::atomic<bool> m_stop{false};
    std::string m_text;
    bool m_seen = false;
    std::mutex m_lock;
    std::string m_failure;
    std::thread m_thread;
};

// Loads the resource library (pressapp.eng beside the test program) as the resource source
// for the life of the object.
class ResourceLibrary {
public:
    ResourceLibrary();
    ~ResourceLibrary();
    bool Loaded() const { return m_module != nullptr; }

private:
    HMODULE m_module = nullptr;
    HINSTANCE m_previous = nullptr;
};

// A folder of its own under the temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string Path(const char* name) const { return m_path + name; }

private:
    std::string m_path;
};

// A 24-bit image of the given size and resolution filled with one colour.
void MakeImage(LBitmapBase& bitmap, int width, int height, int dpi, COLORREF color);
// Appends `count` images of width firstWidth, firstWidth + 1, ... (height 4 + index) to the list.
void FillList(LBitmapList& list, int count, int firstWidth, int dpi);
// Writes a file of `pages` pages (a TIFF for more than one) of width 8 + page and the given resolution.
bool WriteImageFile(const std::string& path, int format, int pages, int dpi);

std::unique_ptr<CLeafmarkDoc> NewDocument();

// The whole file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// The page's table: "field names/record 0 cells/record 1 cells...", NULL cells as "-".
std::string Table(CLeafmarkDoc& doc, int page);
// Adds a named object to a page of the document the way the view does: list, then column.
FakeObject* Place(CLeafmarkDoc& doc, int kind, int page, const char* text = "", BOOL field = FALSE);
// Fills `records` records (at least one) through the two objects: record r holds "r<r>" in
// `text` and r % 2 in `check`; the objects then show record 0 and the document is unmodified.
void FillRecords(CLeafmarkDoc& doc, FakeObject* text, FakeObject* check, int records);
