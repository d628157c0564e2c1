/*
 * Loads and registers the spelling server, drives its COM object and handles dialogs from helper
 * threads. A call that shows a modal dialog does not return until the dialog ends, so a
 * DialogAnswerer or DialogGuard has to be running before the call. Their threads poll for this
 * process's dialogs and store a failure text under a lock; the thread that joins them reports it.
 * Registration lasts for the whole suite, while COM, the temporary folder and the per-user key are
 * set up afresh for each test.
 */
#include "SpellServerFixture.h"

#include <shlobj.h>

#include <vector>

namespace {

HMODULE g_server = nullptr;
// Lies below HKEY_CURRENT_USER. SetUp and TearDown delete the whole tree, so a run also clears
// what the account had stored there.
const wchar_t kSharedKey[] = L"Software\\Tesselby\\Shared\\Spellchecker";

template <typename Fn>
Fn Entry(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(SpellServerLibrary::Module(), name)));
}

// What FindDialog looks for, and its result. A null caption or owner matches any; owner comes last
// with a default, so callers that do not need it can leave it out.
struct FindContext {
  DWORD pid;
  const std::wstring* caption;
  HWND found;
  HWND owner = nullptr;
};

// Returning TRUE goes on to the next top-level window; FALSE ends the search at the first match.
// The class #32770 is the system's dialog class, which message boxes use too.
BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
  FindContext* context = reinterpret_cast<FindContext*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != context->pid || !IsWindowVisible(window)) return TRUE;
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  if (wcscmp(className, L"#32770") != 0) return TRUE;
  if (context->caption && WindowText(window) != *context->caption) return TRUE;
  if (context->owner && GetWindow(window, GW_OWNER) != context->owner) return TRUE;
  context->found = window;
  return FALSE;
}

HWND FindOwnDialog(const std::wstring* caption) {
  FindContext context{GetCurrentProcessId(), caption, nullptr};
  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&context));
  return context.found;
}

// The first call measures, the second converts. The length is passed explicitly, so no closing NUL
// is counted, and empty text gives size 0 and an empty result.
std::string Utf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 0, '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
  return out;
}

// Ends a dialog of the test thread from the helper: the buttons a dialog or a message box may
// have, then the window's close; the first that takes ends it.
void ForceClose(HWND dialog) {
  // Each button gets up to 25 x 20 ms, so WM_CLOSE follows after about 2 seconds. A yes/no box has
  // no cancel button and ignores WM_CLOSE, hence IDNO.
  const int buttons[] = {IDCANCEL, IDNO, IDOK, IDABORT};
  for (int id : buttons) {
    if (!IsWindow(dialog)) return;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    for (int i = 0; i < 25 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(20);
  }
  if (IsWindow(dialog) && IsWindowVisible(dialog)) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

}  // namespace

// Gives up with null after 1500 rounds of 20 ms, about 30 seconds. The owner tells a dialog opened
// from another one apart from its parent.
HWND WaitOwnedDialog(HWND owner) {
  for (int i = 0; i < 1500; ++i) {
    FindContext context{GetCurrentProcessId(), nullptr, nullptr, owner};
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&context));
    if (context.found) return context.found;
    Sleep(20);
  }
  return nullptr;
}

// Loaded on first use and kept until the process ends, so entry points stay valid. A failed load
// leaves null, and the next call tries again.
HMODULE SpellServerLibrary::Module() {
  if (!g_server) g_server = LoadLibraryW(L"spellhost.dll");
  return g_server;
}

HRESULT SpellServerLibrary::Register() {
  auto entry = Entry<HRESULT(__stdcall*)()>("DllRegisterServer");
  return entry ? entry() : E_NOTIMPL;
}

HRESULT SpellServerLibrary::Unregister() {
  auto entry = Entry<HRESULT(__stdcall*)()>("DllUnregisterServer");
  return entry ? entry() : E_NOTIMPL;
}

// The module must have loaded: for a null handle GetModuleFileNameW gives the path of the running
// program instead.
std::wstring SpellServerLibrary::Path() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(Module(), path, MAX_PATH);
  return path;
}

bool ReadString(HKEY root, const std::wstring& key, const wchar_t* name, std::wstring& value) {
  wchar_t buffer[1024] = {};
  // Leaves room for 1023 characters. A longer value makes the read fail, and the caller's string
  // then stays as it was.
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return false;
  value = buffer;
  return true;
}

