// The server's members through the function table and through IDispatch, with its spelling and
// options dialogs answered as a user would.
#include "SpellServerFixture.h"

#include <shlobj.h>

namespace {

// A released COM pointer at every exit of a test.
template <typename T>
struct Held {
  // Owned: the destructor releases it once. Null is allowed, so a failed creation can still be
  // tested with p before the first call through the arrow operator.
  T* p;
  ~Held() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  // Lets the holder be passed straight to the fixture helpers, which take the bare interface
  // pointer; no reference is added on the way.
  operator T*() const { return p; }
};

const std::wstring kSpellCaption = L"Check Spelling";
const std::wstring kOptionsCaption = L"Spelling Options";
// Registry key names ignore case, so this is the same key as the "Spellchecker" spelling used
// further down. Deleting one tree deletes the other, the stored path included.
const std::wstring kPackKey = L"Software\\Tesselby\\Shared\\SpellChecker";

// UTF-8 copy of a text for failure messages. The length -1 makes the first call count the
// terminating null too: a text of one two-byte letter gives 3, and the last resize cuts it back to
// 2. If the conversion fails, n is 0 and the result is an empty string.
std::string Narrow(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(strlen(out.c_str()));
  return out;
}

}  // namespace

TEST_F(SpellServerTest, MembersOutsideACheckSequenceChangeNothing) {
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  EXPECT_EQ(GetSuccess(s), VARIANT_FALSE) << "a new object";
  EXPECT_EQ(GetString(s), L"");
  // Show is modal, so an unexpected dialog would hold the test. The guard cancels such a dialog
  // from its own thread and counts it for the check at the end.
  DialogGuard guard;
  // No sequence yet, then one refused for a wrong identification, then one closed again.
  const wchar_t* openers[] = {nullptr, L"QpadSpell2", L"qpadspell1"};
  for (const wchar_t* opener : openers) {
    if (opener) {
      PutString(s, opener);
      // A refused identification is no COM error: StartCheck still returns S_OK, and the refusal
      // shows only in the members below doing nothing.
      EXPECT_EQ(s->StartCheck(), S_OK);
    }
    // StringData carries the identification as well as the text to check, so the text can be put
    // only after StartCheck has read the former.
    PutString(s, L"Ths is wrng");
    EXPECT_EQ(s->Show(), S_OK);
    EXPECT_EQ(s->IsWordAcceptable(), S_OK);
    EXPECT_EQ(s->EndCheck(), S_OK);
    EXPECT_EQ(GetSuccess(s), VARIANT_FALSE) << (opener ? Narrow(opener) : "no StartCheck");
    EXPECT_EQ(GetString(s), L"Ths is wrng");
  }
  // Success keeps its last value once the sequence is closed.
  Open(s);
  EXPECT_EQ(Acceptable(s, L"printer"), VARIANT_TRUE);
  EXPECT_EQ(s->EndCheck(), S_OK);
  // This word would turn Success to false if it were tested, so the true value left from "printer"
  // proves that the call after EndCheck did nothing.
  PutString(s, L"qwzxv");
  EXPECT_EQ(s->IsWordAcceptable(), S_OK);
  EXPECT_EQ(GetSuccess(s), VARIANT_TRUE);
  EXPECT_EQ(guard.Seen(), 0) << "no dialog outside a sequence";
}

