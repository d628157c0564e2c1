// guitool: a console program that drives and inspects the windows, registry, profile files,
// clipboard and processes of Windows programs for the end-to-end tests.
//
// Contract shared by every subcommand:
// - exit code 0: done (or the check held), 1: the check failed (timeout, nothing found, an
//   unexpected message box), 2: usage error or a failing system call;
// - stdout carries "key=value" lines; several records are separated by an empty line; values are
//   escaped so that each stays on one line ("\\", "\n", "\r", "\t", "\xNN" for other control bytes);
// - stderr carries one "guitool: ..." line explaining a failure.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace guitool {

enum ExitCode { kOk = 0, kCheckFailed = 1, kError = 2 };

// The longest --timeout a wait takes.
const unsigned long kMaxWaitMs = 30000;

// Options of one subcommand: "--name value" pairs, bare flags and positional words.
// Everything after "--" stays positional (the command line of `run`).
class Args {
public:
    Args(int argc, char** argv, int first, const std::vector<std::string>& flagNames);
    bool Has(const std::string& name) const;
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    // Numbers: decimal, negative, or hexadecimal with "0x".
    bool GetNumber(const std::string& name, long long& value) const;
    long long GetNumberOr(const std::string& name, long long fallback) const;
    unsigned long TimeoutMs() const { return static_cast<unsigned long>(GetNumberOr("timeout", 10000)); }
    const std::vector<std::string>& Positional() const { return positional_; }
    const std::string& Error() const { return error_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
    std::string error_;
};

bool ParseNumber(const std::string& text, long long& value);
std::string Escape(const std::string& text);
std::string Hex(unsigned long long value);
std::string HexBytes(const unsigned char* data, size_t size);
std::string LastErrorText(DWORD error);

void PrintField(const char* key, const std::string& value);
void PrintField(const char* key, long long value);
int Fail(const std::string& message);       // check failed: exit code 1
int ErrorOut(const std::string& message);   // usage or system error: exit code 2

// A memory device context, compatible with the screen, drawing into a device-independent bitmap
// of the given size and depth (rows top-down or bottom-up). Bits() is null when creation failed.
class DibCanvas {
public:
    DibCanvas(int width, int height, int bitCount, bool topDown);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;
    HDC Dc() const { return dc_; }
    HDC Screen() const { return screen_; }
    void* Bits() const { return bits_; }
    const BITMAPINFOHEADER& Header() const { return header_; }

private:
    HDC screen_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
    BITMAPINFOHEADER header_ = {};
};

// Process helpers (guitool_system.cpp).
std::string ProcessImageName(DWORD pid);
std::vector<DWORD> ProcessesByImage(const std::string& image);

// Subcommands outside the window family (guitool_system.cpp).
int CmdRegQuery(const Args& args);
int CmdRegDelete(const Args& args);
int CmdRegSet(const Args& args);
int CmdIniGet(const Args& args);
int CmdShortPath(const Args& args);
int CmdClipboardFormats(const Args& args);
int CmdClipboardGet(const Args& args);
int CmdClipboardSet(const Args& args);
int CmdDropFiles(const Args& args);
int CmdFormatRegistered(const Args& args);
int CmdFormatForget(const Args& args);
int CmdResourceIcon(const Args& args);
int CmdRun(const Args& args);
int CmdWaitExit(const Args& args);
int CmdScreenshot(const Args& args);

// Shared with the window commands: the first visible top-level dialog box (class "#32770") other
// than `except`, of process `pid` and of image `image` where these are given, or null. Used by
// --fail-on-msgbox while waiting for something else.
HWND FindMessageBox(HWND except, DWORD pid, const std::string& image);
// Lists the visible top-level windows on stderr, for a wait that ran out.
void ReportScreen();
int ReportUnexpectedMessageBox(HWND box);
// Resolves --hwnd, or the first top-level window matching --class/--title/--pid/--image.
// Returns kOk, or the exit code after reporting why there is no such window.
int TargetWindow(const Args& args, HWND& hwnd);

}  // namespace guitool
