// The spell-check server as a client sees it: registered from the bin folder, created by class
// identifier, its modal dialogs answered from a helper thread that polls for them.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "QpadSpellChecker.h"

// The server library loaded into the test, and its registration entry points.
struct SpellServerLibrary {
  static HMODULE Module();
  static HRESULT Register();
  static HRESULT Unregister();
  static std::wstring Path();
};

// Registry helpers over HKEY_LOCAL_MACHINE\Software\Classes and HKEY_CURRENT_USER.
bool ReadString(HKEY root, const std::wstring& key, const wchar_t* name, std::wstring& value);
bool KeyExists(HKEY root, const std::wstring& key);
bool ReadDword(HKEY root, const std::wstring& key, const wchar_t* name, DWORD& value);

// A fresh folder under the temporary folder, removed with its files at destruction.
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& name);
  ~TempFolder();
  const std::wstring& Path() const { return m_path; }  // ends in a backslash
  std::string ReadFile(const std::wstring& name) const;
  void WriteFile(const std::wstring& name, const std::string& bytes) const;

 private:
  std::wstring m_path;
};

// Waits for a dialog of this process with the caption, then runs the action on it (on the
// helper thread: the action reads with SendMessage and presses buttons with PostMessage).
// No wait outlasts `patienceMs`: when the call under test is still held by a dialog that does
// not come, or by one that stays open after the action, the test fails with the windows on the
// screen, and every dialog of this process is closed so that the call returns.
class DialogAnswerer {
 public:
  static constexpr DWORD kPatienceMs = 15000;

  DialogAnswerer(std::wstring caption, std::function<void(HWND)> action, DWORD patienceMs = kPatienceMs);
  ~DialogAnswerer();
  // Call once the call under test has returned: stops the helper and reports a wait that ran
  // out. True when the dialog was found.
  bool Join();

 private:
  void Run(const std::wstring& caption, const std::function<void(HWND)>& action, DWORD patienceMs);

  std::mutex m_lock;
  std::string m_failure;
  std::atomic<bool> m_found{false};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// Any dialog of this process, of any caption, is cancelled and counted; one that the cancel
// does not close within `patienceMs` fails the test with the windows on the screen and is
// closed by force.
class DialogGuard {
 public:
  explicit DialogGuard(DWORD patienceMs = DialogAnswerer::kPatienceMs);
  ~DialogGuard();
  int Seen() const { return m_seen; }

 private:
  std::mutex m_lock;
  std::string m_failure;
  std::atomic<int> m_seen{0};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;  // last: it starts with the members above in place
};

// The visible top-level windows, one "class "title" (process id)" a line, for a failure message.
std::string ScreenText();

// Polls up to 30 s for a visible dialog (a message box too) owned by the window.
HWND WaitOwnedDialog(HWND owner);

std::wstring WindowText(HWND window);
std::wstring ItemText(HWND dialog, int id);
// Presses a dialog button the way a click would reach the dialog.
void Press(HWND dialog, int id);
// Selects the list item with this exact text and tells the dialog, as a click would.
bool SelectListItem(HWND dialog, int listId, const std::wstring& text);

// Every test starts with COM initialised, the server registered, the dictionary folder a fresh
// temporary folder and no stored pack configuration.
class SpellServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // "Spellchecker Path" as given.
  void SetSpellcheckerPath(const std::wstring& value);
  IQpadSpellChecker* Create();
  void PutString(IQpadSpellChecker* speller, const std::wstring& text);
  std::wstring GetString(IQpadSpellChecker* speller);
  VARIANT_BOOL GetSuccess(IQpadSpellChecker* speller);
  // Puts the client identification and opens a check sequence.
  void Open(IQpadSpellChecker* speller);
  // The sequence stays open: StringData = word, IsWordAcceptable, Success.
  VARIANT_BOOL Acceptable(IQpadSpellChecker* speller, const std::wstring& word);

  TempFolder* m_folder = nullptr;
};

// Control numbers of the pack's dialogs, as the tests drive them.
enum {
  kReason = 3101,
  kChangeTo = 3104,
  kSuggestions = 3106,
  kIgnore = 3110,
  kChange = 3111,
  kAdd = 3112,
  kUndo = 3113,
  kOptionUpcase = 3201,
  kCustomDictionary = 3209,
  kOptionWordCustom = 3212,
  kEditAdded = 3210,
  kEditExcluded = 3211,
  kWord = 3302,
  kWordList = 3303,
  kWordAdd = 3304,
  kWordDelete = 3305,
};
