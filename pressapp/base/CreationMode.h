// CreationMode: where the next new document comes from. The application parks the mode and its
// source before it creates a document, and the document reads them as it is made
// (CLeafmarkDoc::OnNewDocument). The numbers are fixed: the document's creation switches on them.
#pragma once

enum CreationMode {
    CREATE_EMPTY = 0,
    CREATE_FROM_TEMPLATE = 1,
    CREATE_FROM_IMAGE = 2,
    CREATE_FROM_BITMAP = 3,
    CREATE_FROM_IMAGE_CHANGED = 4,
    CREATE_FROM_BITMAPLIST = 5,
    CREATE_FROM_PAGES = 6,
};
