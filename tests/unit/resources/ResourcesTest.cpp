// The language resource library pressapp.eng, loaded as a data file the way a translator's tool
// would see it, and the program file's own resources.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "resource.h"

namespace {

struct NamedId {
    const char* name;
    int id;
};

const NamedId kResourceIds[] = {
#define RESOURCE_ID(n) {#n, n},
#include "resource_ids.inc"
#undef RESOURCE_ID
};

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

// Owns a module loaded as a data file.
class DataModule {
public:
    explicit DataModule(const char* name) : h_(LoadLibraryExA(name, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataModule() {
        if (h_) FreeLibrary(h_);
    }
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;
    HMODULE get() const { return h_; }

private:
    HMODULE h_;
};

// The bytes of one resource, empty when it is missing.
std::vector<BYTE> ResourceBytes(HMODULE module, int id, LPCSTR type) {
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!info) return {};
    HGLOBAL data = LoadResource(module, info);
    const BYTE* p = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    if (!p) return {};
    return std::vector<BYTE>(p, p + SizeofResource(module, info));
}

std::string LoadText(HMODULE module, int id) {
    char buf[4096];
    int n = LoadStringA(module, id, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

// The conversions of a printf format, one letter each ("%%" is no conversion).
std::string Conversions(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        while (j < text.size() && std::strchr("-+ #0123456789.lhI", text[j])) ++j;
        if (j < text.size() && text[j] != '%') out += text[j];
        i = j;
    }
    return out;
}

// Reads little-endian values from a resource without running past its end.
class Reader {
public:
    explicit Reader(const std::vector<BYTE>& bytes) : b_(bytes) {}
    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t left() const { return pos_ <= b_.size() ? b_.size() - pos_ : 0; }
    WORD Word() { return (WORD)Take(2); }
    DWORD Dword() { return Take(4); }
    BYTE Byte() { return (BYTE)Take(1); }
    void Skip(size_t n) {
        if (n > left()) ok_ = false;
        pos_ += std::min(n, left());
    }
    void AlignDword() { Skip((4 - pos_ % 4) % 4); }
    std::string WideText() {
        std::string s;
        for (WORD c = Word(); ok_ && c != 0; c = Word()) s += (char)(c < 128 ? c : '?');
        return s;
    }
    // A name or ordinal field of a dialog template.
    void SkipNameOrOrdinal() {
        WORD first = Word();
        if (first == 0xFFFF)
            Word();
        else if (first != 0)
            WideText();
    }

private:
    DWORD Take(size_t n) {
        if (n > left()) {
            ok_ = false;
            pos_ = b_.size();
            return 0;
        }
        DWORD v = 0;
        for (size_t i = 0; i < n; ++i) v |= (DWORD)b_[pos_ + i] << (8 * i);
        pos_ += n;
        return v;
    }
    const std::vector<BYTE>& b_;
    size_t pos_ = 0;
    bool ok_ = true;
};

struct DialogInfo {
    bool parsed = false;
    std::string face;
    int points = 0;
    std::vector<int> controls;
};

// Both template layouts: DLGTEMPLATEEX (version 1, signature 0xFFFF) and the older DLGTEMPLATE.
DialogInfo ParseDialog(const std::vector<BYTE>& bytes) {
    DialogInfo info;
    Reader r(bytes);
    const bool ex = bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    DWORD style;
    if (ex) {
        r.Skip(4 + 4 + 4);  // version and signature, help id, extended style
        style = r.Dword();
    } else {
        style = r.Dword();
        r.Skip(4);
    }
    int count = r.Word();
    r.Skip(8);  // x, y, cx, cy
    r.SkipNameOrOrdinal();  // menu
    r.SkipNameOrOrdinal();  // class
    r.WideText();           // title
    if (style & DS_SETFONT) {
        info.points = r.Word();
        if (ex) r.Skip(2 + 1 + 1);  // weight, italic, character set
        info.face = r.WideText();
    }
    for (int i = 0; i < count && r.ok(); ++i) {
        r.AlignDword();
        int id;
        if (ex) {
            r.Skip(4 + 4 + 4 + 8);  // help id, extended style, style, position
            id = (int)r.Dword();
        } else {
            r.Skip(4 + 4 + 8);
            id = (short)r.Word();
        }
        r.SkipNameOrOrdinal();  // class
        r.SkipNameOrOrdinal();  // title
        r.Skip(r.Word());       // creation data
        info.controls.push_back(id);
    }
    info.parsed = r.ok();
    return info;
}

struct Toolbar {
    bool parsed = false;
    int width = 0, height = 0;
    std::vector<int> ids;  // 0 for a separator
};

Toolbar ParseToolbar(const std::vector<BYTE>& bytes) {
    Toolbar t;
    Reader r(bytes);
    if (r.Word() != 1) return t;
    t.width = r.Word();
    t.height = r.Word();
    int count = r.Word();
    for (int i = 0; i < count && r.ok(); ++i) t.ids.push_back(r.Word());
    t.parsed = r.ok() && r.left() == 0;
    return t;
}

// The combo entries of a dialog: control id -> texts.
struct DlgInit {
    bool parsed = false;
    std::vector<std::pair<int, std::string>> entries;
};

DlgInit ParseDlgInit(const std::vector<BYTE>& bytes) {
    DlgInit d;
    Reader r(bytes);
    for (;;) {
        int control = r.Word();
        if (!r.ok()) return d;
        if (control == 0) break;
        WORD message = r.Word();
        DWORD length = r.Dword();
        if (!r.ok() || message != CB_ADDSTRING || length == 0 || length > r.left()) return d;
        const char* text = reinterpret_cast<const char*>(bytes.data() + r.pos());
        if (text[length - 1] != '\0') return d;
        d.entries.emplace_back(control, std::string(text));
        r.Skip(length);
    }
    d.parsed = r.left() == 0;
    return d;
}

int Count(const std::vector<int>& v, int x) { return (int)std::count(v.begin(), v.end(), x); }

class Resources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { eng_ = new DataModule("pressapp.eng"); }
    static void TearDownTestSuite() {
        delete eng_;
        eng_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(nullptr, eng_->get()) << "pressapp.eng beside the test, error " << GetLastError(); }
    static HMODULE eng() { return eng_->get(); }

    // Every command that a menu of the library offers.
    static void MenuCommands(HMENU menu, std::set<int>& out) {
        for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
            if (HMENU sub = GetSubMenu(menu, i))
                MenuCommands(sub, out);
            else if (GetMenuItemID(menu, i) != 0)
                out.insert((int)GetMenuItemID(menu, i));
        }
    }

private:
    static DataModule* eng_;
};

DataModule* Resources::eng_ = nullptr;

const int kToolbars[] = {IDR_MAINFRAME, IDR_TEXTSTYLEBAR, IDR_DRAWINGTOOLSBAR, IDR_GROUPBAR, IDR_MULTIPAGEBAR,
                         IDR_DATABASEBAR};
const int kMenus[] = {IDR_MAINFRAME, IDR_LEAFMATYPE, IDR_VIEW_CONTEXT, IDR_BASEPOINT_DROPDOWN,
                      IDR_SHELF_CONTEXT, IDR_TEMPLATES_CONTEXT, IDR_SPELLING_DROPDOWN};

TEST_F(Resources, EveryNumberedTextLoadsAndIsNotEmpty) {
    int checked = 0;
    for (const NamedId& n : kResourceIds) {
        const bool text = StartsWith(n.name, "IDS_") || StartsWith(n.name, "IDP_") ||
                          StartsWith(n.name, "AFX_IDS_") || StartsWith(n.name, "AFX_IDP_");
        if (!text || n.id == IDS_CANT_LOAD_RESOURCE_DLL) continue;
        EXPECT_FALSE(LoadText(eng(), n.id).empty()) << n.name << " (" << n.id << ")";
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(Resources, FormatsTakeTheArgumentsTheProgramPasses) {
    struct Format {
        int id;
        const char* conversions;
    };
    const Format formats[] = {
        {IDP_UNSUPPORTED_FILE, "s"},  {IDP_SHELF_LOAD_FAILED, "s"},   {IDP_SHELF_STORE_FAILED, "s"},
        {IDP_REVERT_IMAGE, "s"},      {IDS_PAGE_TAB, "d"},            {IDS_COLUMN_TABLE_COLUMN, "s"},
        {IDS_RECORDS_READ, "d"},      {IDS_RECORDS_WRITTEN, "dd"},    {AFX_IDP_ASK_TO_SAVE, "s"},
        {IDP_DELETE_TEMPLATE, "s"},   {IDP_PAGES_NOT_LOADED, "ss"},  {IDP_JOB_NOT_LOADED, "ss"},  {IDP_PDF_SAVE_FAILED, "ss"},
        {IDP_PDF_NO_PAGES, "dd"},     {IDP_PDF_PAGE_SIZE, "dd"},      {IDP_PASSWORD_TOO_LONG, "d"},
        {IDP_IMPORT_ROWS_REFUSED, "d"}, {IDP_IMPORT_READ_STOPPED, "d"}, {IDP_PICTURE_NOT_LOADED, "s"},
    };
    for (const Format& f : formats)
        EXPECT_EQ(f.conversions, Conversions(LoadText(eng(), f.id))) << "string " << f.id;
    // Every other text is shown as it is, also where a caller happens to pass it through a format.
    for (const NamedId& n : kResourceIds) {
        if (n.id == IDS_CANT_LOAD_RESOURCE_DLL) continue;
        bool formatted = false;
        for (const Format& f : formats) formatted |= f.id == n.id;
        if (!formatted) {
            EXPECT_EQ("", Conversions(LoadText(eng(), n.id))) << n.name;
        }
    }
}

TEST_F(Resources, NativeExtensionMatchesTheDocumentTemplate) {
    // The program compares these with lower-cased file extensions, without the dot.
    for (int id : {IDS_DOC_EXTENSION, IDS_TEMPLATE_EXTENSION}) {
        std::string ext = LoadText(eng(), id);
        ASSERT_FALSE(ext.empty());
        EXPECT_EQ(std::string::npos, ext.find('.'));
        for (char c : ext) EXPECT_FALSE(c >= 'A' && c <= 'Z') << ext;
    }
    // window title, document name, File New name, filter name, extension, type id, type name
    std::string doc = LoadText(eng(), IDR_LEAFMATYPE);
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = doc.find('\n', start)) != std::string::npos; start = end + 1)
        parts.push_back(doc.substr(start, end - start));
    parts.push_back(doc.substr(start));
    ASSERT_EQ(7u, parts.size()) << doc;
    EXPECT_EQ("." + LoadText(eng(), IDS_TEMPLATE_EXTENSION), parts[4]);
    EXPECT_NE(std::string::npos, parts[3].find("*." + LoadText(eng(), IDS_TEMPLATE_EXTENSION)));
}

TEST_F(Resources, FileFiltersComposeAsTheProgramJoinsThem) {
    struct Composed {
        const char* what;
        std::vector<int> parts;
        const char* suffix;
        size_t min_entries;
    };
    const Composed filters[] = {
        {"open", {IDS_FILTER_TEMPLATES, IDS_FILTER_IMAGES, IDS_FILTER_OPEN_OTHERS}, "", 8},  // default index 8
        {"new from image, insert picture", {IDS_FILTER_IMAGES, IDS_FILTER_ALL_FILES}, "", 2},
        {"new from template", {IDS_FILTER_TEMPLATES_NEW}, "|", 1},
        {"save as template", {IDS_FILTER_TEMPLATES}, "|", 1},
        {"save page images", {IDS_FILTER_SAVE_PAGES, IDS_FILTER_SAVE_PAGES_ALL}, "", 2},
        {"export page", {IDS_FILTER_EXPORT_PAGE}, "", 7},
        {"export document", {IDS_FILTER_EXPORT_DOCUMENT}, "", 2},
    };
    for (const Composed& c : filters) {
        std::string filter;
        for (int id : c.parts) filter += LoadText(eng(), id);
        filter += c.suffix;
        ASSERT_GE(filter.size(), 2u) << c.what;
        EXPECT_EQ("||", filter.substr(filter.size() - 2)) << c.what << ": " << filter;
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t end; (end = filter.find('|', start)) != std::string::npos && end != filter.size() - 1;
             start = end + 1)
            fields.push_back(filter.substr(start, end - start));
        EXPECT_EQ(0u, fields.size() % 2) << c.what << ": " << filter;
        for (const std::string& f : fields) EXPECT_FALSE(f.empty()) << c.what << ": " << filter;
        EXPECT_GE(fields.size() / 2, c.min_entries) << c.what << ": " << filter;
    }
}

