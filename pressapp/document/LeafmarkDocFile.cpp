// CLeafmarkDoc: the native template file (header, document block, tagged records; see
// NativeDocFile.h for the layout).
//
// Reading checks the whole file over its bytes first (CheckNativeDocFile), then builds every
// page, object, erase list and table apart from the document, and only when all of it was read
// puts it into the document: a damaged file leaves nothing half-read behind, in a new document
// as in a merge.
#include "LeafmarkDoc.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include "MyProcs.h"
#include "NativeDocFile.h"
#include "TranspCheckMark.h"
#include "TranspCircle.h"
#include "TranspEllipse.h"
#include "TranspFreehand.h"
#include "TranspImage.h"
#include "TranspLine.h"
#include "TranspRectangle.h"
#include "TranspText.h"
#include "TranspTextField.h"
#include "TransparentEdit.h"
#include "lmemfile.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

BOOL HasTemplateExtension(const CString& path)
{
    CString ext = ExtractFileExt(path);
    ext.MakeLower();
    CString templateExt;
    templateExt.LoadString(IDS_TEMPLATE_EXTENSION);
    return !templateExt.IsEmpty() && ext == templateExt;
}

CString ArchivePath(CArchive& ar)
{
    return ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
}

[[noreturn]] void Refuse(UINT message, const CString& path)
{
    ErrorBox(message);
    AfxThrowArchiveException(CArchiveException::genericException, path);
}

// The object of a record tag, made for the reader: no view, page 0.
CTranspBaseClass* NewObjectOfTag(int32_t tag, CTranspText*& text)
{
    text = nullptr;
    switch (tag) {
    case NTAG_TEXT:
        return text = new CTranspText();
    case NTAG_TEXTFIELD: {
        CTranspTextField* field = new CTranspTextField();
        text = field->GetTextObject();
        return field->GetFrameObject();
    }
    case NTAG_CHECKMARK:
        return new CTranspCheckMark(nullptr, 0);
    case NTAG_RECTANGLE:
        return new CTranspRectangle(nullptr, 0);
    case NTAG_ELLIPSE:
        return new CTranspEllipse(nullptr, 0);
    case NTAG_LINE:
        return new CTranspLine(nullptr, 0);
    case NTAG_CIRCLE:
        return new CTranspCircle(nullptr, 0);
    case NTAG_FREEHAND:
        return new CTranspFreehand(nullptr, 0);
    case NTAG_PICTURE:
        return new CTranspImage(nullptr, 0);
    default:
        return nullptr;
    }
}

// The record tag of an object by its run-time type, in the order the writer asks; 0 for none.
int32_t TagOfObject(CTranspBaseClass* object)
{
    if (CTranspTextField::FromObject(object))
        return NTAG_TEXTFIELD;
    if (dynamic_cast<CTranspText*>(object))
        return NTAG_TEXT;
    if (dynamic_cast<CTranspCheckMark*>(object))
        return NTAG_CHECKMARK;
    if (dynamic_cast<CTranspCircle*>(object))
        return NTAG_CIRCLE;
    if (dynamic_cast<CTranspEllipse*>(object))
        return NTAG_ELLIPSE;
    if (dynamic_cast<CTranspFreehand*>(object))
        return NTAG_FREEHAND;
    if (dynamic_cast<CTranspImage*>(object))
        return NTAG_PICTURE;
    if (dynamic_cast<CTranspLine*>(object))
        return NTAG_LINE;
    if (dynamic_cast<CTranspRectangle*>(object))
        return NTAG_RECTANGLE;
    return 0;
}

// What a file holds for the pages, read apart from the document.
struct StagedObject {
    CTranspBaseClass* object = nullptr;   // the part lists hold
    BOOL field = FALSE;
    BOOL fillable = FALSE;
};

struct StagedPage {
    std::unique_ptr<PAGEINFO> images;      // the image read for this page, when the file has one
    BOOL hasImage = FALSE;
    CPoint position;
    BOOL hasPosition = FALSE;
    std::unique_ptr<CEraseList> erase;
    std::vector<std::unique_ptr<CDynTable>> tables;
};

}  // namespace

void CLeafmarkDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoringSerialize(ar);
    else
        LoadingSerialize(ar);
}

void CLeafmarkDoc::WriteStringInArchive(CArchive& ar, const CString& text)
{
    ar << (int32_t)(text.GetLength() + 1);
    ar.Write((const char*)text, (UINT)text.GetLength() + 1);
}

void CLeafmarkDoc::ReadStringFromArchive(CArchive& ar, CString& text)
{
    const int32_t k = ReadArchiveLength(ar);
    std::vector<char> bytes((size_t)k + 1, 0);
    ar.ReadExact(bytes.data(), (UINT)k);
    text = bytes.data();
}

// --- Writer ---------------------------------------------------------------------------------

void CLeafmarkDoc::StoringSerialize(CArchive& ar)
{
    // A failure reaches the framework's save, which keeps the old file and the document's
    // modified state and tells the user; the guard logs it on the way.
    DEF_TRY("CLeafmarkDoc::StoringSerialize")
        const CString path = m_strSavingPath.IsEmpty() ? ArchivePath(ar) : m_strSavingPath;
        if (!HasTemplateExtension(path))
            AfxThrowArchiveException(CArchiveException::genericException, path);
        if (!m_bTemplate)
            m_bTemplate = 1;

        NATIVEFILE head;
        head.version = NATIVE_VERSION;
        head.unitScale = m_dUnitScale;
        head.printOffsetX = m_PrintOffset.x;
        head.printOffsetY = m_PrintOffset.y;
        head.reserved = m_nReserved;
        head.pageCount = m_nPageCount;
        head.templateFlag = 1;
        head.curRecord = m_nCurRecord;
        std::memcpy(head.counters, m_NameCounters, sizeof head.counters);
        const BYTE* options = reinterpret_cast<const BYTE*>(&m_DocOptions);
        head.docOptions.assign(options, options + sizeof m_DocOptions);
        const std::vector<uint8_t> bytes = EncodeNativeHead(head);
        ar.Write(bytes.data(), (UINT)bytes.size());

        BOOL anyImage = FALSE;
        for (POSITION pos = m_PagesList.GetHeadPosition(); pos && !anyImage;)
            anyImage = m_PagesList.GetNext(pos)->HasImage();
        if (anyImage) {
            // The length counts the head and the positions; version 2 writes no path.
            ar << (int32_t)NTAG_IMAGES << (int32_t)(48 + 8 * m_nPageCount);
            SerializeImage(ar);
        }

        DoFieldsExchange(TRUE);
        int p = 0;
        for (POSITION pagePos = m_PagesList.GetHeadPosition(); pagePos; ++p) {
            PAGEINFO* page = m_PagesList.GetNext(pagePos);
            page->m_FieldObjectsList.RemoveAll();
            // The column of a text left out is left out of the table written, where it stands.
            int column = 0, skippedColumn = -1;
            for (POSITION objPos = page->m_ObjectsList.GetHeadPosition(); objPos;) {
                CTranspBaseClass* object = page->m_ObjectsList.GetNext(objPos);
                const int32_t tag = TagOfObject(object);
                const BOOL fillable = IsFillable(object);
                CTranspText* text = nullptr;
                if (tag == NTAG_TEXTFIELD)
                    text = CTranspTextField::FromObject(object)->GetTextObject();
                else if (tag == NTAG_TEXT)
                    text = dynamic_cast<CTranspText*>(object);
                if (tag == NTAG_TEXT && !text->IsField() && IsTextBeingEdited(object) && text->IsEmpty() &&
                    AllValuesOfDBFieldIsNull(object)) {
                    skippedColumn = column++;
                    continue;
                }
                if (fillable)
                    ++column;
                if (!tag)
                    continue;
                if (text) {
                    if (text->IsField())
                        page->m_FieldObjectsList.AddTail(object);
                    const CString shown = text->GetText();
                    if (!shown.IsEmpty())
                        text->SetField(FALSE);
                    ar << tag << (int32_t)((tag == NTAG_TEXT ? 144 : 152) + shown.GetLength());
                    if (tag == NTAG_TEXTFIELD)
                        CTranspTextField::FromObject(object)->Serialize(ar);
                    else
                        text->Serialize(ar);
                } else {
                    // The length is the body's, but a picture's counts four bytes less, as
                    // files have always had it.
                    CMemFile body;
                    {
                        CArchive out(&body, CArchive::store);
                        object->Serialize(out);
                        out.Close();
                    }
                    const std::vector<BYTE>& written = body.Data();
                    ar << tag << (int32_t)(written.size() - (tag == NTAG_PICTURE ? 4 : 0));
                    ar.Write(written.data(), (UINT)written.size());
                }
                WriteStringInArchive(ar, object->GetObjectName());
            }
            if (!page->m_EraseList.IsEmpty()) {
                ar << (int32_t)NTAG_ERASE;
                page->m_EraseList.Serialize(ar, p);
            }
            ar << (int32_t)NTAG_TABLE << (int32_t)0 << (int32_t)p;
            if (skippedColumn >= 0) {
                CDynTable written(page->m_DBTable);
                written.RemoveField(skippedColumn);
                written.Serialize(ar);
            } else {
                page->m_DBTable.Serialize(ar);
            }
        }
        ar << (int32_t)NTAG_END;
    DEF_CATCH_RETHROW
}

