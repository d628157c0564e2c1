// MAILFORMAT: the file formats a document or a page can be mailed in, in the order the mail
// dialog lists them. The identifiers are fixed: the mail dialog returns them and the mail
// command picks the writer by them.
#pragma once
#include "fw.h"

enum {
    MAILFORMAT_PDF = 0,
    MAILFORMAT_TIFF = 1,
    MAILFORMAT_BMP = 2,
    MAILFORMAT_PCX = 3,
    MAILFORMAT_JPEG = 4,
    MAILFORMAT_PNG = 5,
    MAILFORMAT_EMF = 6,
    MAILFORMAT_COUNT = 7
};

struct MAILFORMAT {
    int nId;
    BOOL bMultiPage;            // the format holds every page of a document
    const char* pszName;        // shown in the mail dialog
    const char* pszExtension;   // of the attachment, without the dot
};

// The formats in list order; MAILFORMAT_COUNT entries.
const MAILFORMAT* GetMailFormats();
// The entry of an identifier; NULL for an identifier that names no format.
const MAILFORMAT* FindMailFormat(int nId);