TEST_F(Resources, MenusLoadAndOfferEveryCommand) {
    std::set<int> offered;
    for (int id : kMenus) {
        HMENU menu = LoadMenuA(eng(), MAKEINTRESOURCEA(id));
        ASSERT_NE(nullptr, menu) << "menu " << id;
        if (id != IDR_MAINFRAME && id != IDR_LEAFMATYPE) {
            EXPECT_NE(nullptr, GetSubMenu(menu, 0)) << "menu " << id;
        }
        MenuCommands(menu, offered);
        DestroyMenu(menu);
    }
    for (int id : kToolbars)
        for (int cmd : ParseToolbar(ResourceBytes(eng(), id, MAKEINTRESOURCEA(RT_TOOLBAR_RES))).ids)
            if (cmd) offered.insert(cmd);
    // Commands that no menu or button needs: the framework's own and those other commands send.
    const std::set<int> unoffered = {ID_SEPARATOR,     ID_FILE_SAVE_AS,   ID_FILE_PRINT_DIRECT, ID_FILE_MRU_FILE2,
                                     ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4, ID_FILE_MRU_FILE5,    ID_FILE_MRU_FILE6,
                                     ID_FILE_MRU_FILE7, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,     ID_INDICATOR_SCRL};
    for (const NamedId& n : kResourceIds) {
        if (!StartsWith(n.name, "ID_") || unoffered.count(n.id)) continue;
        EXPECT_EQ(1u, offered.count(n.id)) << n.name << " is on no menu and no toolbar";
    }
    // Each offered command explains itself in the status bar.
    for (int cmd : offered) {
        if (cmd != ID_BUTTON_STYLE_HIDDEN) {
            EXPECT_FALSE(LoadText(eng(), cmd).empty()) << "prompt of command " << cmd;
        }
    }
}