void CLeafmarkDoc::SerializeImage(CArchive& ar)
{
    DEF_TRY("CLeafmarkDoc::SerializeImage")
        if (ar.IsStoring()) {
            uint8_t head[NATIVE_IMAGE_HEAD_SIZE] = {};
            const int32_t values[] = {NATIVE_IMAGE_HEAD_SIZE, 2};
            std::memcpy(head, values, sizeof values);
            std::memcpy(head + 16, &m_nPageCount, 4);
            ar << (int32_t)NATIVE_IMAGE_HEAD_SIZE;
            ar.Write(head, sizeof head);
            for (POSITION pos = m_PagesList.GetHeadPosition(); pos;) {
                PAGEINFO* page = m_PagesList.GetNext(pos);
                ar << (int32_t)page->m_ImagePos.x << (int32_t)page->m_ImagePos.y;
                page->SerializeBitmapPNG(ar, TRUE);
            }
            return;
        }
        std::vector<PAGEINFO*> pages;
        for (POSITION pos = m_PagesList.GetHeadPosition(); pos;)
            pages.push_back(m_PagesList.GetNext(pos));
        ReadImageBlock(ar, pages, m_bMerge ? nullptr : &m_strImagePath, FALSE);
    DEF_CATCH_RETHROW
}

int CLeafmarkDoc::ReadImageBlock(CArchive& ar, const std::vector<PAGEINFO*>& pages, CString* pImagePath,
                                 BOOL bChunksChecked)
{
    int32_t h = 0;
    ar >> h;
    if (h < 0 || h > NATIVE_IMAGE_HEAD_SIZE)
        ThrowBadArchiveData(ar);
    uint8_t head[NATIVE_IMAGE_HEAD_SIZE] = {};
    ar.ReadExact(head, (UINT)h);
    int32_t version = 0, count = 0;
    std::memcpy(&version, head + 4, 4);
    std::memcpy(&count, head + 16, 4);
    if (count < 0 || (size_t)count > pages.size())
        ThrowBadArchiveData(ar);
    LBuffer buffer;   // one for every page's image record
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0, y = 0;
        ar >> x >> y;
        pages[(size_t)i]->m_ImagePos.SetPoint(x, y);
        if (version > 1)
            pages[(size_t)i]->ReadImageRecord(ar, buffer, FALSE, bChunksChecked);
    }
    if (version == 1) {
        CString stored;
        ReadString(ar, stored);
        if (pImagePath) {
            *pImagePath = stored;
            if (::GetFileAttributesA(stored) == INVALID_FILE_ATTRIBUTES) {
                const CString file = ArchivePath(ar);
                const int slash = std::max(file.ReverseFind('\\'), file.ReverseFind('/'));
                const int storedSlash = std::max(stored.ReverseFind('\\'), stored.ReverseFind('/'));
                *pImagePath = file.Left(slash + 1) + stored.Mid(storedSlash + 1);
            }
        }
    }
    return count;
}