TEST_F(SpellServerTest, WordChecksThroughTheFunctionTable) {
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  EXPECT_EQ(s->put_UILanguageID(0), S_OK);
  Open(s);
  // A capital and a trailing comma do not spoil a known word, and an empty text counts as
  // acceptable. QWZXV is refused because ignoring words in capitals is an option that is off until
  // the options dialog stores it.
  const struct {
    const wchar_t* word;
    VARIANT_BOOL expected;
  } cases[] = {
      {L"printer", VARIANT_TRUE}, {L"Printer,", VARIANT_TRUE}, {L"qwzxv", VARIANT_FALSE},
      {L"QWZXV", VARIANT_FALSE},  {L"teh", VARIANT_FALSE},     {L"", VARIANT_TRUE},
  };
  for (const auto& c : cases) EXPECT_EQ(Acceptable(s, c.word), c.expected) << Narrow(c.word);
  // Show takes the same StringData as the word checks. With nothing misspelled it must return by
  // itself, set Success and leave the guard's count at 0.
  DialogGuard guard;
  PutString(s, L"");
  EXPECT_EQ(s->Show(), S_OK);
  EXPECT_EQ(GetSuccess(s), VARIANT_TRUE) << "an empty text passes";
  PutString(s, L"The printer works.");
  EXPECT_EQ(s->Show(), S_OK);
  EXPECT_EQ(GetSuccess(s), VARIANT_TRUE) << "a clean text passes";
  EXPECT_EQ(guard.Seen(), 0) << "no dialog without a misspelling";
  EXPECT_EQ(s->EndCheck(), S_OK);
}

TEST_F(SpellServerTest, ShowChangesTheWordToTheChosenSuggestion) {
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  Open(s);
  PutString(s, L"The printr works.");
  // Declared before the answerer because its helper thread writes them through references. They
  // may be read only after Join has returned.
  std::wstring reason, changeTo;
  bool picked = false;
  // Runs on the helper thread while Show holds the test thread in the dialog. The selection comes
  // before the Change To text is read, since picking a suggestion is what fills that field.
  DialogAnswerer answer(kSpellCaption, [&](HWND dialog) {
    reason = ItemText(dialog, kReason);
    picked = SelectListItem(dialog, kSuggestions, L"printer");
    changeTo = ItemText(dialog, kChangeTo);
    Press(dialog, kChange);
  });
  EXPECT_EQ(s->Show(), S_OK);
  ASSERT_TRUE(answer.Join()) << "the spelling dialog did not open";
  EXPECT_EQ(reason, L"Not in Dictionary:");
  EXPECT_TRUE(picked) << "printer is among the suggestions";
  EXPECT_EQ(changeTo, L"printer");
  EXPECT_EQ(GetSuccess(s), VARIANT_TRUE);
  EXPECT_EQ(GetString(s), L"The printer works.");
  EXPECT_EQ(s->EndCheck(), S_OK);
  // The learned pair is one line, the wrong word and its replacement separated by a tab.
  EXPECT_NE(m_folder->ReadFile(L"sg_spell.adl").find("printr\tprinter"), std::string::npos)
      << "the correction is learned in the dictionary folder";
}