TEST_F(Resources, AcceleratorsLeaveTheDeleteKeyToTheView) {
    std::vector<BYTE> bytes = ResourceBytes(eng(), IDR_MAINFRAME, RT_ACCELERATOR);
    ASSERT_EQ(0u, bytes.size() % 8);
    ASSERT_FALSE(bytes.empty());
    struct Key {
        WORD flags;
        WORD key;
        WORD cmd;
    };
    std::vector<Key> keys;
    for (size_t i = 0; i < bytes.size(); i += 8)
        keys.push_back({(WORD)((bytes[i] | bytes[i + 1] << 8) & ~0x80),  // 0x80 marks the last entry
                        (WORD)(bytes[i + 2] | bytes[i + 3] << 8), (WORD)(bytes[i + 4] | bytes[i + 5] << 8)});
    auto has = [&](WORD flags, WORD key, WORD cmd) {
        for (const Key& k : keys)
            if (k.flags == flags && k.key == key && k.cmd == cmd) return true;
        return false;
    };
    const WORD ctrl = FVIRTKEY | FCONTROL | FNOINVERT;
    EXPECT_TRUE(has(ctrl, 'N', ID_FILE_NEW));
    EXPECT_TRUE(has(ctrl, 'O', ID_FILE_OPEN));
    EXPECT_TRUE(has(ctrl, 'S', ID_FILE_SAVE));
    EXPECT_TRUE(has(ctrl, 'P', ID_FILE_PRINT));
    EXPECT_TRUE(has(ctrl, 'Z', ID_EDIT_UNDO));
    EXPECT_TRUE(has(ctrl, 'X', ID_EDIT_CUT));
    EXPECT_TRUE(has(ctrl, 'C', ID_EDIT_COPY));
    EXPECT_TRUE(has(ctrl, 'V', ID_EDIT_PASTE));
    EXPECT_TRUE(has(FVIRTKEY | FNOINVERT, VK_F1, ID_HELP_CONTENTS));
    for (const Key& k : keys)
        EXPECT_FALSE(k.key == VK_DELETE && !(k.flags & (FSHIFT | FCONTROL | FALT))) << "plain Delete -> " << k.cmd;
}

