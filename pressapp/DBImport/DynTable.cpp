#include "DynTable.h"
#include "MyProcs.h"
#include "UtilFn.h"

CDynTable::CDynTable() = default;

CDynTable::CDynTable(const CDynTable& other) : CObject()
{
    DEF_TRY("CDynTable::CDynTable")
        Copy(other);
    DEF_CATCH_VOID
}

CDynTable::~CDynTable() = default;

CDynTable& CDynTable::operator=(const CDynTable& other)
{
    DEF_TRY("=")
        Copy(other);
    DEF_CATCH_VOID
    return *this;
}

std::unique_ptr<CDynRecord> CDynTable::NewRecord() const
{
    std::unique_ptr<CDynRecord> record(new CDynRecord);
    record->SetSize(GetFieldsCount());
    return record;
}

void CDynTable::Swap(CDynTable& other) noexcept
{
    m_records.swap(other.m_records);
    m_names.swap(other.m_names);
}

void CDynTable::Copy(const CDynTable& other)
{
    DEF_TRY("CDynTable::Copy")
        // Built aside and swapped in: a failure leaves this table whole, and copying a
        // table onto itself keeps it.
        CDynTable copy;
        copy.m_names = other.m_names;
        for (const auto& source : other.m_records) {
            std::unique_ptr<CDynRecord> record = copy.NewRecord();
            for (int field = 0; field < copy.GetFieldsCount(); ++field)
                (*record)[field] = (*source)[field];
            copy.m_records.push_back(std::move(record));
        }
        Swap(copy);
    DEF_CATCH_VOID
}

int CDynTable::Append(const CDynTable& other)
{
    DEF_TRY("CDynTable::Append")
        if (&other == this) {
            CDynTable copy(other);
            return Append(copy);
        }
        const int firstNew = GetFieldsCount();
        for (const CString& name : other.m_names)
            InsertField(-1, name);
        while (GetRecordsCount() < other.GetRecordsCount())
            AddRecord();
        for (int field = firstNew; field < GetFieldsCount(); ++field)
            for (int record = 0; record < other.GetRecordsCount(); ++record)
                (*m_records[record])[field] = (*other.m_records[record])[field - firstNew];
        return GetRecordsCount();
    DEF_CATCH(-1)
}

int CDynTable::AddField(LPCTSTR name)
{
    DEF_TRY("CDynTable::AddField")
        return InsertField(-1, name);
    DEF_CATCH(0)
}

int CDynTable::InsertField(int index, LPCTSTR name)
{
    DEF_TRY("CDynTable::InsertField")
        const int newCount = GetFieldsCount() + 1;
        if (index < 0 || index >= newCount) {
            for (auto& record : m_records)
                record->SetSize(newCount);
            m_names.push_back(name);
            return newCount - 1;
        }
        for (auto& record : m_records)
            record->InsertAt(index, CVariant());
        m_names.insert(m_names.begin() + index, name);
        return index;
    DEF_CATCH(0)
}

BOOL CDynTable::RemoveField(int index)
{
    DEF_TRY("CDynTable::RemoveField")
        if (index < 0 || index >= GetFieldsCount())
            return FALSE;
        for (auto& record : m_records)
            record->RemoveAt(index);
        m_names.erase(m_names.begin() + index);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDynTable::RemoveAllFields()
{
    DEF_TRY("CDynTable::RemoveAllFields")
        while (GetFieldsCount() > 0 && RemoveField(GetFieldsCount() - 1)) {
        }
    DEF_CATCH_VOID
}

int CDynTable::InsertRecord(int index)
{
    DEF_TRY("CDynTable::InsertRecord")
        std::unique_ptr<CDynRecord> record = NewRecord();
        if (index < 0 || index >= GetRecordsCount()) {
            m_records.push_back(std::move(record));
            return GetRecordsCount() - 1;
        }
        m_records.insert(m_records.begin() + index, std::move(record));
        return index;
    DEF_CATCH(-1)
}

int CDynTable::AddRecord()
{
    return InsertRecord(-1);
}

BOOL CDynTable::RemoveRecord(int index)
{
    DEF_TRY("CDynTable::RemoveRecord")
        if (index < 0 || index >= GetRecordsCount())
            return FALSE;
        m_records.erase(m_records.begin() + index);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDynTable::RemoveAllRecords()
{
    DEF_TRY("CDynTable::RemoveAllRecords")
        m_records.clear();
    DEF_CATCH_VOID
}

CVariant CDynTable::GetFieldValue(int record, int field) const
{
    DEF_TRY("CDynTable::GetFieldValue")
        if (record < 0 || record >= GetRecordsCount())
            AfxThrowInvalidArgException();
        return (*m_records[record])[field];
    DEF_CATCH(CVariant())
}

CString CDynTable::GetFieldName(int field) const
{
    DEF_TRY("CDynTable::GetFieldName")
        return field >= 0 && field < GetFieldsCount() ? m_names[field] : CString();
    DEF_CATCH(CString())
}

CDynRecord& CDynTable::operator[](int record)
{
    DEF_TRY("CDynTable::operator []")
        if (record < 0 || record >= GetRecordsCount())
            AfxThrowInvalidArgException();
        return *m_records[record];
    DEF_CATCH_RETHROW
}

void CDynTable::Serialize(CArchive& ar)
{
    DEF_TRY("CDynTable::Serialize")
        if (ar.IsStoring()) {
            ar << (int32_t)1 << (int32_t)GetFieldsCount() << (int32_t)GetRecordsCount();
            for (const CString& name : m_names) {
                CVariant value(name);
                value.Serialize(ar);
            }
            for (auto& record : m_records)
                for (int field = 0; field < GetFieldsCount(); ++field)
                    (*record)[field].Serialize(ar);
            return;
        }

        int32_t version = 0, fields = 0, records = 0;
        ar >> version >> fields;
        // Every stored value takes at least its 4-byte type code: the names take 4 x F bytes
        // and the cells 4 x R x F, so counts that cannot fit are damage, found before any
        // allocation. Records without fields take no bytes and have a fixed bound instead.
        if (fields < 0 || (ULONGLONG)fields > ar.Remaining() / 4)
            ThrowBadArchiveData(ar);
        ar >> records;
        if (records < 0)
            ThrowBadArchiveData(ar);
        if (fields == 0 ? records > kMaxRecordsWithoutFields
                        : (ULONGLONG)records + 1 > ar.Remaining() / (4 * (ULONGLONG)fields))
            ThrowBadArchiveData(ar);

        CDynTable loaded;
        for (int32_t field = 0; field < fields; ++field) {
            CVariant name;
            name.Serialize(ar);
            // Names are texts: a stored number, date or byte array is not a name.
            if (name.GetType() != VALUE_NULL && name.GetType() != VALUE_STRING)
                ThrowBadArchiveData(ar);
            loaded.m_names.push_back(name.GetLPCTSTR());
        }
        loaded.m_records.reserve(records);
        for (int32_t index = 0; index < records; ++index) {
            loaded.m_records.push_back(loaded.NewRecord());
            CDynRecord& record = *loaded.m_records.back();
            for (int32_t field = 0; field < fields; ++field)
                record[field].Serialize(ar);
        }
        Swap(loaded);
    DEF_CATCH_RETHROW
}

int CDynTable::ClampRecordIndex(int index, int recordsCount)
{
    if (index >= recordsCount)
        index = recordsCount - 1;
    return index < 0 ? 0 : index;
}
