// The PDF settings of the main frame, which the PDF options page edits and the PDF save passes
// to the PDF component. Plain records, stored whole in the registry.
#pragma once
#include <cstddef>
#include <cstdint>

// PDF settings, stored whole as the binary value "PDFOptions" of "Settings": 15 int32 in this
// order. The PDF options page edits them; saving a PDF passes most of them to the PDF component.
#pragma pack(push, 4)
struct PDFOPTIONS {
    int32_t imageCompression;   // index into the page's image list
    int32_t level;              // no control edits it
    int32_t compatibility;      // index; a document with its own PDF option value overrides it
    int32_t streamCompression;  // compress page contents
    int32_t openAfterSave;      // offer to open a PDF after saving it
    int32_t unused5;            // carried through unchanged
    int32_t pageLayout;         // index into the viewer's page layouts
    int32_t pageMode;           // index into the viewer's page modes
    int32_t hideToolbar;        // viewer preferences
    int32_t hideMenubar;
    int32_t hideWindowUI;
    int32_t fitWindow;
    int32_t centerWindow;
    int32_t checkBoxFields;     // check marks become PDF check-box fields
    int32_t warnRotatedText;    // warn before saving a document with rotated text; its box is never shown
};
// Further PDF settings, stored whole as "PDFOptions2": 12 int32; only the first is read.
struct PDFOPTIONS2 {
    int32_t fontEmbedding;      // index: none, characters used, whole fonts
    int32_t unused1;            // 2 by default, carried through unchanged
    int32_t unused[10];
};
#pragma pack(pop)
static_assert(sizeof(PDFOPTIONS) == 60, "PDFOPTIONS is stored as 60 bytes");
static_assert(offsetof(PDFOPTIONS, level) == 4, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, compatibility) == 8, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, streamCompression) == 12, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, openAfterSave) == 16, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, pageLayout) == 24, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, pageMode) == 28, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, hideToolbar) == 32, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, hideMenubar) == 36, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, hideWindowUI) == 40, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, fitWindow) == 44, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, centerWindow) == 48, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, checkBoxFields) == 52, "PDFOPTIONS layout");
static_assert(offsetof(PDFOPTIONS, warnRotatedText) == 56, "PDFOPTIONS layout");
static_assert(sizeof(PDFOPTIONS2) == 48, "PDFOPTIONS2 is stored as 48 bytes");
static_assert(offsetof(PDFOPTIONS2, unused1) == 4, "PDFOPTIONS2 layout");
void SetDefaultPDFOptions(PDFOPTIONS& options);
void SetDefaultPDFOptions2(PDFOPTIONS2& options);