TEST_F(Resources, DialogsHoldTheControlsTheProgramAddresses) {
    struct Dialog {
        int id;
        std::vector<int> controls;
    };
    const Dialog dialogs[] = {
        {IDD_ABOUTBOX, {IDOK}},
        {IDD_NEWDOC, {IDC_NEWDOC_EMPTY, IDOK, IDCANCEL}},
        {IDD_STARTBOX, {IDC_STARTBOX_DONT_SHOW, IDC_STARTBOX_VISIT_PAGE}},
        {IDD_PRINT_OPTIONS, {IDC_PRINT_TEXT_ONLY, IDC_PRINT_TEXT_AND_IMAGE, IDC_PRINT_IMAGE_ONLY, IDC_PRINT_POS_X,
                             IDC_PRINT_POS_Y, IDHELP}},
        {IDD_NO_RESOLUTION, {IDC_NORES_FILE, IDC_NORES_RESOLUTION}},
        {IDD_OPTIONS, {IDC_OPTIONS_UNITS, IDC_OPTIONS_MAXIMIZE, IDC_OPTIONS_CHECK_PRINTABLE, IDC_OPTIONS_GRID_X,
                       IDC_OPTIONS_GRID_Y, IDC_OPTIONS_SPIN_GRID_X, IDC_OPTIONS_SPIN_GRID_Y, IDC_OPTIONS_SNAP,
                       IDC_OPTIONS_START_EMPTY, IDC_OPTIONS_START_TEMPLATE}},
        {IDD_OPTIONS_GENERAL, {IDC_OPTIONS_UNITS, IDC_OPTIONS_MAXIMIZE, IDC_OPTIONS_CHECK_PRINTABLE,
                               IDC_OPTIONS_GRID_X, IDC_OPTIONS_GRID_Y, IDC_OPTIONS_SPIN_GRID_X,
                               IDC_OPTIONS_SPIN_GRID_Y, IDC_OPTIONS_SNAP, IDC_OPTIONS_START_EMPTY,
                               IDC_OPTIONS_START_TEMPLATE}},
        {IDD_OPTIONS_PDF, {IDC_PDF_TAB, 1264, 1243, 1271, 1252, 1273, 1253, 1265, 1255, 1272, 1302, 1303, 1320,
                           1324, 1247, 1249, 1250, 1251, 1274, 1248}},
        {IDD_TIFF_OPTIONS, {IDC_TIFF_UNCOMPRESSED, IDC_TIFF_LZW}},
        {IDD_PNG_OPTIONS, {IDC_PNG_NONINTERLACED}},
        {IDD_JPEG_OPTIONS, {IDC_JPEG_QUALITY}},
        {IDD_IMAGE_RESOLUTION, {IDC_IMAGE_RESOLUTION}},
        {IDD_RESIZE, {IDC_RESIZE_WIDTH, IDC_RESIZE_HEIGHT, IDC_RESIZE_INCHES, IDC_RESIZE_MM, IDC_RESIZE_FIT_PAGE,
                      IDC_RESIZE_FIT_PRINTABLE, IDC_RESIZE_USER_DEFINED}},
        {IDD_COLLECTIONBAR, {IDC_COLLECTION_STRIP, IDC_COLLECTION_SMALL, IDC_COLLECTION_LIST}},
        {IDD_TEMPLATESBAR, {IDC_BAR_TABS}},
        {IDD_DOCUMENTSBAR, {IDC_BAR_TABS}},
        {IDD_SEND_MAIL, {IDC_MAIL_FORMAT}},
        {IDD_SEND_FAX, {IDC_FAX_PRINTER}},
        {IDD_BIT_DEPTH, {IDC_BITDEPTH_1, IDC_BITDEPTH_4, IDC_BITDEPTH_8, IDHELP}},
        {IDD_SPELLING, {IDC_SPELL_CONTEXT, IDC_SPELL_CHANGE, IDC_SPELL_SUGGESTIONS, IDC_SPELL_REPLACEMENT, IDIGNORE}},
        {IDD_SELECT_LANGUAGE, {IDC_SPELL_LANGUAGES}},
        {IDD_NEWDOC_TEMPLATE, {IDC_TEMPLATE_NEW}},
        {IDD_WHAT_SAVE, {IDC_WHATSAVE_PDF}},
        {IDD_SELECT_DOC_OR_PAGE, {IDC_SELECT_DOCUMENT}},
        {IDD_PAGESBAR, {IDC_PAGES_TAB}},
        {IDD_ROTATE_PICTURE, {IDC_ROTATE_ANGLE, IDC_ROTATE_SPIN}},
        {IDD_NEWDOC_MULTIPAGE, {IDC_MULTIPAGE_COUNT, IDC_MULTIPAGE_LIST}},
        {IDD_DBIMPORT_PAGE1, {1208, 1221, 1207, 1210, 1209, 1202, 1201}},
        {IDD_DBIMPORT_PAGE2, {1211, 1212, 1213, 1214}},
        {IDD_DBIMPORT_PAGE3, {1217, 1218, 1216, 1220, 1219}},
        {IDD_DBIMPORT_PAGE_1_2, {1203}},
        {IDD_DBIMPORT_PAGE_2_3, {1204}},
        {IDD_DBIMPORT_PAGE_END, {1200, 1205}},
        {IDD_VIEW_TABLE, {IDC_VIEWTABLE_LIST, IDCANCEL, IDC_VIEWTABLE_WAIT, IDC_VIEWTABLE_STATUS}},
        {IDD_IMPEXP_PROGRESS, {IDC_IMPEXP_STATUS, IDCANCEL}},
        {IDD_DOC_GENERAL, {1230, 1231, 1232, 1233}},
        {IDD_DOC_SECURITY, {1246, 1234, 1235, 1237, 1236, 1256, 1257, 1266, 1267, 1268, 1239, 1313, 1262, 1263,
                            1275, 1314, 1315}},
        {IDD_PDF_STF, {IDC_PDFSTF_FIELDS, IDC_PDFSTF_PLAIN}},
    };
    for (const Dialog& d : dialogs) {
        DialogInfo info = ParseDialog(ResourceBytes(eng(), d.id, RT_DIALOG));
        ASSERT_TRUE(info.parsed) << "dialog " << d.id;
        EXPECT_EQ("MS Shell Dlg", info.face) << "dialog " << d.id;
        EXPECT_EQ(8, info.points) << "dialog " << d.id;
        for (int c : d.controls) EXPECT_EQ(1, Count(info.controls, c)) << "dialog " << d.id << ", control " << c;
    }
}

