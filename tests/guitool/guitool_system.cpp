// guitool: the subcommands outside the window family: registry, profile files, short paths,
// clipboard and clipboard formats, icon resources, processes, screenshots and dropped files.
#include "guitool.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

namespace guitool {

namespace {

// Cuts at the first backslash and looks the head up without regard to case, in its short or long
// form. "hkcu\Software\X" gives HKEY_CURRENT_USER and "Software\X"; a bare "HKCU" gives an empty
// subkey, which reg-query opens as the root itself and reg-delete refuses. On false, root is left
// unset, so callers must test the result before using it.
bool SplitKey(const std::string& full, HKEY& root, std::string& subkey) {
    static const struct { const char* shortName; const char* longName; HKEY key; } kRoots[] = {
        {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKU", "HKEY_USERS", HKEY_USERS}};
    size_t slash = full.find('\\');
    // With no backslash, slash is npos and substr takes the whole text as the head.
    std::string head = full.substr(0, slash);
    subkey = slash == std::string::npos ? "" : full.substr(slash + 1);
    for (const auto& r : kRoots)
        if (_stricmp(head.c_str(), r.shortName) == 0 || _stricmp(head.c_str(), r.longName) == 0) {
            root = r.key;
            return true;
        }
    return false;
}

const char* TypeName(DWORD type) {
    // Types without a case here share REG_OTHER; FormatData shows their bytes in hexadecimal, so
    // the data is still complete.
    switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    case REG_NONE: return "REG_NONE";
    default: return "REG_OTHER";
    }
}

// DWORDs in decimal, strings as text (up to their NUL), everything else as hexadecimal bytes.
std::string FormatData(DWORD type, const std::vector<unsigned char>& data) {
    // The registry does not tie a type to a length, so a REG_DWORD may hold, say, 3 bytes. Such a
    // value falls through to the hexadecimal form at the end, as does a REG_QWORD that is not 8
    // bytes long.
    if (type == REG_DWORD && data.size() == 4) {
        DWORD value;
        memcpy(&value, data.data(), 4);
        return std::to_string(value);
    }
    if (type == REG_QWORD && data.size() == 8) {
        unsigned long long value;
        memcpy(&value, data.data(), 8);
        return std::to_string(value);
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string text(data.begin(), data.end());
        // A string may be stored without its NUL; find then gives npos and the whole text is kept.
        // Bytes behind the first NUL are not shown here, but the "size" field of PrintValue still
        // counts them.
        return text.substr(0, text.find('\0'));
    }
    // Only the closing NULs go; those between the entries stay as separators. The 5 bytes
    // "a\0b\0\0" become the three characters a, NUL, b.
    if (type == REG_MULTI_SZ) {
        std::string text(data.begin(), data.end());
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    return HexBytes(data.data(), data.size());
}

void PrintValue(const std::string& name, DWORD type, const std::vector<unsigned char>& data) {
    PrintField("name", name);
    PrintField("type", TypeName(type));
    // The stored byte count, terminators included: the string "abc" written by reg-set shows
    // size=4 and data=abc.
    PrintField("size", static_cast<long long>(data.size()));
    PrintField("data", FormatData(type, data));
}

// Drops blanks and commas before pairing the digits, so separators may stand anywhere: "0a, FF"
// and "0 aF,F" both give the bytes 10 and 255. Empty text succeeds with no bytes. Bytes are
// appended as they are read, so after a false return the vector may hold the pairs before the bad
// one.
bool ParseHexBytes(const std::string& text, std::vector<unsigned char>& bytes) {
    std::string digits;
    for (char c : text)
        if (!isspace(static_cast<unsigned char>(c)) && c != ',') digits += c;
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        char pair[3] = {digits[i], digits[i + 1], 0};
        char* end = nullptr;
        long value = strtol(pair, &end, 16);
        // strtol stops at the first character it cannot use. For "1g" end points at the g instead
        // of the closing NUL, and the text is refused.
        if (*end) return false;
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

// Registered clipboard formats carry numbers 0xC000..0xFFFF and their name can be read back by
// number. Scanning that range finds a registration without making one, which
// RegisterClipboardFormat would do.
UINT FindRegisteredFormat(const std::string& name) {
    char found[512];
    // The counter must be wider than 16 bits: a WORD would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (UINT id = 0xC000; id <= 0xFFFF; ++id) {
        int length = GetClipboardFormatNameA(id, found, sizeof found);
        // Windows treats names of registered formats without regard to case, so the comparison
        // does too. The 0 returned after the loop is no valid format number and means "not found".
        if (length > 0 && _stricmp(found, name.c_str()) == 0) return id;
    }
    return 0;
}

// Predefined formats have no name the system can return, hence the table; numbers outside it are
// asked of the system. A format known to neither gives an empty string.
std::string FormatName(UINT format) {
    static const struct { UINT id; const char* name; } kStandard[] = {
        {CF_TEXT, "CF_TEXT"},           {CF_BITMAP, "CF_BITMAP"},     {CF_METAFILEPICT, "CF_METAFILEPICT"},
        {CF_SYLK, "CF_SYLK"},           {CF_DIF, "CF_DIF"},           {CF_TIFF, "CF_TIFF"},
        {CF_OEMTEXT, "CF_OEMTEXT"},     {CF_DIB, "CF_DIB"},           {CF_PALETTE, "CF_PALETTE"},
        {CF_PENDATA, "CF_PENDATA"},     {CF_RIFF, "CF_RIFF"},         {CF_WAVE, "CF_WAVE"},
        {CF_UNICODETEXT, "CF_UNICODETEXT"}, {CF_ENHMETAFILE, "CF_ENHMETAFILE"}, {CF_HDROP, "CF_HDROP"},
        {CF_LOCALE, "CF_LOCALE"},       {CF_DIBV5, "CF_DIBV5"}};
    for (const auto& f : kStandard)
        if (f.id == format) return f.name;
    char name[512] = "";
    if (GetClipboardFormatNameA(format, name, sizeof name) > 0) return name;
    return "";
}

// Formats whose handle is a GDI object rather than global memory.
bool IsGdiFormat(UINT format) {
    // GlobalLock and GlobalSize do not apply to these handles, so clipboard-formats leaves out
    // their size and clipboard-get and clipboard-set refuse them. CF_METAFILEPICT is not among
    // them because its handle is a global memory block holding a METAFILEPICT.
    return format == CF_BITMAP || format == CF_PALETTE || format == CF_ENHMETAFILE || format == CF_DSPBITMAP ||
           format == CF_DSPENHMETAFILE;
}

// Another process may hold the clipboard for a moment: retry until the timeout.
bool OpenClipboardWithin(unsigned long timeoutMs) {
    DWORD start = GetTickCount();
    while (!OpenClipboard(nullptr)) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. The test comes after an attempt, so a timeout of 0 still tries once. After
        // true the caller owes a CloseClipboard.
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

// Tries the text as a number, then as a predefined name in exact case, then as a registered name
// in any case. "13" and "CF_UNICODETEXT" both give 13. A name that is not registered fails and
// does not become registered by the question.
bool ResolveFormat(const std::string& text, UINT& format) {
    long long number = 0;
    if (ParseNumber(text, number)) return format = static_cast<UINT>(number), true;
    // Goes through FormatName for each number below the registered range, so the table of
    // predefined names exists only once.
    for (UINT id = 1; id < 0xC000; ++id)
        if (FormatName(id) == text) return format = id, true;
    format = FindRegisteredFormat(text);
    return format != 0;
}

// Replaces an existing file. A short write counts as failure, and what was written by then stays
// on disk. The size passes through a DWORD, so the data must be smaller than 4 GiB.
bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}

// One argument quoted the way the C runtime splits command lines.
std::string QuoteArgument(const std::string& arg) {
    // An empty argument needs its quotes, or it would vanish from the command line and shift the
    // ones behind it.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known, since they are special only
        // before a quote. Before a quote they are doubled and one more escapes the quote: one
        // backslash and a quote become three backslashes and a quote. Before any other character
        // they go out unchanged, as in C:\my dir.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// Waits for a process handle in slices, watching for message boxes of `pid` when asked.
// Returns kOk when the process ended, otherwise the failure already reported.
int WaitProcess(const Args& args, HANDLE process, DWORD pid, const std::string& what) {
    // The handle stays the caller's, on failure too. This function does not end the process:
    // CmdRun terminates its child after a failure, while CmdWaitExit leaves the process running.
    DWORD start = GetTickCount();
    for (;;) {
        // The 50 ms wait is also the polling interval. The process is looked at before the message
        // box and the clock, so an exit seen in this slice counts as success even when the time
        // has just run out.
        if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return kOk;
        if (args.Has("fail-on-msgbox")) {
            HWND box = FindMessageBox(nullptr, pid, "");
            if (box) return ReportUnexpectedMessageBox(box);
        }
        if (GetTickCount() - start >= args.TimeoutMs()) {
            ReportScreen();
            return Fail("timed out after " + std::to_string(args.TimeoutMs()) + " ms waiting for " + what + " to end");
        }
    }
}

}  // namespace

std::string ProcessImageName(DWORD pid) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return "";
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    std::string image;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == pid) {
            image = entry.szExeFile;
            break;
        }
    CloseHandle(snapshot);
    // Keeps only the file name where the entry carries a path: "C:\a\b.exe" gives "b.exe". For a
    // pid that was not found the text is empty and stays so.
    return image.substr(image.find_last_of("\\/") == std::string::npos ? 0 : image.find_last_of("\\/") + 1);
}

std::vector<DWORD> ProcessesByImage(const std::string& image) {
    std::vector<DWORD> pids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return pids;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        std::string name = entry.szExeFile;
        size_t cut = name.find_last_of("\\/");
        if (cut != std::string::npos) name = name.substr(cut + 1);
        // The whole file name must match, extension included, in any case: "notepad" does not find
        // "notepad.exe".
        if (_stricmp(name.c_str(), image.c_str()) == 0) pids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return pids;
}

// With VALUE it prints that one value; without, the names of the subkeys and then one record for
// each value. A missing key or value is a failed check (exit code 1), while other registry errors,
// such as denied access, give 2.
int CmdRegQuery(const Args& args) {
    const auto& words = args.Positional();
    HKEY root;
    std::string subkey;
    if (words.empty() || !SplitKey(words[0], root, subkey)) return ErrorOut("reg-query KEY [VALUE] (KEY begins with HKCU, HKLM, HKCR or HKU)");
    HKEY key;
    LONG status = RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key);
    if (status == ERROR_FILE_NOT_FOUND) return Fail("no key " + words[0]);
    if (status != ERROR_SUCCESS) return ErrorOut("RegOpenKeyEx " + words[0] + ": " + LastErrorText(status));
    int rc = kOk;
    if (words.size() > 1) {
        DWORD type = 0, size = 0;
        // The first call, without a buffer, only learns the size; the second reads the data.
        status = RegQueryValueExA(key, words[1].c_str(), nullptr, &type, nullptr, &size);
        std::vector<unsigned char> data(size);
        if (status == ERROR_SUCCESS)
            status = RegQueryValueExA(key, words[1].c_str(), nullptr, &type, data.data(), &size);
        if (status == ERROR_FILE_NOT_FOUND) {
            rc = Fail("no value \"" + words[1] + "\" in " + words[0]);
        } else if (status != ERROR_SUCCESS) {
            rc = ErrorOut("RegQueryValueEx " + words[1] + ": " + LastErrorText(status));
        } else {
            // The second call reports how many bytes it stored, so the vector is cut to that
            // before its size is printed.
            data.resize(size);
            PrintValue(words[1], type, data);
        }
    } else {
        // A value name can have up to 16383 characters, so this holds the longest one and its NUL.
        // Key names are much shorter.
        char name[16384];
        for (DWORD i = 0;; ++i) {
            // The length is the buffer's size on the way in and the name's length on the way out,
            // so it has to be set again in each round.
            DWORD length = sizeof name;
            // Running out of entries is reported as a status other than success, which is how the
            // loop ends.
            if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            PrintField("subkey", name);
        }
        for (DWORD i = 0;; ++i) {
            DWORD length = sizeof name, type = 0, size = 0;
            if (RegEnumValueA(key, i, name, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
            std::vector<unsigned char> data(size);
            // The call that asked for the size has overwritten the length with that of the name.
            // Left as it is, it would leave no room for the NUL and the second call would fail.
            length = sizeof name;
            if (RegEnumValueA(key, i, name, &length, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
            data.resize(size);
            // The empty line separates this record from the subkey list or from the value before
            // it.
            std::printf("\n");
            PrintValue(name, type, data);
        }
    }
    RegCloseKey(key);
    return rc;
}

// Succeeds when there is nothing to delete, printing deleted=0, so a test can clean up without
// knowing what is there. A bare root such as HKCU is refused, which keeps the tree delete below to
// a subkey.
int CmdRegDelete(const Args& args) {
    const auto& words = args.Positional();
    HKEY root;
    std::string subkey;
    if (words.empty() || !SplitKey(words[0], root, subkey) || subkey.empty())
        return ErrorOut("reg-delete KEY [VALUE] (KEY below HKCU, HKLM, HKCR or HKU)");
    LONG status;
    if (words.size() > 1) {
        HKEY key;
        status = RegOpenKeyExA(root, subkey.c_str(), 0, KEY_SET_VALUE, &key);
        if (status == ERROR_SUCCESS) {
            status = RegDeleteValueA(key, words[1].c_str());
            RegCloseKey(key);
        }
    } else {
        // Takes the key with all its values and subkeys. Both branches leave their result in
        // status, so a missing key and a missing value end in the same deleted=0.
        status = RegDeleteTreeA(root, subkey.c_str());
    }
    if (status == ERROR_FILE_NOT_FOUND) {
        PrintField("deleted", 0LL);
        return kOk;
    }
    if (status != ERROR_SUCCESS) return ErrorOut("delete " + words[0] + ": " + LastErrorText(status));
    PrintField("deleted", 1LL);
    return kOk;
}

// The data is checked and encoded before the key is touched, so a bad number or type name does not
// leave a new, empty key behind.
int CmdRegSet(const Args& args) {
    const auto& words = args.Positional();
    HKEY root;
    std::string subkey;
    if (words.size() != 4 || !SplitKey(words[0], root, subkey))
        return ErrorOut("reg-set KEY VALUE dword|sz|expand_sz|binary DATA");
    std::string kind = words[2];
    std::vector<unsigned char> data;
    DWORD type;
    if (kind == "dword") {
        long long number = 0;
        // Accepts the signed and the unsigned reading of 32 bits: -1 and 4294967295 both store
        // 0xFFFFFFFF.
        if (!ParseNumber(words[3], number) || number < -2147483648LL || number > 0xFFFFFFFFLL)
            return ErrorOut("not a 32-bit number: " + words[3]);
        DWORD value = static_cast<DWORD>(number);
        data.assign(reinterpret_cast<unsigned char*>(&value), reinterpret_cast<unsigned char*>(&value) + 4);
        type = REG_DWORD;
    } else if (kind == "sz" || kind == "expand_sz") {
        data.assign(words[3].begin(), words[3].end());
        // The stored size of a registry string includes its NUL, so "abc" is written as 4 bytes.
        data.push_back(0);
        type = kind == "sz" ? REG_SZ : REG_EXPAND_SZ;
    } else if (kind == "binary") {
        if (!ParseHexBytes(words[3], data)) return ErrorOut("not hexadecimal bytes: " + words[3]);
        type = REG_BINARY;
    } else {
        return ErrorOut("unknown value type " + kind);
    }
    HKEY key;
    // Opens the key if it exists and otherwise creates it, with any missing keys on the way to it.
    LONG status = RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return ErrorOut("RegCreateKeyEx " + words[0] + ": " + LastErrorText(status));
    status = RegSetValueExA(key, words[1].c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return ErrorOut("RegSetValueEx " + words[1] + ": " + LastErrorText(status));
    PrintField("set", words[1]);
    return kOk;
}

int CmdIniGet(const Args& args) {
    const auto& words = args.Positional();
    if (words.size() != 3) return ErrorOut("ini-get FILE SECTION KEY (FILE may be win.ini)");
    // A default no profile value can hold tells "missing" apart from "empty".
    const char kMissing[] = "\x01guitool-missing\x01";
    std::vector<char> value(32768);
    // Windows looks for a FILE without a path in its own directory, not in the current one; a file
    // in the current directory needs a leading ".\". A missing file, section or key all bring back
    // the default. Quotes that enclose a value are stripped by the call, so they do not show in
    // the output.
    GetPrivateProfileStringA(words[1].c_str(), words[2].c_str(), kMissing, value.data(),
                             static_cast<DWORD>(value.size()), words[0].c_str());
    if (strcmp(value.data(), kMissing) == 0)
        return Fail("no key " + words[2] + " in section [" + words[1] + "] of " + words[0]);
    PrintField("value", value.data());
    return kOk;
}

int CmdShortPath(const Args& args) {
    const auto& words = args.Positional();
    if (words.size() != 1) return ErrorOut("short-path PATH");
    char shortPath[MAX_PATH] = "";
    DWORD length = GetShortPathNameA(words[0].c_str(), shortPath, sizeof shortPath);
    // 0 means failure, for instance a path that does not exist. A buffer that is too small gives
    // the size needed, NUL included, so a length equal to the buffer's size is already too long.
    if (length == 0 || length >= sizeof shortPath)
        return ErrorOut("GetShortPathName " + words[0] + ": " + LastErrorText(GetLastError()));
    PrintField("path", shortPath);
    return kOk;
}

int CmdClipboardFormats(const Args& args) {
    if (!OpenClipboardWithin(args.TimeoutMs())) return ErrorOut("OpenClipboard: " + LastErrorText(GetLastError()));
    bool first = true;
    // 0 asks for the first format, and each format found is the key to the next one. The clipboard
    // must stay open throughout.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        if (!first) std::printf("\n");
        first = false;
        PrintField("format", static_cast<long long>(format));
        PrintField("name", FormatName(format));
        if (!IsGdiFormat(format)) {
            // Asking for the data makes an owner that promised it for later render it now, so the
            // size is that of real data; -1 means it could not be had. The handle belongs to the
            // clipboard and must not be freed here.
            HANDLE data = GetClipboardData(format);
            PrintField("size", data ? static_cast<long long>(GlobalSize(data)) : -1LL);
        }
    }
    CloseClipboard();
    return kOk;
}

int CmdClipboardGet(const Args& args) {
    UINT format = 0;
    // The format is settled before the clipboard is opened, so a wrong name does not keep other
    // programs from it.
    if (!ResolveFormat(args.Get("format"), format)) return Fail("no clipboard format " + args.Get("format"));
    if (IsGdiFormat(format)) return ErrorOut("clipboard-get reads formats held in global memory only");
    if (!OpenClipboardWithin(args.TimeoutMs())) return ErrorOut("OpenClipboard: " + LastErrorText(GetLastError()));
    int rc = kOk;
    HANDLE data = GetClipboardData(format);
    const unsigned char* bytes = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
    if (!bytes) {
        rc = Fail("the clipboard holds no " + args.Get("format"));
    } else {
        // This is the size of the memory block, which may be larger than what the program asked
        // for when allocating it.
        size_t size = GlobalSize(data);
        PrintField("format", static_cast<long long>(format));
        PrintField("size", static_cast<long long>(size));
        // --out takes precedence over printing and writes the raw block, a text's NUL included.
        if (args.Has("out")) {
            if (!WriteWholeFile(args.Get("out"), bytes, size)) rc = ErrorOut("cannot write " + args.Get("out"));
        } else if (format == CF_TEXT || format == CF_OEMTEXT) {
            // strnlen keeps the read inside the block when the text has no NUL. CF_UNICODETEXT
            // does not come here and is printed as hexadecimal bytes.
            PrintField("text", std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size)));
        } else {
            PrintField("hex", HexBytes(bytes, size));
        }
        // bytes points into the locked block, so writing and printing must be finished before this
        // and before the clipboard is closed.
        GlobalUnlock(data);
    }
    CloseClipboard();
    return rc;
}

// Under Wine a registered clipboard format is an entry of the global atom table (its number is
// the atom), so GlobalFindAtom finds it as well; on Windows the names live in a table of their own
// and only the scan by number applies. The answer is the scan; the atom is shown for comparison.
int CmdFormatRegistered(const Args& args) {
    const auto& words = args.Positional();
    if (words.size() != 1) return ErrorOut("format-registered NAME");
    UINT format = FindRegisteredFormat(words[0]);
    ATOM atom = GlobalFindAtomA(words[0].c_str());
    // Both numbers are printed before the verdict, so a failed check still shows them, as zero
    // where nothing was found.
    PrintField("format", Hex(format));
    PrintField("global_atom", Hex(atom));
    return format ? kOk : Fail("clipboard format \"" + words[0] + "\" is not registered");
}

// Undoes registrations of a clipboard format (Wine: the global atom, released as often as it was
// added), so that a test can see a program register it afresh.
int CmdFormatForget(const Args& args) {
    const auto& words = args.Positional();
    if (words.size() != 1) return ErrorOut("format-forget NAME");
    long long released = 0;
    // Finding an atom does not raise its count, while each delete lowers it by one. An atom added
    // three times thus takes three rounds, and the next search gives 0 and ends the loop. The
    // upper limit keeps the loop finite if the name never goes away.
    for (ATOM atom; (atom = GlobalFindAtomA(words[0].c_str())) != 0 && released < 1000000; ++released)
        if (GlobalDeleteAtom(atom) != 0) break;
    PrintField("released", released);
    // The verdict comes from a new scan and not from the count: a name that was never registered
    // gives released=0 and success.
    if (FindRegisteredFormat(words[0])) return Fail("clipboard format \"" + words[0] + "\" stays registered");
    return kOk;
}

int CmdResourceIcon(const Args& args) {
    long long id = 0;
    if (!args.Has("exe") || !args.GetNumber("id", id)) return ErrorOut("res-icon --exe FILE --id N");
    // Loaded as a data file, the module runs none of its code and may be built for another
    // processor; only its resources are read.
    HMODULE module = LoadLibraryExA(args.Get("exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return ErrorOut("cannot load " + args.Get("exe") + ": " + LastErrorText(GetLastError()));
    int rc = kOk;
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    DWORD size = group ? SizeofResource(module, group) : 0;
    const unsigned char* dir = group ? static_cast<const unsigned char*>(LockResource(LoadResource(module, group))) : nullptr;
    if (!dir || size < 6) {
        rc = Fail("no icon group " + std::to_string(id) + " in " + args.Get("exe"));
    } else {
        // Icon directory: WORD reserved, WORD type, WORD count, then 14-byte entries.
        unsigned count = dir[4] | dir[5] << 8;
        // Trusts the resource's size over its count, so the loop stays inside the data: 34 bytes
        // have room for (34 - 6) / 14 = 2 entries, whatever the count says. The 64-bit product
        // cannot overflow.
        if (6 + 14ull * count > size) count = static_cast<unsigned>((size - 6) / 14);
        PrintField("count", static_cast<long long>(count));
        for (unsigned i = 0; i < count; ++i) {
            const unsigned char* e = dir + 6 + 14 * i;
            // The sizes are single bytes, in which 0 stands for 256.
            unsigned width = e[0] ? e[0] : 256, height = e[1] ? e[1] : 256, colors = e[2];
            unsigned bits = e[6] | e[7] << 8;
            // Bytes 12 and 13 hold the number of the RT_ICON resource with the image itself. The
            // 16-bit fields are put together from bytes, low byte first, so the entry's alignment
            // does not matter.
            unsigned iconId = e[12] | e[13] << 8;
            HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(iconId), MAKEINTRESOURCEA(3) /* RT_ICON */);
            // An image in bitmap form begins with a BITMAPINFOHEADER, whose first field is its own
            // size, 40, and whose bytes 14 and 15 are the depth. A PNG image begins differently
            // and keeps the depth of the directory entry.
            const unsigned char* header = image ? static_cast<const unsigned char*>(LockResource(LoadResource(module, image))) : nullptr;
            // The image's own header is authoritative; directory entries often leave the depth 0.
            if (header && SizeofResource(module, image) >= 16 && header[0] == 40) bits = header[14] | header[15] << 8;
            std::printf("\n");
            PrintField("width", static_cast<long long>(width));
            PrintField("height", static_cast<long long>(height));
            PrintField("colors", static_cast<long long>(colors));
            PrintField("bitcount", static_cast<long long>(bits));
            PrintField("icon_id", static_cast<long long>(iconId));
        }
    }
    // dir and the image headers point into the loaded module, so it may go only after the last
    // entry is printed.
    FreeLibrary(module);
    return rc;
}

// Starts the program, waits through WaitProcess and reports its exit code. Without --expect any
// exit code of the program counts as success; with it, a different one is a failed check.
int CmdRun(const Args& args) {
    const auto& words = args.Positional();
    if (words.empty()) return ErrorOut("run [--timeout ms] [--expect N] -- exe args...");
    std::string commandLine;
    for (const std::string& w : words) commandLine += (commandLine.empty() ? "" : " ") + QuoteArgument(w);
    // CreateProcess takes a writable buffer ending in NUL for the command line, hence the copy.
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // Sends out what is still buffered before the child can write to the same console.
    std::fflush(stdout);
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return ErrorOut("CreateProcess " + commandLine + ": " + LastErrorText(GetLastError()));
    CloseHandle(info.hThread);
    PrintField("pid", static_cast<long long>(info.dwProcessId));
    int rc = WaitProcess(args, info.hProcess, info.dwProcessId, words[0]);
    if (rc != kOk) {
        // After a timeout or an unexpected message box the program is ended, so it does not linger
        // into the next test. Processes it started itself are not touched.
        TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        return rc;
    }
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    PrintField("exit_code", static_cast<long long>(code));
    long long expected = 0;
    // The comparison is made on 32 bits, so a code can be given signed or unsigned: --expect
    // -1073741819 matches 0xC0000005, which is printed as 3221225477.
    if (args.GetNumber("expect", expected) && static_cast<DWORD>(expected) != code)
        return Fail("exit code " + std::to_string(code) + ", expected " + std::to_string(expected));
    return kOk;
}

// Waits for one process by --pid, which takes precedence, or until no process with the name
// --image is left.
int CmdWaitExit(const Args& args) {
    long long pid = 0;
    if (args.GetNumber("pid", pid)) {
        // SYNCHRONIZE is needed for the wait, the query right for the exit code.
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
        if (!process) {
            // Gone already (or never there): its exit code is lost with it.
            PrintField("exit_code", "unknown");
            return kOk;
        }
        int rc = WaitProcess(args, process, static_cast<DWORD>(pid), "process " + std::to_string(pid));
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        // After a failed wait the process may still be running and the code would be STILL_ACTIVE
        // (259), not a result, so it is printed only on success.
        if (rc == kOk) PrintField("exit_code", static_cast<long long>(code));
        return rc;
    }
    std::string image = args.Get("image");
    if (image.empty()) return ErrorOut("wait-exit needs --pid P or --image exe");
    DWORD start = GetTickCount();
    // The list is taken anew in each round, so an instance started during the wait is waited for
    // as well. If none runs at the start, the command succeeds at once.
    while (!ProcessesByImage(image).empty()) {
        if (args.Has("fail-on-msgbox")) {
            HWND box = FindMessageBox(nullptr, 0, image);
            if (box) return ReportUnexpectedMessageBox(box);
        }
        if (GetTickCount() - start >= args.TimeoutMs()) {
            ReportScreen();
            return Fail("timed out after " + std::to_string(args.TimeoutMs()) + " ms waiting for " + image + " to end");
        }
        Sleep(50);
    }
    PrintField("exited", image);
    return kOk;
}

int CmdScreenshot(const Args& args) {
    if (!args.Has("out")) return ErrorOut("screenshot needs --out FILE.bmp");
    HWND hwnd = nullptr;
    // Without a window to aim at, the primary screen is captured.
    RECT rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (args.Has("hwnd") || args.Has("class") || args.Has("title") || args.Has("title-contains") || args.Has("image")) {
        if (int rc = TargetWindow(args, hwnd)) return rc;
        GetWindowRect(hwnd, &rect);
        if (args.Has("client")) {
            // Only the client area: its pixel (x, y) is the window's client point (x, y).
            POINT origin = {0, 0};
            // The client rectangle starts at (0, 0), while BitBlt below needs screen coordinates.
            // A client area of 300 x 200 whose corner lies at (50, 80) on the screen becomes (50,
            // 80, 350, 280).
            GetClientRect(hwnd, &rect);
            ClientToScreen(hwnd, &origin);
            OffsetRect(&rect, origin.x, origin.y);
        }
    }
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return Fail("the window has no area to capture");
    DibCanvas canvas(width, height, 24, false);  // bottom-up, as a BMP file stores its rows
    if (!canvas.Bits()) return ErrorOut("CreateDIBSection: " + LastErrorText(GetLastError()));
    // PrintWindow has the window paint itself into the canvas, so parts covered by others show
    // too. BitBlt copies what is on the screen, including whatever lies on top; CAPTUREBLT adds
    // layered windows. Without a window --print has nothing to ask, and the screen is copied.
    bool captured = args.Has("print") && hwnd
                        ? PrintWindow(hwnd, canvas.Dc(), 0) != 0
                        : BitBlt(canvas.Dc(), 0, 0, width, height, canvas.Screen(), rect.left, rect.top,
                                 SRCCOPY | CAPTUREBLT) != 0;
    // GDI may queue drawing calls; the bitmap's memory may be read directly only after the queue
    // is flushed.
    GdiFlush();
    if (!captured)
        return ErrorOut(std::string(args.Has("print") ? "PrintWindow" : "BitBlt") + ": " + LastErrorText(GetLastError()));
    BITMAPINFOHEADER header = canvas.Header();
    // BMP rows are padded to a multiple of 4 bytes: at width 5, 15 bytes become (15 + 3) & ~3 =
    // 16.
    DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    header.biSizeImage = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, at 14 + 40 = 54. An image of 5 x 2 pixels has 32
    // bytes of pixels and makes a file of 86.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::vector<unsigned char> out(file.bfSize);
    memcpy(out.data(), &file, sizeof file);
    memcpy(out.data() + sizeof file, &header, sizeof header);
    // The canvas already has the row order and padding of the file, so its pixels go over in one
    // copy.
    memcpy(out.data() + file.bfOffBits, canvas.Bits(), header.biSizeImage);
    if (!WriteWholeFile(args.Get("out"), out.data(), out.size()))
        return ErrorOut("cannot write " + args.Get("out") + ": " + LastErrorText(GetLastError()));
    PrintField("out", args.Get("out"));
    PrintField("width", static_cast<long long>(width));
    PrintField("height", static_cast<long long>(height));
    return kOk;
}

DibCanvas::DibCanvas(int width, int height, int bitCount, bool topDown) {
    screen_ = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen_);
    header_.biSize = sizeof header_;
    header_.biWidth = width;
    // A negative height is how a DIB header asks for rows from the top down.
    header_.biHeight = topDown ? -height : height;
    header_.biPlanes = 1;
    header_.biBitCount = static_cast<WORD>(bitCount);
    BITMAPINFO bmi = {};
    bmi.bmiHeader = header_;
    dib_ = dc_ ? CreateDIBSection(dc_, &bmi, DIB_RGB_COLORS, &bits_, nullptr, 0) : nullptr;
    // The bitmap the context came with is kept, because the destructor must select it back. After
    // a failure bits_ is null, which is the sign callers test through Bits().
    if (dib_) old_ = SelectObject(dc_, dib_);
    else bits_ = nullptr;
}

DibCanvas::~DibCanvas() {
    if (dib_) {
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first. The screen context was borrowed with GetDC and is released, not deleted.
        SelectObject(dc_, old_);
        DeleteObject(dib_);
    }
    if (dc_) DeleteDC(dc_);
    if (screen_) ReleaseDC(nullptr, screen_);
}

// Puts one block on the clipboard after emptying it, as another program would: --text (CF_TEXT
// and the like, stored with its NUL) or the bytes of --file. The clipboard takes data only from an
// owner window, so a hidden window of this process owns it; the data is rendered at once and stays
// when this process ends.
int CmdClipboardSet(const Args& args) {
    UINT format = 0;
    if (!ResolveFormat(args.Get("format"), format)) return Fail("no clipboard format " + args.Get("format"));
    if (IsGdiFormat(format)) return ErrorOut("clipboard-set puts formats held in global memory only");
    // The bytes are gathered in full before the clipboard is opened and emptied, so an unreadable
    // file leaves its contents as they were.
    std::vector<unsigned char> bytes;
    if (args.Has("text")) {
        const std::string text = args.Get("text");
        bytes.assign(text.begin(), text.end());
        bytes.push_back(0);
    } else if (args.Has("file")) {
        HANDLE file = CreateFileA(args.Get("file").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) return ErrorOut("cannot open " + args.Get("file"));
        DWORD size = GetFileSize(file, nullptr), read = 0;
        bytes.resize(size);
        BOOL ok = size == INVALID_FILE_SIZE ? FALSE : ReadFile(file, bytes.data(), size, &read, nullptr);
        CloseHandle(file);
        if (!ok || read != size) return ErrorOut("cannot read " + args.Get("file"));
    } else {
        return ErrorOut("clipboard-set needs --text or --file");
    }
    // Only an empty --file gets here with nothing: an empty --text still has its NUL and is put on
    // the clipboard as one byte.
    if (bytes.empty()) return ErrorOut("nothing to put on the clipboard");
    // STATIC is a class the system provides, so none has to be registered; without WS_VISIBLE the
    // window does not show.
    HWND owner = CreateWindowA("STATIC", "guitool clipboard", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!owner) return ErrorOut("CreateWindow: " + LastErrorText(GetLastError()));
    int rc = kOk;
    DWORD start = GetTickCount();
    // The same retry as OpenClipboardWithin, but with the owner window: opened with null, the
    // clipboard would have no owner after EmptyClipboard and SetClipboardData would fail.
    while (!OpenClipboard(owner)) {
        if (GetTickCount() - start >= args.TimeoutMs()) {
            DestroyWindow(owner);
            return ErrorOut("OpenClipboard: " + LastErrorText(GetLastError()));
        }
        Sleep(20);
    }
    // Besides discarding the old contents this makes the window the owner, so it must come before
    // SetClipboardData.
    EmptyClipboard();
    // The clipboard requires memory allocated as moveable.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    void* data = block ? GlobalLock(block) : nullptr;
    if (!data) {
        rc = ErrorOut("GlobalAlloc: " + LastErrorText(GetLastError()));
        if (block) GlobalFree(block);
    } else {
        memcpy(data, bytes.data(), bytes.size());
        GlobalUnlock(block);
        // On success the system owns the block and it must no longer be freed or written here;
        // only after a failure is it still ours to free.
        if (!SetClipboardData(format, block)) {
            rc = ErrorOut("SetClipboardData: " + LastErrorText(GetLastError()));
            GlobalFree(block);
        }
    }
    CloseClipboard();
    DestroyWindow(owner);
    if (rc == kOk) {
        PrintField("format", static_cast<long long>(format));
        PrintField("size", static_cast<long long>(bytes.size()));
    }
    return rc;
}

// Drops files on a window as the shell of old did: a drop block (DROPFILES, the point in the
// window's client coordinates, the ANSI names) written into the window's process and posted there
// as WM_DROPFILES. Under Wine a pointer serves as a fixed global memory block, so the program's
// DragQueryFile reads it; the program's DragFinish cannot free memory it did not allocate, so the
// block stays until the program ends.
int CmdDropFiles(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    const auto& names = args.Positional();
    if (names.empty()) return ErrorOut("drop-files needs at least one file name");
    // Room for the header comes first and is filled in below, once the names are in place. The
    // names are single-byte text, which agrees with the header's fWide staying 0.
    std::vector<unsigned char> bytes(sizeof(DROPFILES), 0);
    for (const std::string& name : names) {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
    }
    // A second NUL ends the list. For "a.txt" and "b" the block is 20 + 6 + 2 + 1 = 29 bytes.
    bytes.push_back(0);
    DROPFILES head = {};
    // The names are found through this offset, counted from the start of the block.
    head.pFiles = sizeof head;
    head.pt.x = static_cast<LONG>(args.GetNumberOr("x", 0));
    head.pt.y = static_cast<LONG>(args.GetNumberOr("y", 0));
    memcpy(bytes.data(), &head, sizeof head);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // The first right is for allocating memory in the other process, the second for writing to it.
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return ErrorOut("OpenProcess: " + LastErrorText(GetLastError()));
    void* remote = VirtualAllocEx(process, nullptr, bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    bool ok = remote && WriteProcessMemory(process, remote, bytes.data(), bytes.size(), &written) &&
              written == bytes.size();
    // Saved before CloseHandle, which could replace the error code.
    DWORD error = GetLastError();
    CloseHandle(process);
    if (!ok) return ErrorOut("cannot write the drop block into the process: " + LastErrorText(error));
    // The address is valid only in the window's process, so it must be the one VirtualAllocEx
    // returned there. Posting does not wait for an answer: the "files" field below tells how many
    // names were sent, not that the program took them.
    if (!PostMessageA(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0))
        return ErrorOut("PostMessage: " + LastErrorText(GetLastError()));
    PrintField("files", static_cast<long long>(names.size()));
    return kOk;
}

}  // namespace guitool
