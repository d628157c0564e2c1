#include "DocumentFakes.h"
#include <gtest/gtest.h>
#include "DialogScript.h"
#include <fstream>
#include <iterator>
#include <vector>

int FakeObject::s_live = 0;
int FakeObject::s_blocks = 0;
bool FakeObject::s_failBlocks = false;

namespace {

BOOL CALLBACK FindBox(HWND window, LPARAM param)
{
    char className[16] = "";
    ::GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0 && ::IsWindowVisible(window)) {
        *(HWND*)param = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BoxWatcher::BoxWatcher(int answer, DWORD patienceMs)
{
    DWORD thread = ::GetCurrentThreadId();
    m_thread = std::thread([this, thread, answer, patienceMs] { Watch(thread, answer, patienceMs); });
}

void BoxWatcher::Watch(DWORD thread, int answer, DWORD patienceMs)
{
    HWND answered = nullptr;
    DWORD answeredAt = 0;
    // Polls until the call under test has returned.
    while (!m_stop) {
        if (answered && ::IsWindow(answered) && ::IsWindowVisible(answered)) {
            if (::GetTickCount() - answeredAt >= patienceMs) {
                std::string seen = "box \"" + m_text + "\" still open " + std::to_string(patienceMs) +
                                   " ms after the answer " + std::to_string(answer) + "; on the screen:\n" +
                                   DialogScript::Screen();
                {
                    std::lock_guard<std::mutex> hold(m_lock);
                    if (m_failure.empty())
                        m_failure = seen;
                }
                DialogScript::ForceClose(answered, 2000);
                answered = nullptr;
            }
            ::Sleep(10);
            continue;
        }
        HWND box = nullptr;
        ::EnumThreadWindows(thread, FindBox, (LPARAM)&box);
        if (!box) {
            ::Sleep(10);
            continue;
        }
        char text[512] = "";
        ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        if (!m_seen) {
            m_text = text;
            m_seen = true;
            answered = box;
            answeredAt = ::GetTickCount();
            ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), (LPARAM)::GetDlgItem(box, answer));
            continue;
        }
        std::string seen = "a second box \"" + std::string(text) + "\" after \"" + m_text + "\"; on the screen:\n" +
                           DialogScript::Screen();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_failure.empty())
                m_failure = seen;
        }
        DialogScript::ForceClose(box, 2000);
    }
}

BoxWatcher::~BoxWatcher()
{
    Stop();
}

std::string BoxWatcher::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_failure.empty()) {
        ADD_FAILURE() << m_failure;
        m_failure.clear();
    }
    return m_seen ? m_text : std::string();
}

ResourceLibrary::ResourceLibrary()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    m_module = ::LoadLibraryA((folder + "pressapp.eng").c_str());
    m_previous = AfxGetResourceHandle();
    if (m_module)
        AfxSetResourceHandle(m_module);
}

ResourceLibrary::~ResourceLibrary()
{
    AfxSetResourceHandle(m_previous);
    if (m_module)
        ::FreeLibrary(m_module);
}

TempFolder::TempFolder()
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    char unique[MAX_PATH] = "";
    ::GetTempFileNameA(temp, "ldt", 0, unique);
    ::DeleteFileA(unique);
    ::CreateDirectoryA(unique, nullptr);
    m_path = std::string(unique) + "\\";
}

TempFolder::~TempFolder()
{
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((m_path + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileA((m_path + found.cFileName).c_str());
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(m_path.c_str());
}

void MakeImage(LBitmapBase& bitmap, int width, int height, int dpi, COLORREF color)
{
    bitmap.Create(width, height, 24);
    bitmap.Fill(color);
    bitmap.SetXResolution(dpi);
    bitmap.SetYResolution(dpi);
}

void FillList(LBitmapList& list, int count, int firstWidth, int dpi)
{
    for (int index = 0; index < count; ++index) {
        LBitmapBase bitmap;
        MakeImage(bitmap, firstWidth + index, 4 + index, dpi, RGB(10 * index, 20, 30));
        list.InsertItem(&bitmap);
    }
}

bool WriteImageFile(const std::string& path, int format, int pages, int dpi)
{
    LBitmapList list;
    FillList(list, pages, 8, dpi);
    return list.Save(path.c_str(), format, 24, 2) == SUCCESS;
}

std::unique_ptr<CLeafmarkDoc> NewDocument()
{
    return std::unique_ptr<CLeafmarkDoc>(static_cast<CLeafmarkDoc*>(RUNTIME_CLASS(CLeafmarkDoc)->CreateObject()));
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void FillRecords(CLeafmarkDoc& doc, FakeObject* text, FakeObject* check, int records)
{
    for (int r = 0; r < records; ++r) {
        if (r)
            doc.AddRecord();
        doc.SetCurRecord(r);
        text->m_text.Format("r%d", r);
        check->m_checked = r % 2;
        doc.DoFieldsExchange(TRUE);
    }
    doc.SetCurRecord(0);
    doc.DoFieldsExchange(FALSE);
    doc.SetModifiedFlag(FALSE);
}

std::string Table(CLeafmarkDoc& doc, int page)
{
    CDynTable& table = doc.GetPageInfo(page)->m_DBTable;
    std::string text;
    for (int f = 0; f < table.GetFieldsCount(); ++f)
        text += (f ? "," : "") + std::string(table.GetFieldName(f));
    for (int r = 0; r < table.GetRecordsCount(); ++r) {
        text += "/";
        for (int f = 0; f < table.GetFieldsCount(); ++f) {
            CVariant cell = table.GetFieldValue(r, f);
            text += (f ? "," : "") + std::string(cell.GetType() == VALUE_NULL ? "-" : (const char*)cell.GetString());
        }
    }
    return text;
}

FakeObject* Place(CLeafmarkDoc& doc, int kind, int page, const char* text, BOOL field)
{
    FakeObject* object = new FakeObject(kind, page, text, field, CPoint(100 * page + 7, 11));
    object->SetObjectName(doc.GetUniqueObjectName(object, TRUE));
    doc.AddObjectToList(object);
    if (field)
        doc.AddFieldObjectToList(object);
    if (CLeafmarkDoc::IsFillable(object))
        doc.AddDBField(object, page);
    return object;
}