TEST_F(Resources, ComboEntriesComeWithTheirDialogs) {
    struct Combo {
        int dialog, control;
        size_t entries;
    };
    const Combo combos[] = {
        {IDD_OPTIONS, IDC_OPTIONS_UNITS, 3},          {IDD_OPTIONS_GENERAL, IDC_OPTIONS_UNITS, 3},
        {IDD_JPEG_OPTIONS, IDC_JPEG_QUALITY, 10},     {IDD_IMAGE_RESOLUTION, IDC_IMAGE_RESOLUTION, 10},
        {IDD_NO_RESOLUTION, IDC_NORES_RESOLUTION, 10}, {IDD_OPTIONS_PDF, IDC_PDF_IMAGES, 2},
        {IDD_OPTIONS_PDF, IDC_PDF_COMPATIBILITY, 2},  {IDD_OPTIONS_PDF, IDC_PDF_PAGE_LAYOUT, 5},
        {IDD_OPTIONS_PDF, IDC_PDF_PAGE_MODE, 3}, {IDD_OPTIONS_PDF, IDC_PDF_FONT_EMBEDDING, 3},
        {IDD_DOC_SECURITY, IDC_SEC_ENCRYPTION, 3},
    };
    for (const Combo& c : combos) {
        DlgInit d = ParseDlgInit(ResourceBytes(eng(), c.dialog, MAKEINTRESOURCEA(RT_DLGINIT_RES)));
        ASSERT_TRUE(d.parsed) << "dialog " << c.dialog;
        size_t n = 0;
        for (const auto& e : d.entries) n += e.first == c.control && !e.second.empty();
        EXPECT_EQ(c.entries, n) << "dialog " << c.dialog << ", combo " << c.control;
        DialogInfo info = ParseDialog(ResourceBytes(eng(), c.dialog, RT_DIALOG));
        EXPECT_EQ(1, Count(info.controls, c.control)) << "dialog " << c.dialog << ", combo " << c.control;
    }
    // The grid steps are shown in the unit of the units list's index: 0 inches, 1 millimetres, 2 points.
    DlgInit units = ParseDlgInit(ResourceBytes(eng(), IDD_OPTIONS_GENERAL, MAKEINTRESOURCEA(RT_DLGINIT_RES)));
    ASSERT_EQ(3u, units.entries.size());
    EXPECT_EQ("Inches", units.entries[0].second);
    EXPECT_EQ("Millimetres", units.entries[1].second);
    EXPECT_EQ("Points", units.entries[2].second);
}

