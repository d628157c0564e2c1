// CDynTable: the record table of one page: one named column (field) per fillable object of
// the page, in the order of the page's fillable objects, and one row (record) per record of
// the document. Cells are CVariant values addressed (record, field), both 0-based.
//
// Invariants: every record holds exactly GetFieldsCount() cells; there may be fields without
// records and, after RemoveAllFields, records without cells.
//
// Archive form (little-endian): int32 version (1), int32 field count F, int32 record count R,
// the F field names as String values, then R x F cell values row by row.
#pragma once
#include <memory>
#include <vector>
#include "Variant.h"

// One record: its cells in field order.
typedef CArray<CVariant, CVariant> CDynRecord;

class CDynTable : public CObject {
public:
    CDynTable();
    CDynTable(const CDynTable& other);
    ~CDynTable() override;
    CDynTable& operator=(const CDynTable& other);

    // Replaces this table by a deep copy of `other`.
    void Copy(const CDynTable& other);
    // Adds the other's fields as new columns after the existing ones, with the other's values
    // in its first rows; rows are added until this table has at least as many as the other.
    // Returns the record count, -1 on failure.
    int Append(const CDynTable& other);
    // InsertField(-1, name): the new column's index.
    int AddField(LPCTSTR name);
    // Inserts a column of NULL cells before `index`; an index below 0 or beyond the last
    // column appends it. Returns the column's index.
    int InsertField(int index, LPCTSTR name);
    // FALSE (and no change) for an index outside the fields.
    BOOL RemoveField(int index);
    // Removes every column; the records stay, without cells.
    void RemoveAllFields();
    // Inserts a record of NULL cells before `index`; an index below 0 or not below the record
    // count appends. Returns the record's index, -1 on failure.
    int InsertRecord(int index);
    int AddRecord();
    // FALSE (and no change) for an index outside the records.
    BOOL RemoveRecord(int index);
    // Removes every record; the fields stay.
    void RemoveAllRecords();

    // A copy of the cell; a NULL value for indexes outside the table.
    CVariant GetFieldValue(int record, int field) const;
    int GetRecordsCount() const { return (int)m_records.size(); }
    int GetFieldsCount() const { return (int)m_names.size(); }
    // The name of a field; empty for an index outside the fields.
    CString GetFieldName(int field) const;
    // The record itself, whose cells can be read and assigned in place. An index outside the
    // records is logged and thrown on (CInvalidArgException).
    CDynRecord& operator[](int record);

    // Stores the archive form, or loads it in place of the table's contents (the stored version
    // is not checked). Damaged input is refused with CArchiveException::badIndex: a negative
    // count, counts whose values cannot fit in what is left of the archive, a field name of
    // a type other than String or NULL, or a damaged value. A failed load leaves the table as
    // it was; every failure is logged and passed on to the caller.
    void Serialize(CArchive& ar) override;

    // The index a current record may take: `index` kept within 0 .. recordsCount - 1, and 0
    // when there are no records (never -1).
    static int ClampRecordIndex(int index, int recordsCount);

    // Records claimed by a stored table without fields, whose records take no bytes: more than
    // this is refused as damaged rather than allocated.
    static const int kMaxRecordsWithoutFields = 1000000;

private:
    std::unique_ptr<CDynRecord> NewRecord() const;
    void Swap(CDynTable& other) noexcept;

    std::vector<std::unique_ptr<CDynRecord>> m_records;
    std::vector<CString> m_names;
};
