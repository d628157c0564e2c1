#include "PdfOptions.h"
#include <cstring>

void SetDefaultPDFOptions(PDFOPTIONS& o) {
    memset(&o, 0, sizeof o);
    o.imageCompression = 1;
    o.compatibility = 1;
    o.streamCompression = 1;
    o.openAfterSave = 1;
    o.unused5 = 1;
    o.checkBoxFields = 1;
    o.warnRotatedText = 1;
}

void SetDefaultPDFOptions2(PDFOPTIONS2& o) {
    memset(&o, 0, sizeof o);
    o.fontEmbedding = 1;
    o.unused1 = 2;
}