TEST_F(Resources, ToolbarsMatchTheirPictureStrips) {
    // Buttons whose style a bar sets through the button that follows them, which must be a separator.
    const int followed_by_separator[] = {ID_ZOOM_IN, ID_TOOLBAR_RIGHT_BASE_POINT, ID_DRAWINGTOOLS_FREEHAND,
                                         ID_COMBO_LINE_WIDTH};
    struct Needs {
        int toolbar;
        std::vector<int> commands;
    };
    const Needs needs[] = {
        {IDR_MAINFRAME, {IDC_COMBO_SCALE, ID_TOOLBAR_SPELLING, ID_ZOOM_IN, ID_TOOLBAR_BASE_POINT,
                         ID_TOOLBAR_RIGHT_BASE_POINT, ID_TOOLBAR_REFPOINTS, ID_TOOLBAR_CROP,
                         ID_TOOLBAR_COL_CORRECTION_A, ID_TOOLBAR_COL_CORRECTION_B}},
        {IDR_TEXTSTYLEBAR, {32917, 33046, 32916, 32915, 32858, 32859, 32860, 32861, 32862, 32958, 32959, 32960, 32963,
                            32961, 32962, 33031, 32856, 32857, 33037, 33047, 32863, 32864}},
        {IDR_DRAWINGTOOLSBAR, {32901, 32919, 32902, 32903, 32904, 32906, 32907, 32908, 32970, 32971, 32972}},
        {IDR_GROUPBAR, {32923, 32924, 32925, 32926, 32934}},
        {IDR_MULTIPAGEBAR, {32993, 32978, 32994, 32995, 32980, 32985}},
        {IDR_DATABASEBAR, {ID_DB_RECORD_NUMBER}},
    };
    for (const Needs& n : needs) {
        Toolbar t = ParseToolbar(ResourceBytes(eng(), n.toolbar, MAKEINTRESOURCEA(RT_TOOLBAR_RES)));
        ASSERT_TRUE(t.parsed) << "toolbar " << n.toolbar;
        EXPECT_EQ(16, t.width);
        EXPECT_EQ(15, t.height);
        for (int cmd : n.commands) EXPECT_EQ(1, Count(t.ids, cmd)) << "toolbar " << n.toolbar << ", button " << cmd;
        for (int cmd : followed_by_separator) {
            auto at = std::find(t.ids.begin(), t.ids.end(), cmd);
            if (at != t.ids.end()) {
                EXPECT_TRUE(at + 1 != t.ids.end() && at[1] == 0) << "after " << cmd;
            }
        }
        std::vector<BYTE> bitmap = ResourceBytes(eng(), n.toolbar, RT_BITMAP);
        ASSERT_GE(bitmap.size(), sizeof(BITMAPINFOHEADER)) << "bitmap " << n.toolbar;
        BITMAPINFOHEADER header;
        std::memcpy(&header, bitmap.data(), sizeof header);
        const int pictures = (int)t.ids.size() - Count(t.ids, 0);
        EXPECT_EQ(pictures, header.biWidth / 16) << "toolbar " << n.toolbar;
        EXPECT_EQ(0, header.biWidth % 16) << "toolbar " << n.toolbar;
        EXPECT_EQ(15, header.biHeight) << "toolbar " << n.toolbar;
        EXPECT_TRUE(header.biBitCount == 4 || header.biBitCount == 8) << "toolbar " << n.toolbar;
    }
}