// Runs button sequences in one dialog. In "undo an ignore" the first wrng is ignored, Undo returns
// to it, Change makes it wrong, and the last Ignore leaves the second wrng, giving "one wrong two
// wrng".
TEST_F(SpellServerTest, DialogCommandsEditTheTextWordByWord) {
  const struct {
    const wchar_t* label;
    const wchar_t* text;
    std::vector<int> buttons;  // pressed in turn; kChange takes the first suggestion
    const wchar_t* reason;     // of the first word reported
    const wchar_t* result;
  } cases[] = {
      {L"ignore both", L"one wrng two wrng", {kIgnore, kIgnore}, L"Not in Dictionary:", L"one wrng two wrng"},
      {L"change both", L"one wrng two wrng", {kChange, kChange}, L"Not in Dictionary:", L"one wrong two wrong"},
      {L"undo a change", L"one wrng two wrng", {kChange, kUndo, kIgnore, kIgnore}, L"Not in Dictionary:",
       L"one wrng two wrng"},
      {L"undo an ignore", L"one wrng two wrng", {kIgnore, kUndo, kChange, kIgnore}, L"Not in Dictionary:",
       L"one wrong two wrng"},
      {L"repeated word removed", L"the the printer", {kChange}, L"Repeated Word:", L"the printer"},
  };
  for (const auto& c : cases) {
    Held<IQpadSpellChecker> s{Create()};
    ASSERT_TRUE(s.p);
    Open(s);
    PutString(s, c.text);
    std::wstring reason;
    DialogAnswerer answer(kSpellCaption, [&](HWND dialog) {
      // Read before any button is pressed, because the dialog moves on to the next word and its
      // reason after each command.
      reason = ItemText(dialog, kReason);
      for (int button : c.buttons) {
        // A repeated word has no "wrong" among its suggestions, so the selection fails and Change
        // To is emptied instead. Changing to an empty text removes the second "the": "the the
        // printer" becomes "the printer".
        if (button == kChange && !SelectListItem(dialog, kSuggestions, L"wrong"))
          SendMessageW(GetDlgItem(dialog, kChangeTo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        // Sent, not posted as Press does: the dialog has finished with this command and shows the
        // next word before the loop looks for a suggestion again.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      }
    });
    EXPECT_EQ(s->Show(), S_OK);
    ASSERT_TRUE(answer.Join()) << Narrow(c.label);
    EXPECT_EQ(reason, c.reason) << Narrow(c.label);
    EXPECT_EQ(GetSuccess(s), VARIANT_TRUE) << Narrow(c.label);
    EXPECT_EQ(GetString(s), c.result) << Narrow(c.label);
    EXPECT_EQ(s->EndCheck(), S_OK);
  }
}

TEST_F(SpellServerTest, CancelledDialogLeavesTheTextAndFails) {
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  Open(s);
  PutString(s, L"one wrng, two wrng");
  DialogAnswerer answer(kSpellCaption, [](HWND dialog) {
    // The first word is changed, the second cancelled: nothing of the run comes back.
    SendMessageW(GetDlgItem(dialog, kChangeTo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"wrong"));
    // Both presses are posted and handled in order, so the cancel meets the second word. The text
    // above was sent, and is therefore in the field before Change is handled.
    Press(dialog, kChange);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(s->Show(), S_OK);
  ASSERT_TRUE(answer.Join());
  EXPECT_EQ(GetSuccess(s), VARIANT_FALSE);
  // The change to the first word is dropped too: the text comes back whole or not at all.
  EXPECT_EQ(GetString(s), L"one wrng, two wrng");
  EXPECT_EQ(s->EndCheck(), S_OK);
}

TEST_F(SpellServerTest, InterfaceLanguageSetsTheDialogTexts) {
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  Open(s);
  // The order matters: language 1 is set twice running, then 2 and 0 both give the English
  // caption, and the return to 1 shows that a switch works in either direction within one open
  // sequence.
  const struct {
    LONG language;
    const wchar_t* caption;
  } cases[] = {
      {1, L"\u041f\u0440\u043e\u0432\u0435\u0440\u043a\u0430 \u043e\u0440\u0444\u043e\u0433\u0440\u0430\u0444\u0438\u0438"},
      {1, L"\u041f\u0440\u043e\u0432\u0435\u0440\u043a\u0430 \u043e\u0440\u0444\u043e\u0433\u0440\u0430\u0444\u0438\u0438"},
      {2, L"Check Spelling"},
      {0, L"Check Spelling"},
      {1, L"\u041f\u0440\u043e\u0432\u0435\u0440\u043a\u0430 \u043e\u0440\u0444\u043e\u0433\u0440\u0430\u0444\u0438\u0438"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s->put_UILanguageID(c.language), S_OK);
    // The same word is reported in each round, so an Ignore must not outlast the Show call it was
    // given in.
    PutString(s, L"qwzxv");
    // The caption is the check itself: the answerer looks only for this one, so a dialog in
    // another language is not found and Join returns false.
    DialogAnswerer answer(c.caption, [](HWND dialog) { Press(dialog, kIgnore); });
    EXPECT_EQ(s->Show(), S_OK);
    EXPECT_TRUE(answer.Join()) << "language " << c.language;
    EXPECT_EQ(GetSuccess(s), VARIANT_TRUE) << "an ignored word completes the check";
  }
  EXPECT_EQ(s->EndCheck(), S_OK);
}

TEST_F(SpellServerTest, AddedWordIsKnownAfterwardsAndStoredInTheParentOfAPathWithoutBackslash) {
  // A value without a trailing backslash names its parent folder.
  SetSpellcheckerPath(m_folder->Path() + L"unused");
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  Open(s);
  // Shows that the word is unknown beforehand, so that its acceptance after the Add can come only
  // from the custom dictionary.
  EXPECT_EQ(Acceptable(s, L"zorblax"), VARIANT_FALSE);
  PutString(s, L"zorblax");
  DialogAnswerer answer(kSpellCaption, [](HWND dialog) { Press(dialog, kAdd); });
  EXPECT_EQ(s->Show(), S_OK);
  ASSERT_TRUE(answer.Join());
  EXPECT_EQ(GetSuccess(s), VARIANT_TRUE);
  EXPECT_EQ(Acceptable(s, L"zorblax"), VARIANT_TRUE);
  EXPECT_EQ(s->EndCheck(), S_OK);
  // The whole file is compared: one word to a line, ended by CR LF, with no header.
  EXPECT_EQ(m_folder->ReadFile(L"dicuser.adu"), "zorblax\r\n");
  Held<IQpadSpellChecker> later{Create()};
  Open(later);
  EXPECT_EQ(Acceptable(later, L"zorblax"), VARIANT_TRUE) << "a new object reads the custom dictionary";
}

TEST_F(SpellServerTest, AddToADictionaryThatCannotBeWrittenIsReportedAndTheCheckGoesOn) {
  // A folder in the way of the dictionary's temporary file makes the write fail.
  ASSERT_TRUE(CreateDirectoryW((m_folder->Path() + L"dicuser.adu.new").c_str(), nullptr));
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  Open(s);
  PutString(s, L"zorblax, printr");
  std::wstring message, reason;
  // The failed Add opens a message box owned by the spelling dialog, which must be answered before
  // the dialog can go on. The word stays current, so the first Ignore is for zorblax and the
  // second for printr.
  DialogAnswerer answer(kSpellCaption, [&](HWND dialog) {
    Press(dialog, kAdd);
    HWND box = WaitOwnedDialog(dialog);
    if (box) {
      // 0xFFFF is the control number Windows gives to the text of a message box.
      message = ItemText(box, 0xFFFF);
      Press(box, IDOK);
    }
    Press(dialog, kIgnore);
    Press(dialog, kIgnore);
  });
  EXPECT_EQ(s->Show(), S_OK);
  ASSERT_TRUE(answer.Join());
  EXPECT_NE(message.find(L"dicuser.adu"), std::wstring::npos) << "the box names the file: " << Narrow(message);
  EXPECT_EQ(GetSuccess(s), VARIANT_TRUE) << "both words were ignored in the end";
  EXPECT_EQ(GetString(s), L"zorblax, printr");
  EXPECT_EQ(Acceptable(s, L"zorblax"), VARIANT_FALSE);
  EXPECT_EQ(s->EndCheck(), S_OK);
}

TEST_F(SpellServerTest, MainDictionaryFileInTheFolderReplacesTheBuiltInOne) {
  // The rows depend on their order: the first runs with no file in the folder, and each later one
  // overwrites the file of the row before. A list without the header line is refused with E_FAIL
  // instead of being read as words.
  const struct {
    std::string file;
    const wchar_t* word;
    HRESULT result;
    VARIANT_BOOL acceptable;
  } cases[] = {
      {"", L"printer", S_OK, VARIANT_TRUE},
      {"#spell-dictionary 1\nzzyzx\n", L"zzyzx", S_OK, VARIANT_TRUE},
      {"#spell-dictionary 1\nzzyzx\n", L"printer", S_OK, VARIANT_FALSE},
      {"zzyzx\n", L"zzyzx", E_FAIL, VARIANT_FALSE},
  };
  for (const auto& c : cases) {
    // An empty text means that no file is written, which leaves the built-in dictionary in use.
    if (!c.file.empty()) m_folder->WriteFile(L"American.adm", c.file);
    Held<IQpadSpellChecker> s{Create()};
    ASSERT_TRUE(s.p);
    Open(s);
    PutString(s, c.word);
    // The member is called directly so that its HRESULT can be compared, as the last row expects a
    // failure.
    EXPECT_EQ(s->IsWordAcceptable(), c.result) << c.file;
    EXPECT_EQ(GetSuccess(s), c.acceptable) << c.file;
    if (FAILED(c.result)) {
      IErrorInfo* info = nullptr;
      // GetErrorInfo hands over the thread's error object and clears it, and gives S_FALSE when
      // there is none. The caller owns both the object and the description string, hence the two
      // releases below.
      ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
      ASSERT_TRUE(info);
      BSTR description = nullptr;
      info->GetDescription(&description);
      EXPECT_NE(std::wstring(description ? description : L"").find(L"Not a main dictionary"), std::wstring::npos);
      SysFreeString(description);
      info->Release();
      EXPECT_EQ(GetString(s), c.word) << "the object stays usable";
    }
    EXPECT_EQ(s->EndCheck(), S_OK);
  }
}

TEST_F(SpellServerTest, PreferencesStoreTheConfirmedOptionsOnly) {
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  const struct {
    int button;
    bool stored;
  } cases[] = {{IDCANCEL, false}, {IDOK, true}};
  // Cancel comes first: it must leave no Options value behind, which could not be seen once OK had
  // stored one.
  for (const auto& c : cases) {
    DialogAnswerer answer(kOptionsCaption, [&](HWND dialog) {
      SendMessageW(GetDlgItem(dialog, kOptionUpcase), BM_SETCHECK, BST_CHECKED, 0);
      Press(dialog, c.button);
    });
    EXPECT_EQ(s->ShowPreferences(), S_OK);
    ASSERT_TRUE(answer.Join()) << "the options dialog did not open";
    DWORD options = 0;
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPackKey, L"Options", options), c.stored) << "button " << c.button;
    Open(s);
    // The word is in no dictionary, so it passes only through the option for capitals. The same
    // object is used throughout, so confirmed options must take effect without creating a new one.
    EXPECT_EQ(Acceptable(s, L"QWZXV"), c.stored ? VARIANT_TRUE : VARIANT_FALSE) << "words in capitals ignored";
    EXPECT_EQ(s->EndCheck(), S_OK);
  }
  std::wstring path;
  EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, L"Software\\Tesselby\\Shared\\Spellchecker", L"Spellchecker Path", path));
  EXPECT_EQ(path, m_folder->Path()) << "the pack's section shares the server's key";
}

TEST_F(SpellServerTest, WordListsOfTheCustomDictionaryAreEditedFromTheOptions) {
  // A leading exclamation mark in the file marks an excluded word. Spaces and the comma around a
  // typed word are dropped: "  fnord, " is stored as fnord. Deleting the exclusion of qwzxv does
  // not make it acceptable, as no dictionary has it, while excluding printer overrules the main
  // dictionary.
  const struct {
    int button;
    const wchar_t* caption;
    const wchar_t* removed;  // selected and deleted
    const wchar_t* added;    // typed and added
    const wchar_t* word;
    VARIANT_BOOL acceptable;
    std::string file;  // the lists are kept in alphabetical order
  } cases[] = {
      {kEditAdded, L"Added Words", L"zorblax", nullptr, L"zorblax", VARIANT_FALSE, "!qwzxv\r\n"},
      {kEditAdded, L"Added Words", nullptr, L"  fnord, ", L"fnord", VARIANT_TRUE, "fnord\r\nzorblax\r\n!qwzxv\r\n"},
      {kEditExcluded, L"Excluded Words", L"qwzxv", nullptr, L"qwzxv", VARIANT_FALSE, "zorblax\r\n"},
      {kEditExcluded, L"Excluded Words", nullptr, L"printer", L"printer", VARIANT_FALSE,
       "zorblax\r\n!printer\r\n!qwzxv\r\n"},
  };
  for (const auto& c : cases) {
    // Every row starts from the same two entries, so its expected file does not depend on the rows
    // before it.
    m_folder->WriteFile(L"dicuser.adu", "zorblax\r\n!qwzxv\r\n");
    Held<IQpadSpellChecker> s{Create()};
    ASSERT_TRUE(s.p);
    bool listed = true;
    // Two answerers wait at once because the dialogs are nested: the button posted here opens the
    // word list, which the second one finds by its own caption while the options dialog is still
    // open.
    DialogAnswerer options(kOptionsCaption, [&](HWND dialog) { Press(dialog, c.button); });
    DialogAnswerer words(c.caption, [&](HWND dialog) {
      if (c.removed) {
        listed = SelectListItem(dialog, kWordList, c.removed);
        Press(dialog, kWordDelete);
      }
      if (c.added) {
        SendMessageW(GetDlgItem(dialog, kWord), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.added));
        Press(dialog, kWordAdd);
      }
      Press(dialog, IDOK);
      // The options dialog is cancelled: the confirmed word list stays stored all the same.
      Press(GetWindow(dialog, GW_OWNER), IDCANCEL);
    });
    EXPECT_EQ(s->ShowPreferences(), S_OK);
    EXPECT_TRUE(options.Join());
    EXPECT_TRUE(words.Join()) << Narrow(c.caption);
    EXPECT_TRUE(listed) << Narrow(c.removed ? c.removed : L"");
    EXPECT_EQ(m_folder->ReadFile(L"dicuser.adu"), c.file) << Narrow(c.caption);
    Open(s);
    EXPECT_EQ(Acceptable(s, c.word), c.acceptable) << Narrow(c.word);
    EXPECT_EQ(s->EndCheck(), S_OK);
  }
}