// --- Reader ---------------------------------------------------------------------------------

void CLeafmarkDoc::LoadingSerialize(CArchive& ar)
{
    const CString path = ArchivePath(ar);
    if (!HasTemplateExtension(path))
        AfxThrowArchiveException(CArchiveException::genericException, path);

    // The whole file, checked before anything is taken from it.
    const ULONGLONG remaining = ar.Remaining();
    if (remaining > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::badIndex, path);
    // Read straight into one block of the file's size: memory that grows as it is filled is
    // fresh memory, and copied, at every step.
    std::vector<BYTE> whole((size_t)remaining);
    if (remaining)
        ar.ReadExact(whole.data(), (UINT)remaining);
    CMemFile memory(std::move(whole));
    NATIVEFILE file;
    switch (CheckNativeDocFile(memory.Data().data(), memory.Data().size(), file)) {
    case NATIVE_OK:
        break;
    case NATIVE_CUT:
        AfxThrowArchiveException(CArchiveException::endOfFile, path);
    case NATIVE_BAD_MAGIC:
        Refuse(IDP_NOT_A_TEMPLATE, path);
    case NATIVE_NEWER_VERSION:
        Refuse(IDP_FILE_TOO_NEW, path);
    default:
        AfxThrowArchiveException(CArchiveException::badIndex, path);
    }
    int32_t pageMatch = 1;
    if (m_bMerge) {
        if (file.pageCount == 0 || file.pageCount == 1)
            pageMatch = 0;
        else if (file.pageCount != m_nPageCount)
            Refuse(IDP_MERGE_PAGE_COUNT, path);
    }
    m_bPageMatch = pageMatch;

    // The pages the document will have, and what the file gives each.
    const int pageCount = m_bMerge ? m_nPageCount : (file.pageCount ? file.pageCount : 1);
    std::vector<StagedPage> staged((size_t)pageCount);
    std::vector<StagedObject> objects;
    struct ObjectsOwner {
        std::vector<StagedObject>& list;
        ~ObjectsOwner()
        {
            for (StagedObject& o : list)
                delete o.object;
        }
    } owner{objects};
    // A merge into a document of another page count puts every object on the active page.
    const int activePage = m_bMerge && !pageMatch ? GetFirstViewActivePage() : -1;
    // The document page a page of the file goes to: itself, or in a merge of a one-page file
    // the active page; -1 for a page the document does not have.
    auto target = [&](int32_t filePage) -> int {
        if (activePage >= 0)
            return filePage == 0 ? activePage : -1;
        return filePage >= 0 && filePage < pageCount ? filePage : -1;
    };
    CString imagePath = m_strImagePath;
    const double scaleBefore = CTranspBaseClass::GetUnitScale();
    try {
        for (const NATIVERECORD& record : file.records) {
            memory.Seek((LONGLONG)record.offset, CFile::begin);
            CArchive in(&memory, CArchive::load);
            if (NativeObjectRecordSize(record.tag)) {
                CTranspText* text = nullptr;
                objects.push_back(StagedObject());
                CTranspBaseClass* object = objects.back().object = NewObjectOfTag(record.tag, text);
                if (record.tag == NTAG_TEXTFIELD)
                    CTranspTextField::FromObject(object)->Serialize(in);
                else
                    object->Serialize(in);
                if (activePage >= 0)
                    object->SetPageNumber(activePage);
                objects.back().field = text && text->IsField();
                objects.back().fillable = IsFillable(object);
                CString name;
                ReadStringFromArchive(in, name);
                object->SetObjectName(name);
                continue;
            }
            switch (record.tag) {
            case NTAG_IMAGES: {
                std::vector<PAGEINFO*> pages;
                for (int i = 0; target(i) >= 0; ++i) {
                    StagedPage& page = staged[(size_t)target(i)];
                    page.images.reset(new PAGEINFO(this));
                    pages.push_back(page.images.get());
                }
                // The file check has gone over every PNG's chunks and CRCs.
                const int count = ReadImageBlock(in, pages, m_bMerge ? nullptr : &imagePath, TRUE);
                for (int i = 0; i < count; ++i) {
                    StagedPage& page = staged[(size_t)target(i)];
                    page.hasPosition = TRUE;
                    page.position = page.images->m_ImagePos;
                }
                break;
            }
            case NTAG_ERASE_PAGE0:
            case NTAG_ERASE: {
                if (record.tag == NTAG_ERASE) {
                    int32_t index = 0;
                    in >> index;
                }
                // A list of a page the document does not have is passed over.
                const int page = target(record.page);
                if (page < 0)
                    break;
                std::unique_ptr<CEraseList> list(new CEraseList);
                list->Serialize(in, page);
                staged[(size_t)page].erase = std::move(list);
                break;
            }
            case NTAG_TABLE: {
                int32_t index = 0;
                in >> index;
                const int page = target(index);
                if (page < 0)
                    break;
                std::unique_ptr<CDynTable> table(new CDynTable);
                table->Serialize(in);
                staged[(size_t)page].tables.push_back(std::move(table));
                break;
            }
            default:
                break;
            }
        }
    } catch (...) {
        CTranspBaseClass::SetUnitScale(scaleBefore);
        throw;
    }

    // Everything was read: from here on the document changes.
    m_dUnitScale = file.unitScale;
    m_PrintOffset.SetPoint(file.printOffsetX, file.printOffsetY);
    m_nReserved = file.reserved;
    m_nCurRecord = file.curRecord;
    std::memcpy(m_NameCounters, file.counters, sizeof m_NameCounters);
    if (!file.docOptions.empty())
        std::memcpy(&m_DocOptions, file.docOptions.data(), sizeof m_DocOptions);

    std::vector<int> fillable((size_t)pageCount, 0);
    if (!m_bMerge) {
        DeleteAllObjectsAndPages();
        for (StagedPage& s : staged) {
            PAGEINFO* page = s.images ? s.images.release() : new PAGEINFO(this);
            page->m_ImagePos = s.hasPosition ? s.position : CPoint(0, 0);
            page->SetImageModified(FALSE);
            page->m_DBTable.RemoveAllRecords();
            page->m_DBTable.AddRecord();
            m_PagesList.AddTail(page);
        }
        m_nPageCount = pageCount;
        m_strImagePath = imagePath;
    } else {
        for (int i = 0; i < pageCount; ++i) {
            PAGEINFO* page = GetPageInfo(i);
            StagedPage& s = staged[(size_t)i];
            fillable[(size_t)i] = page->m_DBTable.GetFieldsCount();
            if (s.hasPosition)
                page->m_ImagePos = s.position;
            if (s.images && s.images->HasImage() && page->CopyImageFrom(*s.images))
                page->SetImageModified(TRUE);
        }
    }
    for (int i = 0; i < pageCount; ++i) {
        PAGEINFO* page = GetPageInfo(i);
        StagedPage& s = staged[(size_t)i];
        if (s.erase) {
            page->m_EraseList.RemoveAllEntries();
            for (POSITION pos = s.erase->GetHeadPosition(); pos;)
                page->m_EraseList.AddCopy(*s.erase->GetNext(pos));
        }
        for (std::unique_ptr<CDynTable>& table : s.tables) {
            if (page->m_DBTable.GetFieldsCount() > 0)
                page->m_DBTable.Append(*table);
            else
                page->m_DBTable.Copy(*table);
        }
    }
    for (StagedObject& staged_object : objects) {
        CTranspBaseClass* object = staged_object.object;
        staged_object.object = nullptr;
        PAGEINFO* page = GetPageInfo(object->GetPageNumber());
        if (!page) {
            delete object;   // an object of a page the document does not have
            continue;
        }
        // Names stay unique in the document a file is merged into.
        if (m_bMerge && ObjectNameExists(object->GetObjectName()))
            object->SetObjectName(GetUniqueObjectName(object, TRUE));
        page->m_ObjectsList.AddTail(object);
        if (staged_object.field)
            page->m_FieldObjectsList.AddTail(object);
        if (staged_object.fillable)
            ++fillable[(size_t)object->GetPageNumber()];
    }
    // Each page's table keeps a column per fillable object, and every table as many records.
    int records = 0;
    for (int i = 0; i < pageCount; ++i) {
        CDynTable& table = GetPageInfo(i)->m_DBTable;
        while (table.GetFieldsCount() > fillable[(size_t)i])
            table.RemoveField(table.GetFieldsCount() - 1);
        records = std::max(records, table.GetRecordsCount());
    }
    for (int i = 0; i < pageCount && records > 0; ++i) {
        CDynTable& table = GetPageInfo(i)->m_DBTable;
        while (table.GetRecordsCount() < records)
            table.AddRecord();
    }
    CorrectBug();
    DoFieldsExchange(FALSE);
    MainFrameUpdateTools();
}