bool ReadDword(HKEY root, const std::wstring& key, const wchar_t* name, DWORD& value) {
  DWORD size = sizeof(value);
  return RegGetValueW(root, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
}

bool KeyExists(HKEY root, const std::wstring& key) {
  HKEY handle;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

TempFolder::TempFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps runs at the same time apart. The closing backslash lets callers append a
  // file name directly.
  m_path = std::wstring(temp) + name + L"." + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(m_path.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  // SHFileOperation wants a list ending in two NULs.
  std::wstring from = m_path.substr(0, m_path.size() - 1);
  // One of the two NULs; c_str() supplies the other.
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // No question or error box may appear here, as it would hold the test.
  op.fFlags = FOF_NO_UI;
  SHFileOperationW(&op);
}

// A file that cannot be opened reads as empty, so a caller cannot tell it from an empty file.
std::string TempFolder::ReadFile(const std::wstring& name) const {
  HANDLE file = CreateFileW((m_path + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string out;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) out.append(buffer, read);
  CloseHandle(file);
  return out;
}

void TempFolder::WriteFile(const std::wstring& name, const std::string& bytes) const {
  HANDLE file = CreateFileW((m_path + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::wstring WindowText(HWND window) {
  wchar_t buffer[512] = {};
  // The window may belong to another thread that is busy, so the wait ends after 10 seconds. The
  // zeroed buffer then gives an empty text.
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 10000, nullptr);
  return buffer;
}

std::wstring ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

// Posted, not sent: the button may open a further modal dialog, and a sent message would not
// return until that one had ended.
void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool SelectListItem(HWND dialog, int listId, const std::wstring& text) {
  HWND list = GetDlgItem(dialog, listId);
  // -1 searches the list from its start.
  LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (index == LB_ERR) return false;
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // LB_SETCURSEL sends no notification, so the dialog has to be told by hand that the selection
  // changed.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  return true;
}

// The thread starts inside the initialiser, so the members Run uses must be declared ahead of
// m_thread. The lambda copies caption and action, which may be temporaries of the caller.
DialogAnswerer::DialogAnswerer(std::wstring caption, std::function<void(HWND)> action, DWORD patienceMs)
    : m_thread([this, caption, action, patienceMs] { Run(caption, action, patienceMs); }) {}

void DialogAnswerer::Run(const std::wstring& caption, const std::function<void(HWND)>& action, DWORD patienceMs) {
  std::string failure;
  HWND dialog = nullptr;
  // Ends when the dialog is found, when Join sets m_stop, or when patience runs out; only the last
  // is a failure. The unsigned difference stays right when GetTickCount wraps round to 0.
  for (DWORD start = GetTickCount(); !m_stop && !(dialog = FindOwnDialog(&caption)); Sleep(20)) {
    if (GetTickCount() - start >= patienceMs) {
      failure = "no dialog \"" + Utf8(caption) + "\" within " + std::to_string(patienceMs) + " ms";
      break;
    }
  }
  if (dialog) {
    m_found = true;
    action(dialog);
    // A hidden dialog counts as ended too. The patience starts anew here, after the action has
    // run.
    for (DWORD start = GetTickCount(); !m_stop && IsWindow(dialog) && IsWindowVisible(dialog); Sleep(20)) {
      if (GetTickCount() - start >= patienceMs) {
        failure = "dialog \"" + Utf8(caption) + "\" still open " + std::to_string(patienceMs) + " ms after its answer";
        break;
      }
    }
  }
  if (failure.empty()) return;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // The screen is described before ForceClose changes it.
    m_failure = failure + "; on the screen:\n" + ScreenText();
  }
  // Until the call under test has returned, no dialog of this process may hold it.
  while (!m_stop) {
    if (HWND open = FindOwnDialog(nullptr)) ForceClose(open);
    Sleep(20);
  }
}

DialogAnswerer::~DialogAnswerer() { Join(); }

// Call it after the call under test has returned, since it also stops a search still under way. It
// reports on the calling thread and clears the text, so the destructor's second Join does not
// report again.
bool DialogAnswerer::Join() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_failure.empty()) {
    ADD_FAILURE() << m_failure;
    m_failure.clear();
  }
  return m_found;
}

// Cancels whatever dialog of this process appears, for calls that should show none or whose
// dialogs do not matter.
DialogGuard::DialogGuard(DWORD patienceMs)
    : m_thread([this, patienceMs] {
        while (!m_stop) {
          HWND dialog = FindOwnDialog(nullptr);
          if (dialog) {
            // The wait below keeps one dialog from being counted twice. One that outlasts even
            // ForceClose is counted again on the next round.
            ++m_seen;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            for (DWORD start = GetTickCount(); !m_stop && IsWindow(dialog) && IsWindowVisible(dialog); Sleep(20)) {
              if (GetTickCount() - start >= patienceMs) {
                std::string seen = "dialog \"" + Utf8(WindowText(dialog)) + "\" still open " +
                                   std::to_string(patienceMs) + " ms after its cancel; on the screen:\n" + ScreenText();
                {
                  std::lock_guard<std::mutex> hold(m_lock);
                  // The first failure is kept, since later ones may only follow from it.
                  if (m_failure.empty()) m_failure = seen;
                }
                ForceClose(dialog);
                break;
              }
            }
          }
          Sleep(20);
        }
      }) {}

DialogGuard::~DialogGuard() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_failure.empty()) ADD_FAILURE() << m_failure;
}