TEST_F(SpellServerTest, CustomDictionaryIsChosenInTheOptionsByFileNameOnly) {
  // A name with a backslash or a drive colon is refused and nothing is stored; a plain name gets
  // the extension, so "second" becomes second.adu.
  const struct {
    const wchar_t* typed;
    bool refused;
    const wchar_t* stored;  // ActiveCustom afterwards (nullptr: none stored)
    const wchar_t* file;    // where an added word goes
  } cases[] = {
      {L"..\\evil", true, nullptr, L"dicuser.adu"},
      {L"C:second.adu", true, nullptr, L"dicuser.adu"},
      {L"second", false, L"second.adu", L"second.adu"},
  };
  for (const auto& c : cases) {
    // Removes only this value and not the whole key, which also holds the path to the temporary
    // folder.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPackKey.c_str(), L"ActiveCustom");
    Held<IQpadSpellChecker> s{Create()};
    ASSERT_TRUE(s.p);
    bool boxShown = false;
    DialogAnswerer options(kOptionsCaption, [&](HWND dialog) {
      SendMessageW(GetDlgItem(dialog, kCustomDictionary), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
      Press(dialog, IDOK);
      // An accepted name closes the dialog without a message box, and waiting for one would poll
      // for the full 30 seconds. After a refusal the dialog is still open and has to be cancelled
      // for ShowPreferences to return.
      if (!c.refused) return;
      HWND box = WaitOwnedDialog(dialog);
      boxShown = box != nullptr;
      if (box) Press(box, IDOK);
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(s->ShowPreferences(), S_OK);
    ASSERT_TRUE(options.Join());
    EXPECT_EQ(boxShown, c.refused) << Narrow(c.typed);
    std::wstring stored;
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kPackKey, L"ActiveCustom", stored), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(stored, c.stored);
    }
    Open(s);
    // Adding a word shows which file is really in use, whatever the registry says.
    PutString(s, L"zorblax");
    DialogAnswerer add(kSpellCaption, [](HWND dialog) { Press(dialog, kAdd); });
    EXPECT_EQ(s->Show(), S_OK);
    EXPECT_TRUE(add.Join());
    EXPECT_EQ(s->EndCheck(), S_OK);
    EXPECT_EQ(m_folder->ReadFile(c.file), "zorblax\r\n") << Narrow(c.typed);
    // Without this the next row using the same file would already know zorblax, and Show would
    // open no dialog to press Add in.
    DeleteFileW((m_folder->Path() + c.file).c_str());
  }
}

TEST_F(SpellServerTest, WordCustomDictionaryIsConsultedOnceTheOptionIsOn) {
  wchar_t appData[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData), S_OK);
  const std::wstring proof = std::wstring(appData) + L"\\Microsoft\\Proof";
  // The results are not checked because the folders may exist already; one that is really missing
  // shows up when the file is created.
  CreateDirectoryW((std::wstring(appData) + L"\\Microsoft").c_str(), nullptr);
  CreateDirectoryW(proof.c_str(), nullptr);
  const std::wstring file = proof + L"\\CUSTOM.DIC";
  // One file in UTF-16 with a byte order mark, one in plain bytes. The length 20 is given because
  // the text contains zero bytes: 2 for the mark, 14 for seven letters and 4 for CR LF.
  const struct {
    std::string bytes;
    const wchar_t* word;
  } cases[] = {
      {std::string("\xFF\xFEz\0o\0r\0b\0l\0a\0x\0\r\0\n\0", 20), L"zorblax"},
      {"fnord\r\n", L"fnord"},
  };
  for (const auto& c : cases) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, nullptr);
    CloseHandle(h);
    // Clears the option that the previous row switched on. The stored path lies under the same key
    // and goes with it, so it is put back at once.
    RegDeleteTreeW(HKEY_CURRENT_USER, kPackKey.c_str());
    SetSpellcheckerPath(m_folder->Path());
    Held<IQpadSpellChecker> s{Create()};
    ASSERT_TRUE(s.p);
    Open(s);
    EXPECT_EQ(Acceptable(s, c.word), VARIANT_FALSE) << "off by default: " << Narrow(c.word);
    EXPECT_EQ(s->EndCheck(), S_OK);
    DialogAnswerer options(kOptionsCaption, [](HWND dialog) {
      SendMessageW(GetDlgItem(dialog, kOptionWordCustom), BM_SETCHECK, BST_CHECKED, 0);
      Press(dialog, IDOK);
    });
    EXPECT_EQ(s->ShowPreferences(), S_OK);
    ASSERT_TRUE(options.Join());
    Open(s);
    EXPECT_EQ(Acceptable(s, c.word), VARIANT_TRUE) << Narrow(c.word);
    EXPECT_EQ(s->EndCheck(), S_OK);
  }
  DeleteFileW(file.c_str());
}