// --- The older reader -----------------------------------------------------------------------

void CLeafmarkDoc::LoadingSerialize2(CArchive& ar)
{
    DEF_TRY("CLeafmarkDoc::LoadingSerialize2")
        CString imageName;
        ar >> imageName;
        // Objects of the framework's serialization: a new class (0xFFFF, schema, name length,
        // name) or the index of the class met before; only the older edit object occurs.
        std::vector<std::unique_ptr<CTranspBaseClass>> made;
        bool classSeen = false;
        for (;;) {
            int32_t tag = 0;
            ar >> tag;
            if (tag == 0)
                break;
            if (tag != 1)
                continue;
            WORD classTag = 0;
            ar >> classTag;
            if (classTag == 0xFFFF) {
                WORD schema = 0, length = 0;
                ar >> schema >> length;
                if (length > ar.Remaining())
                    ThrowBadArchiveData(ar);
                std::string name(length, '\0');
                if (length)
                    ar.ReadExact(&name[0], length);
                if (name != "CTransparentEdit" || schema != 0)
                    AfxThrowArchiveException(CArchiveException::badClass, ArchivePath(ar));
                classSeen = true;
            } else if (!(classTag & 0x8000) || !classSeen) {
                AfxThrowArchiveException(CArchiveException::badClass, ArchivePath(ar));
            }
            CTransparentEdit edit;
            edit.Serialize(ar);
            if (edit.IsCheckMark()) {
                made.emplace_back(new CTranspCheckMark(nullptr, edit.GetCheckMarkRect(), edit.GetColor(), 0, 0));
            } else {
                TEXTSTYLE style = {};
                std::memcpy(&style, edit.GetStyleBytes(), CTransparentEdit::STYLE_SIZE);
                const CPoint at = edit.GetPosition();
                made.emplace_back(new CTranspText(nullptr, at.x, at.y, style, edit.GetText(), 0, TRUE));
            }
        }
        for (std::unique_ptr<CTranspBaseClass>& object : made)
            if (AddObjectToList(object.get()))
                object.release();
        if (!m_bMerge) {
            const CString file = ArchivePath(ar);
            const int slash = std::max(file.ReverseFind('\\'), file.ReverseFind('/'));
            const int storedSlash = std::max(imageName.ReverseFind('\\'), imageName.ReverseFind('/'));
            const CString stored = imageName.Mid(storedSlash + 1);
            if (!OpenImage(file.Left(slash + 1) + stored))
                AfxThrowArchiveException(CArchiveException::genericException, stored);
        }
    DEF_CATCH_VOID
}