TEST_F(Resources, PicturesAndCursorsOfTheBarsAndModesArePresent) {
    struct Picture {
        int id, width, height;
    };
    // The shelf shows nine kinds of 16-pixel pictures, the font list two of 15 pixels.
    for (const Picture& p : {Picture{IDB_SHELF_ITEMS, 16 * 9, 16}, Picture{IDB_FONT_TYPES, 15 * 2, 15}}) {
        std::vector<BYTE> bitmap = ResourceBytes(eng(), p.id, RT_BITMAP);
        ASSERT_GE(bitmap.size(), sizeof(BITMAPINFOHEADER)) << "bitmap " << p.id;
        BITMAPINFOHEADER header;
        std::memcpy(&header, bitmap.data(), sizeof header);
        EXPECT_EQ(p.width, header.biWidth) << "bitmap " << p.id;
        EXPECT_EQ(p.height, header.biHeight) << "bitmap " << p.id;
    }
    for (int id : {IDB_SHELF_COLLAPSE, IDB_SHELF_EXPAND})
        EXPECT_FALSE(ResourceBytes(eng(), id, RT_BITMAP).empty()) << "bitmap " << id;
    int cursors = 0;
    for (const NamedId& n : kResourceIds) {
        if (!StartsWith(n.name, "IDC_CURSOR_")) continue;
        EXPECT_FALSE(ResourceBytes(eng(), n.id, RT_GROUP_CURSOR).empty()) << n.name;
        ++cursors;
    }
    EXPECT_EQ(18, cursors);
    for (int id : {IDR_MAINFRAME, IDR_LEAFMATYPE})
        EXPECT_FALSE(ResourceBytes(eng(), id, RT_GROUP_ICON).empty()) << "icon " << id;
}