TEST_F(SpellServerTest, SpellcheckerPathIsWrittenOnlyWhenMissing) {
  const std::wstring sharedKey = L"Software\\Tesselby\\Shared\\Spellchecker";
  // 704 characters, well beyond MAX_PATH, so a fixed buffer of that size anywhere on the way would
  // show as a shortened or replaced value.
  const std::wstring longPath = L"C:\\" + std::wstring(700, L'd') + L"\\";
  const struct {
    const wchar_t* given;  // nullptr: no value
    std::wstring after;
  } cases[] = {
      {nullptr, L"C:\\Program Files\\Common Files\\Tesselby Shared\\Spellchecker\\"},
      {longPath.c_str(), longPath},
  };
  for (const auto& c : cases) {
    RegDeleteTreeW(HKEY_CURRENT_USER, sharedKey.c_str());
    if (c.given) SetSpellcheckerPath(c.given);
    // Creating the object is all that happens between preparing the key and reading it, so the
    // default path has to be written by then.
    Held<IQpadSpellChecker> s{Create()};
    ASSERT_TRUE(s.p);
    wchar_t value[1024] = {};
    // RegGetValueW counts in bytes, not characters: 2048 here, enough for the long path and its
    // terminator.
    DWORD size = sizeof(value);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, sharedKey.c_str(), L"Spellchecker Path", RRF_RT_REG_SZ, nullptr, value,
                           &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(value), c.after) << (c.given ? "a long value" : "no value");
  }
}

