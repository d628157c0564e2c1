// _FIELD_OBJECT_INFO: one document field as the import and export runs see it: the page, the
// fillable object and the object's column in that page's record table. A list of them holds
// every fillable object of the document, pages in order and each page's objects in list
// order; a position in that list is the document-field number the wizard pairs with a
// database column.
#pragma once
#include "fw.h"
#include <cstdint>
#include "fwcoll.h"

class PAGEINFO;
class CTranspBaseClass;

struct _FIELD_OBJECT_INFO {
    PAGEINFO* pPage = nullptr;
    CTranspBaseClass* pObject = nullptr;
    int32_t nIndex = 0;   // the column of the object in the page's table
};

typedef CArray<_FIELD_OBJECT_INFO, const _FIELD_OBJECT_INFO&> CFieldObjectInfoArray;