std::string ScreenText() {
  // EnumWindows takes a plain function pointer, so the string travels in the parameter. Windows of
  // other processes are listed too, as one of them may be in the way.
  struct Collect {
    static BOOL CALLBACK Add(HWND window, LPARAM param) {
      if (IsWindowVisible(window)) {
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        wchar_t title[256] = {};
        GetWindowTextW(window, title, 256);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        *reinterpret_cast<std::string*>(param) +=
            "  " + Utf8(cls) + " \"" + Utf8(title) + "\" (process " + std::to_string(pid) + ")\n";
      }
      return TRUE;
    }
  };
  std::string text;
  EnumWindows(Collect::Add, reinterpret_cast<LPARAM>(&text));
  return text;
}

void SpellServerTest::SetUpTestSuite() {
  ASSERT_NE(SpellServerLibrary::Module(), nullptr) << "spellhost.dll beside the test";
  ASSERT_EQ(SpellServerLibrary::Register(), S_OK);
}

void SpellServerTest::TearDownTestSuite() { SpellServerLibrary::Unregister(); }

void SpellServerTest::SetUp() {
  // S_FALSE, COM already initialised on this thread, also passes; it too needs the CoUninitialize
  // in TearDown.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  // Removes what a broken-off run may have left. The result is ignored, because the key is usually
  // missing.
  RegDeleteTreeW(HKEY_CURRENT_USER, kSharedKey);
  m_folder = new TempFolder(L"spellhost-test");
  SetSpellcheckerPath(m_folder->Path());
}

// A test must release its spellers before this point, as CoUninitialize ends COM on the thread.
void SpellServerTest::TearDown() {
  delete m_folder;
  RegDeleteTreeW(HKEY_CURRENT_USER, kSharedKey);
  CoUninitialize();
}

void SpellServerTest::SetSpellcheckerPath(const std::wstring& value) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSharedKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and includes the NUL: a path of 4 characters takes 10.
  RegSetValueExW(key, L"Spellchecker Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// The caller owns the reference and must release it. On failure the test is marked failed and null
// comes back.
IQpadSpellChecker* SpellServerTest::Create() {
  IQpadSpellChecker* speller = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_QpadSpellChecker, nullptr, CLSCTX_INPROC_SERVER, IID_IQpadSpellChecker,
                                reinterpret_cast<void**>(&speller));
  EXPECT_EQ(hr, S_OK);
  return speller;
}

void SpellServerTest::PutString(IQpadSpellChecker* speller, const std::wstring& text) {
  BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  EXPECT_EQ(speller->put_StringData(value), S_OK);
  SysFreeString(value);
}

// The caller frees the returned BSTR. Null is a valid empty BSTR, and SysStringLen keeps any NUL
// inside the text.
std::wstring SpellServerTest::GetString(IQpadSpellChecker* speller) {
  BSTR value = nullptr;
  EXPECT_EQ(speller->get_StringData(&value), S_OK);
  std::wstring text(value ? value : L"", value ? SysStringLen(value) : 0);
  SysFreeString(value);
  return text;
}

VARIANT_BOOL SpellServerTest::GetSuccess(IQpadSpellChecker* speller) {
  // 1 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a result the server did not write
  // stands out.
  VARIANT_BOOL value = 1;
  EXPECT_EQ(speller->get_Success(&value), S_OK);
  return value;
}

// The identification goes in through the string property, so it must be there before StartCheck.
void SpellServerTest::Open(IQpadSpellChecker* speller) {
  PutString(speller, kSpellClientIdentification);
  EXPECT_EQ(speller->StartCheck(), S_OK);
}

// The word replaces the previous string data, and the verdict is read from Success after the
// check; the HRESULT only says that the call worked.
VARIANT_BOOL SpellServerTest::Acceptable(IQpadSpellChecker* speller, const std::wstring& word) {
  PutString(speller, word);
  EXPECT_EQ(speller->IsWordAcceptable(), S_OK);
  return GetSuccess(speller);
}