TEST_F(SpellServerTest, DispatchIdsReachEveryMember) {
  Held<IQpadSpellChecker> s{Create()};
  ASSERT_TRUE(s.p);
  IDispatch* dispatch = s.p;
  const struct {
    const wchar_t* name;
    DISPID id;
  } names[] = {{L"StringData", 1}, {L"Show", 2},       {L"Success", 3},    {L"ShowPreferences", 4},
               {L"IsWordAcceptable", 5}, {L"UILanguageID", 6}, {L"StartCheck", 7}, {L"EndCheck", 8}};
  for (const auto& n : names) {
    DISPID id = -1;
    LPOLESTR name = const_cast<LPOLESTR>(n.name);
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0x409, &id), S_OK) << Narrow(n.name);
    EXPECT_EQ(id, n.id) << Narrow(n.name);
  }
  // Calls a member as a script would. A property put must pass its value as an argument named
  // DISPID_PROPERTYPUT; methods and property gets pass no named argument, and none of the calls
  // here takes more than one argument.
  auto call = [&](DISPID id, WORD flags, VARIANT* argument, VARIANT* result) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {argument, flags == DISPATCH_PROPERTYPUT ? &named : nullptr, argument ? 1u : 0u,
                         flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return dispatch->Invoke(id, IID_NULL, 0x409, flags, &params, result, nullptr, nullptr);
  };
  auto putText = [&](const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    EXPECT_EQ(call(1, DISPATCH_PROPERTYPUT, &v, nullptr), S_OK);
    // Frees the string allocated above: the caller of Invoke keeps ownership of its arguments.
    VariantClear(&v);
  };
  auto getText = [&] {
    VARIANT r;
    VariantInit(&r);
    EXPECT_EQ(call(1, DISPATCH_PROPERTYGET, nullptr, &r), S_OK);
    // Copied before VariantClear frees the returned string; any other type or a null string reads
    // as empty.
    std::wstring text = r.vt == VT_BSTR && r.bstrVal ? r.bstrVal : L"";
    VariantClear(&r);
    return text;
  };
  auto success = [&] {
    VARIANT r;
    VariantInit(&r);
    EXPECT_EQ(call(3, DISPATCH_PROPERTYGET, nullptr, &r), S_OK);
    EXPECT_EQ(r.vt, VT_BOOL);
    return r.boolVal;
  };
  VARIANT language;
  VariantInit(&language);
  language.vt = VT_I4;
  language.lVal = 0;
  EXPECT_EQ(call(6, DISPATCH_PROPERTYPUT, &language, nullptr), S_OK);
  putText(kSpellClientIdentification);
  EXPECT_EQ(getText(), kSpellClientIdentification);
  EXPECT_EQ(call(7, DISPATCH_METHOD, nullptr, nullptr), S_OK);
  const struct {
    const wchar_t* word;
    VARIANT_BOOL expected;
  } words[] = {{L"printer", VARIANT_TRUE}, {L"qwzxv", VARIANT_FALSE}};
  for (const auto& w : words) {
    putText(w.word);
    EXPECT_EQ(call(5, DISPATCH_METHOD, nullptr, nullptr), S_OK);
    EXPECT_EQ(success(), w.expected) << Narrow(w.word);
  }
  // The suggestion keeps the capital of the misspelled word, so the list is searched for "The" and
  // the text becomes "The end".
  putText(L"Teh end");
  DialogAnswerer spelling(kSpellCaption, [](HWND dialog) {
    SelectListItem(dialog, kSuggestions, L"The");
    Press(dialog, kChange);
  });
  EXPECT_EQ(call(2, DISPATCH_METHOD, nullptr, nullptr), S_OK);
  EXPECT_TRUE(spelling.Join());
  EXPECT_EQ(success(), VARIANT_TRUE);
  EXPECT_EQ(getText(), L"The end");
  DialogAnswerer options(kOptionsCaption, [](HWND dialog) { Press(dialog, IDCANCEL); });
  EXPECT_EQ(call(4, DISPATCH_METHOD, nullptr, nullptr), S_OK);
  EXPECT_TRUE(options.Join());
  EXPECT_EQ(call(8, DISPATCH_METHOD, nullptr, nullptr), S_OK);
  // Success is still true from the Show call above. An unknown word leaves it so only if the call
  // after EndCheck is ignored through IDispatch as well.
  putText(L"qwzxv");
  EXPECT_EQ(call(5, DISPATCH_METHOD, nullptr, nullptr), S_OK);
  EXPECT_EQ(success(), VARIANT_TRUE) << "after EndCheck nothing is tested";
}
