#include "MyProcs.h"
#include "UtilFn.h"
#include "fwhandles.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

int Round(double x)
{
    return DoubleToInt(std::floor(x + 0.5));
}

int RoundDown(double x)
{
    return DoubleToInt(std::floor(x));
}

double Frac(double x)
{
    double whole;
    return std::modf(x, &whole);
}

BOOL StrToDouble(CString text, double& value)
{
    DEF_TRY("StrToDouble")
        if (text == "+" || text == "-")
            text = "0";
        const char* begin = text;
        char* end = nullptr;
        value = strtod(begin, &end);
        return *end == '\0';
    DEF_CATCH(FALSE)
}

BOOL IsValidInt(CString text)
{
    DEF_TRY("IsValidInt")
        const char* p = text;
        if (*p == '+' || *p == '-')
            ++p;
        if (*p == '\0')
            return FALSE;
        for (; *p; ++p)
            if (*p < '0' || *p > '9')
                return FALSE;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL StrToInt(CString text, int& value)
{
    DEF_TRY("StrToInt")
        if (!IsValidInt(text))
            return FALSE;
        // strtol rather than atol: a number beyond the range clamps instead of being
        // undefined (the two agree on everything inside it).
        long n = strtol(text, nullptr, 10);
        value = (int)n;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL StringToInt(const CString& text, int& value)
{
    DEF_TRY("StringToInt")
        return StrToInt(text, value);
    DEF_CATCH(FALSE)
}

CString ExtractFileExt(CString path)
{
    DEF_TRY("ExtractFileExt")
        int dot = path.ReverseFind('.');
        return dot < 0 ? path : path.Mid(dot + 1);
    DEF_CATCH(CString())
}

CString LowerExtension(const CString& path)
{
    if (path.ReverseFind('.') < 0)
        return CString();
    CString ext = ExtractFileExt(path);
    ext.MakeLower();
    return ext;
}

namespace {

// Index of the last folder separator: the last backslash, else the last colon, else -1.
// CString::ReverseFind steps by characters, so the trail byte of a double-byte character
// (0x5C in Shift-JIS) is never taken for a backslash.
int LastSeparator(const CString& path)
{
    int i = path.ReverseFind('\\');
    return i >= 0 ? i : path.ReverseFind(':');
}

}  // namespace

CString ExtractFileName(CString path)
{
    DEF_TRY("ExtractFileName")
        return path.Mid(LastSeparator(path) + 1);
    DEF_CATCH(CString())
}

CString ExtractFilePath(CString path)
{
    DEF_TRY("ExtractFilePath")
        return path.Left(LastSeparator(path) + 1);
    DEF_CATCH(CString())
}

CString ChangeFileExt(CString path, CString extension)
{
    DEF_TRY("ChangeFileExt")
        int dot = path.ReverseFind('.');
        return (dot < 0 ? path : path.Left(dot)) + "." + extension;
    DEF_CATCH(CString())
}

BOOL FileExists(CString path)
{
    DEF_TRY("FileExists")
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return FALSE;
        CloseHandle(file);
        return TRUE;
    DEF_CATCH(FALSE)
}

CString GetProgramTempFolder()
{
    DEF_TRY("GetProgramTempFolder")
        char temp[MAX_PATH + 1] = "";
        DWORD length = GetTempPathA(MAX_PATH, temp);
        if (length == 0 || length > MAX_PATH)
            return CString();
        CString folder = temp;
        if (folder.Right(1) != "\\")
            folder += "\\";
        return folder + "QPT_Temp\\";
    DEF_CATCH(CString())
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

namespace {

int ShowBox(const char* text, UINT helpContext, UINT style)
{
    MSGBOXPARAMSA params = {};
    params.cbSize = sizeof params;
    params.hwndOwner = GetActiveWindow();
    params.hInstance = AfxGetResourceHandle();
    params.lpszText = text;
    params.lpszCaption = AfxGetAppName();
    params.dwStyle = style;
    params.dwContextHelpId = helpContext;
    return MessageBoxIndirectA(&params);
}

int ShowBox(UINT stringId, UINT style)
{
    return ShowBox(LoadText(stringId), stringId, style);
}

}  // namespace

void ErrorBox(const char* text)
{
    DEF_TRY("ErrorBox")
        ShowBox(text, 0, MB_OK | MB_ICONEXCLAMATION);
    DEF_CATCH_VOID
}

void ErrorBox(UINT stringId)
{
    DEF_TRY("ErrorBox")
        ShowBox(stringId, MB_OK | MB_ICONEXCLAMATION);
    DEF_CATCH_VOID
}

void WarningBox(const char* text)
{
    DEF_TRY("WarningBox")
        ShowBox(text, 0, MB_OK | MB_ICONEXCLAMATION);
    DEF_CATCH_VOID
}

void WarningBox(UINT stringId)
{
    DEF_TRY("WarningBox")
        ShowBox(stringId, MB_OK | MB_ICONEXCLAMATION);
    DEF_CATCH_VOID
}

void RestoreEditText(CWnd* dialog, int editId, const CString& text)
{
    // A copy: the caller's text may be the very member the repeated notification updates.
    const CString restore = text;
    dialog->SetDlgItemText(editId, restore);
    dialog->SendDlgItemMessage(editId, EM_SETSEL, restore.GetLength(), restore.GetLength());
}

void InformationBox(const char* text)
{
    DEF_TRY("InformationBox")
        ShowBox(text, 0, MB_OK | MB_ICONINFORMATION);
    DEF_CATCH_VOID
}

void InformationBox(UINT stringId)
{
    DEF_TRY("InformationBox")
        ShowBox(stringId, MB_OK | MB_ICONINFORMATION);
    DEF_CATCH_VOID
}

int QuestionBoxYesNo(const char* text)
{
    return ShowBox(text, 0, MB_YESNO | MB_ICONQUESTION);
}

int QuestionBoxYesNo(UINT stringId)
{
    return ShowBox(stringId, MB_YESNO | MB_ICONQUESTION);
}

int QuestionBoxOkCancel(const char* text)
{
    return ShowBox(text, 0, MB_OKCANCEL | MB_ICONQUESTION);
}

int QuestionBoxOkCancel(UINT stringId)
{
    return ShowBox(stringId, MB_OKCANCEL | MB_ICONQUESTION);
}

int QuestionBoxYesNoCancel(const char* text)
{
    return ShowBox(text, 0, MB_YESNOCANCEL | MB_ICONQUESTION);
}

int QuestionBoxYesNoCancel(UINT stringId)
{
    return ShowBox(stringId, MB_YESNOCANCEL | MB_ICONQUESTION);
}

void ShowValue(const char* text, int value)
{
    DEF_TRY("ShowValue")
        CString message;
        message.Format("%s: %d", text ? text : "", value);
        ShowBox(message, 0, MB_OK);
    DEF_CATCH_VOID
}

TEXTUNIT InchToTEXTUNIT(double inches, double unitSize)
{
    DEF_TRY("InchToTEXTUNIT")
        return Round(inches / unitSize);
    DEF_CATCH(0)
}

double TEXTUNITToInch(TEXTUNIT units, double unitSize)
{
    DEF_TRY("TEXTUNITToInch")
        return units * unitSize;
    DEF_CATCH(0.0)
}

TEXTUNIT MMtoTEXTUNIT(double millimetres, double unitSize)
{
    DEF_TRY("MMtoTEXTUNIT")
        return InchToTEXTUNIT(millimetres / MM_PER_INCH, unitSize);
    DEF_CATCH(0)
}

double TEXTUNITtoMM(TEXTUNIT units, double unitSize)
{
    DEF_TRY("TEXTUNITtoMM")
        return TEXTUNITToInch(units, unitSize) * MM_PER_INCH;
    DEF_CATCH(0.0)
}

namespace {

// Bytes of the character that starts at `p`: 2 for a lead byte with its trail, else 1.
// A lead byte right before the NUL counts alone.
int CharBytes(const char* p)
{
    return IsDBCSLeadByte((BYTE)*p) && p[1] != '\0' ? 2 : 1;
}

// The byte offset reached from byte offset `from` after `chars` characters; stops at the NUL.
int StepChars(const char* text, int from, int chars)
{
    int i = from;
    for (; chars > 0 && text[i] != '\0'; --chars)
        i += CharBytes(text + i);
    return i;
}

}  // namespace

int GetCharCount(const char* text)
{
    DEF_TRY("GetCharCount")
        int count = 0;
        if (text)
            for (const char* p = text; *p; p += CharBytes(p))
                ++count;
        return count;
    DEF_CATCH(0)
}

int ConvertCharToByte(const char* text, int& position, int& count)
{
    DEF_TRY("ConvertCharToByte")
        if (!text) {
            position = count = 0;
            return 0;
        }
        int start = StepChars(text, 0, position);
        int end = StepChars(text, start, count);
        position = start;
        count = end - start;
        return count;
    DEF_CATCH(0)
}

CString ExtractMidChar(const char* text, int start, int count)
{
    DEF_TRY("ExtractMidChar")
        if (!text)
            return CString();
        ConvertCharToByte(text, start, count);
        return CString(text + start, count);
    DEF_CATCH(CString())
}

CString ExtractLeftChar(const char* text, int count)
{
    DEF_TRY("ExtractLeftChar")
        return ExtractMidChar(text, 0, count);
    DEF_CATCH(CString())
}

CString ExtractRightChar(const char* text, int count)
{
    DEF_TRY("ExtractRightChar")
        return ExtractMidChar(text, GetCharCount(text) - count, count);
    DEF_CATCH(CString())
}

int DeleteChar(CString& text, int position, int count)
{
    DEF_TRY("DeleteChar")
        ConvertCharToByte(text, position, count);
        text.Delete(position, count);
        return GetCharCount(text);
    DEF_CATCH(0)
}

char GetCharAt(const char* text, int position)
{
    DEF_TRY("GetCharAt")
        return text ? text[StepChars(text, 0, position)] : '\0';
    DEF_CATCH('\0')
}

int InsertChar(CString& text, int position, char character, char leadByte)
{
    DEF_TRY("InsertChar")
        int at = StepChars(text, 0, position);
        text.Insert(at, character);
        if (leadByte != '\0')
            text.Insert(at, leadByte);
        return GetCharCount(text);
    DEF_CATCH(0)
}

int InsertChar(CString& text, int position, const char* insert)
{
    DEF_TRY("InsertChar")
        text.Insert(StepChars(text, 0, position), insert);
        return GetCharCount(text);
    DEF_CATCH(0)
}

int FindNextWord(const char* text, int position, BOOL backward)
{
    DEF_TRY("FindNextWord")
        // First byte of every character, so that each step is one character.
        std::vector<char> chars;
        if (text)
            for (const char* p = text; *p; p += CharBytes(p))
                chars.push_back(*p);
        const int n = (int)chars.size();
        const int step = backward ? -1 : 1;
        if (position < 0)
            position = 0;
        else if (position > n)
            position = n;
        for (position += step; position > 0 && position < n; position += step)
            if (chars[position] != ' ' && chars[position - 1] == ' ')
                break;
        return position < 0 ? 0 : position > n ? n : position;
    DEF_CATCH(0)
}

int GetStringByteSize(const char* text)
{
    DEF_TRY("GetStringByteSize")
        return text ? (int)strlen(text) : 0;
    DEF_CATCH(0)
}

HGLOBAL GetGlobalText(const char* text)
{
    DEF_TRY("GetGlobalText")
        // The copy ends with the text's NUL.
        if (!text)
            text = "";
        return GlobalFromBytes(text, strlen(text) + 1);
    DEF_CATCH(nullptr)
}

void ProcessMessages()
{
    DEF_TRY("ProcessMessages")
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Removing the quit message here would keep the program from ending: post it
            // again for the main loop and stop pumping.
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    DEF_CATCH_VOID
}

void WPWriteComment(HDC dc, int type, const RECT& rect, const char* text)
{
    DEF_TRY("WPWriteComment")
        if (!dc)
            return;
        const size_t length = text ? strlen(text) : 0;
        std::vector<BYTE> block(length + 30, 0);
        const int32_t head[6] = {type, 120269, rect.left, rect.top, rect.right, rect.bottom};
        memcpy(block.data(), head, sizeof head);
        if (length) {
            const int32_t stored = (int32_t)length;
            memcpy(&block[24], &stored, 4);
            memcpy(&block[28], text, length + 1);
        }
        GdiComment(dc, (UINT)block.size(), block.data());
    DEF_CATCH_VOID
}