// The icon group's images as (width, height, bits per pixel), from its directory.
std::set<std::vector<int>> IconImages(HMODULE module, int id) {
    std::set<std::vector<int>> images;
    std::vector<BYTE> group = ResourceBytes(module, id, RT_GROUP_ICON);
    Reader r(group);
    r.Skip(4);
    int count = r.Word();
    for (int i = 0; i < count && r.ok(); ++i) {
        int w = r.Byte(), h = r.Byte();
        r.Skip(2 + 2);
        int bpp = r.Word();
        r.Skip(4 + 2);
        if (r.ok()) images.insert({w, h, bpp});
    }
    return images;
}

const std::set<std::vector<int>> kMainIconImages = {{16, 16, 4}, {32, 32, 4}, {16, 16, 8}, {32, 32, 8}};

TEST_F(Resources, MainIconHasSmallAndLargeImagesInBothColourDepths) {
    EXPECT_EQ(kMainIconImages, IconImages(eng(), IDR_MAINFRAME));
}

BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR out) {
    reinterpret_cast<std::vector<ULONG_PTR>*>(out)->push_back((ULONG_PTR)type);
    return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR out) {
    reinterpret_cast<std::vector<ULONG_PTR>*>(out)->push_back(IS_INTRESOURCE(name) ? (ULONG_PTR)name : 0);
    return TRUE;
}

TEST(ProgramFile, HoldsOnlyItsStartMessageAndIcon) {
    if (GetFileAttributesA("pressapp.exe") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "pressapp.exe not built";
    DataModule exe("pressapp.exe");
    ASSERT_NE(nullptr, exe.get());
    std::vector<ULONG_PTR> types;
    EnumResourceTypesA(exe.get(), CollectType, (LONG_PTR)&types);
    std::sort(types.begin(), types.end());
    const std::vector<ULONG_PTR> expected = {(ULONG_PTR)RT_ICON, (ULONG_PTR)RT_STRING, (ULONG_PTR)RT_GROUP_ICON};
    EXPECT_EQ(expected, types);
    std::vector<ULONG_PTR> blocks;
    EnumResourceNamesA(exe.get(), RT_STRING, CollectName, (LONG_PTR)&blocks);
    EXPECT_EQ(std::vector<ULONG_PTR>{1}, blocks);  // block 1 holds strings 0 to 15
    EXPECT_EQ("Can't load resource DLL", LoadText(exe.get(), IDS_CANT_LOAD_RESOURCE_DLL));
    for (int id = 0; id < 16; ++id) {
        if (id != IDS_CANT_LOAD_RESOURCE_DLL) {
            EXPECT_EQ("", LoadText(exe.get(), id)) << "string " << id;
        }
    }
    std::vector<ULONG_PTR> groups;
    EnumResourceNamesA(exe.get(), RT_GROUP_ICON, CollectName, (LONG_PTR)&groups);
    EXPECT_EQ(std::vector<ULONG_PTR>{IDR_MAINFRAME}, groups);
    EXPECT_EQ(kMainIconImages, IconImages(exe.get(), IDR_MAINFRAME));
}

}  // namespace
