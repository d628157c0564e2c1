// The spell pack's modal dialogs: the spelling dialog that walks a text's problems one at a time,
// the options dialog, and the word lists of the custom dictionary that the options open. Their
// texts follow the pack's interface language; their commands follow CommandsVisible and
// CommandsEnabled.
#include <exception>

#include "PackRes.h"
#include "SpellPack.h"

namespace spellpack {

namespace {

void SetItemText(HWND dialog, int id, const std::wstring& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

// Reads a control's text. The buffer has room for the closing zero, and the resize cuts to the
// real length, since the reported length may be larger than the text.
std::wstring ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  int n = GetWindowTextLengthW(item);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(item, &text[0], n + 1);
  text.resize(wcslen(text.c_str()));
  return text;
}

std::wstring ListItem(HWND list, int index) {
  int n = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, index, 0));
  // LB_GETTEXTLEN answers LB_ERR, which is -1, for an index that does not exist; the result is
  // then empty.
  if (n < 0) return std::wstring();
  std::wstring item(static_cast<size_t>(n) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&item[0]));
  item.resize(wcslen(item.c_str()));
  return item;
}

// Shows, hides, enables or disables the button of a command.
void ApplyCommand(HWND dialog, int id, unsigned command, unsigned visible, unsigned enabled) {
  HWND item = GetDlgItem(dialog, id);
  ShowWindow(item, (visible & command) ? SW_SHOW : SW_HIDE);
  EnableWindow(item, (enabled & command) ? TRUE : FALSE);
}

// The work area leaves out the taskbar. With an area of 1920 x 1040 at the origin, a 400 x 300
// dialog goes to x = 760, y = 370.
void CenterOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = work.left + ((work.right - work.left) - (r.right - r.left)) / 2;
  int y = work.top + ((work.bottom - work.top) - (r.bottom - r.top)) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A failure of the pack inside a dialog, kept until the dialog is gone.
struct TDialogFailure {
  std::exception_ptr error;
};

// State of one run of the spelling dialog.
struct TSpellRun {
  TSpellPack* pack;
  std::wstring text;
  // Index in text where the next search starts; each command sets it before Advance.
  size_t position = 0;
  TSpellProblem problem;
  // A step holds the whole text, not a difference, so undoing is a plain copy.
  struct TUndoStep {
    std::wstring text;
    size_t position;
  };
  std::vector<TUndoStep> undo;
  TDialogFailure failure;

  // Searches from position and overwrites problem, so whatever is needed of the old problem must
  // be used before this call. The options are read anew each time, which lets changed ones take
  // effect in mid-text.
  bool FindNext() {
    problem = FindProblem(
        text, position, pack->Options(), [this](const std::wstring& w) { return pack->KnownWord(w); },
        FromAnsi(pack->QuoteChars));
    return problem.kind != TProblemKind::None;
  }

  // Must run before the text or the position changes. A limit of 0 keeps no steps and a negative
  // one keeps them all; with a limit of 2, a third step pushes out the oldest.
  void PushUndo() {
    if (pack->MaxUndo == 0) return;
    undo.push_back({text, problem.start});
    if (pack->MaxUndo > 0 && undo.size() > static_cast<size_t>(pack->MaxUndo)) undo.erase(undo.begin());
  }
};

// Fills the dialog for the current problem. A repeated word gets no suggestions and an empty
// replacement; a misspelt one without suggestions keeps its own spelling in the edit field, ready
// for correction by hand.
void ShowProblem(HWND dialog, TSpellRun& run) {
  TSpellPack& pack = *run.pack;
  const bool repeated = run.problem.kind == TProblemKind::Repeated;
  SetItemText(dialog, IDC_PACK_REASON, pack.Text(repeated ? PT_REPEATED_WORD : PT_NOT_IN_DICTIONARY));
  SetItemText(dialog, IDC_PACK_CONTEXT, run.text);
  // Marks the word in the full text; the end of the selection is exclusive, so start 4 and length
  // 3 select characters 4 to 6.
  SendDlgItemMessageW(dialog, IDC_PACK_CONTEXT, EM_SETSEL, run.problem.start, run.problem.start + run.problem.length);
  SendDlgItemMessageW(dialog, IDC_PACK_CONTEXT, EM_SCROLLCARET, 0, 0);
  HWND list = GetDlgItem(dialog, IDC_PACK_SUGGESTIONS);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  std::vector<std::wstring> suggestions;
  if (!repeated) suggestions = pack.SuggestionsFor(run.problem.word);
  for (const std::wstring& s : suggestions) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  if (suggestions.empty()) {
    if (!repeated)
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pack.Text(PT_NO_SUGGESTIONS).c_str()));
    // Disabled so that the "(no suggestions)" line cannot be picked as a replacement.
    EnableWindow(list, FALSE);
    // A repeated word is changed to nothing: Change removes it.
    SetItemText(dialog, IDC_PACK_CHANGETO, repeated ? std::wstring() : run.problem.word);
  } else {
    EnableWindow(list, TRUE);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SetItemText(dialog, IDC_PACK_CHANGETO, suggestions[0]);
  }
  unsigned visible = pack.CommandsVisible, enabled = pack.CommandsEnabled;
  // Undo and Add depend on the state of the run, so they are set again for each problem. Passing 0
  // as the enabled mask disables the button whatever the pack allows.
  ApplyCommand(dialog, IDC_PACK_UNDO, sdcUndo, visible, run.undo.empty() ? 0 : enabled);
  ApplyCommand(dialog, IDC_PACK_ADD, sdcAdd, visible, repeated ? 0 : enabled);
}

// Ends the spelling dialog; within a sequence of checks the next one opens where this one was.
void EndSpellDialog(HWND dialog, TSpellRun& run, INT_PTR result) {
  // GetWindowRect gives screen coordinates, the form InitSpellDialog needs to put the next dialog
  // back in place.
  RECT r;
  GetWindowRect(dialog, &r);
  run.pack->LastDialogPos() = POINT{r.left, r.top};
  run.pack->HasLastDialogPos() = true;
  EndDialog(dialog, result);
}

// Moves on to the next problem from the current position; ends the dialog when none is left.
void Advance(HWND dialog, TSpellRun& run) {
  if (run.FindNext()) ShowProblem(dialog, run);
  else EndSpellDialog(dialog, run, IDOK);
}

// Puts the edit field's text in place of the word in question and goes on from there.
void ChangeWord(HWND dialog, TSpellRun& run) {
  std::wstring replacement = ItemText(dialog, IDC_PACK_CHANGETO);
  run.PushUndo();
  size_t from = run.problem.start, end = run.problem.start + run.problem.length;
  // An empty replacement also removes what lies between removeFrom and the word. In "the the cat"
  // with start 4, length 3 and removeFrom 3, characters 3 to 6 go and "the cat" is left.
  if (replacement.empty()) from = run.problem.removeFrom;
  run.text.replace(from, end - from, replacement);
  // This must come before Advance, which overwrites run.problem. Only corrections of misspelt
  // words are learned, not removed repetitions.
  if (run.problem.kind == TProblemKind::Misspelt) run.pack->LearnReplacement(run.problem.word, replacement);
  // For a 3-letter replacement at 4, the search resumes at 4 when replaced words are rechecked and
  // at 7 otherwise.
  run.position = run.pack->RecheckReplacedWords ? from : from + replacement.size();
  Advance(dialog, run);
}

void HandleSpellCommand(HWND dialog, TSpellRun& run, int id, int code) {
  switch (id) {
    case IDC_PACK_IGNORE:
      run.PushUndo();
      // Skips this occurrence only; the same word further on is reported again.
      run.position = run.problem.start + run.problem.length;
      Advance(dialog, run);
      break;
    case IDC_PACK_CHANGE:
      ChangeWord(dialog, run);
      break;
    case IDC_PACK_ADD:
      // A dictionary that cannot be written is reported, and the word stays in question.
      try {
        run.pack->AddToCustomDictionary(run.problem.word);
      } catch (const TSpellPackError& e) {
        MessageBoxW(dialog, FromAnsi(e.what()).c_str(), run.pack->Text(PT_SPELL_CAPTION).c_str(), MB_OK | MB_ICONERROR);
        break;
      }
      // Reached only when the dictionary took the word, so a failed Add leaves no undo step
      // behind.
      run.PushUndo();
      run.position = run.problem.start + run.problem.length;
      Advance(dialog, run);
      break;
    case IDC_PACK_UNDO:
      if (!run.undo.empty()) {
        // The text and the position belong together and are restored as a pair, as the position is
        // an index into that text.
        run.text = run.undo.back().text;
        run.position = run.undo.back().position;
        run.undo.pop_back();
        Advance(dialog, run);
      }
      break;
    case IDC_PACK_OPTIONS:
      // Changed options apply from the word in question on.
      if (run.pack->ShowOptionsDialog(dialog)) {
        // A repeated word is searched again from removeFrom, not from its own start.
        run.position = run.problem.kind == TProblemKind::Repeated ? run.problem.removeFrom : run.problem.start;
        Advance(dialog, run);
      }
      break;
    case IDC_PACK_SUGGESTIONS:
      if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        HWND list = GetDlgItem(dialog, IDC_PACK_SUGGESTIONS);
        int index = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        if (index >= 0) {
          SetItemText(dialog, IDC_PACK_CHANGETO, ListItem(list, index));
          // A double click acts as the Change button, so it obeys the same command bit.
          if (code == LBN_DBLCLK && (run.pack->CommandsEnabled & sdcChange)) ChangeWord(dialog, run);
        }
      }
      break;
    case IDCANCEL:
      // The text keeps its changes, but the result other than IDOK makes CheckString report an
      // uncompleted check.
      EndSpellDialog(dialog, run, IDCANCEL);
      break;
    default:
      break;
  }
}

BOOL InitSpellDialog(HWND dialog, TSpellRun& run) {
  TSpellPack& pack = *run.pack;
  SetWindowTextW(dialog, pack.Text(PT_SPELL_CAPTION).c_str());
  SetItemText(dialog, IDC_PACK_CHANGETO_LABEL, pack.Text(PT_CHANGE_TO));
  SetItemText(dialog, IDC_PACK_SUGGESTIONS_LABEL, pack.Text(PT_SUGGESTIONS));
  SetItemText(dialog, IDC_PACK_IGNORE, pack.Text(PT_IGNORE));
  SetItemText(dialog, IDC_PACK_CHANGE, pack.Text(PT_CHANGE));
  SetItemText(dialog, IDC_PACK_ADD, pack.Text(PT_ADD));
  SetItemText(dialog, IDC_PACK_UNDO, pack.Text(PT_UNDO));
  SetItemText(dialog, IDCANCEL, pack.Text(PT_CANCEL));
  SetItemText(dialog, IDC_PACK_OPTIONS, pack.Text(PT_OPTIONS));
  unsigned visible = pack.CommandsVisible, enabled = pack.CommandsEnabled;
  // Only the buttons whose state stays fixed for the whole run are set here; ShowProblem looks
  // after Undo and Add.
  ApplyCommand(dialog, IDC_PACK_IGNORE, sdcIgnore, visible, enabled);
  ApplyCommand(dialog, IDC_PACK_CHANGE, sdcChange, visible, enabled);
  ApplyCommand(dialog, IDCANCEL, sdcCancel, visible, enabled);
  ApplyCommand(dialog, IDC_PACK_OPTIONS, sdcOptions, visible, enabled);
  // Within a sequence of checks the dialog comes back where the user left it.
  if (pack.InSequence() && pack.HasLastDialogPos())
    SetWindowPos(dialog, nullptr, pack.LastDialogPos().x, pack.LastDialogPos().y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    CenterOnScreen(dialog);
  ShowProblem(dialog, run);
  SetFocus(GetDlgItem(dialog, IDC_PACK_CHANGETO));
  // FALSE tells Windows to leave the focus where it was just set; TRUE would move it to the first
  // control.
  return FALSE;
}

// Without an owner given, the dialogs belong to the calling thread's active window, if any.
HWND DialogOwner(HWND owner) { return owner ? owner : GetActiveWindow(); }

// The procedure of every pack dialog: Init answers WM_INITDIALOG, Command every WM_COMMAND.
// Nothing unwinds through it: a failure ends the dialog and is rethrown by RunDialog.
template <typename Run, BOOL (*Init)(HWND, Run&), void (*Command)(HWND, Run&, int, int)>
INT_PTR CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer. Windows may send other messages before that,
  // and the test below turns them away.
  Run* run = reinterpret_cast<Run*>(GetWindowLongPtrW(dialog, DWLP_USER));
  try {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      run = reinterpret_cast<Run*>(lParam);
      return Init(dialog, *run);
    }
    if (message != WM_COMMAND || !run) return FALSE;
    Command(dialog, *run, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  } catch (...) {
    // The exception is parked in the run because it must not pass through the window procedure's
    // caller in Windows.
    if (run) run->failure.error = std::current_exception();
    EndDialog(dialog, IDABORT);
    return TRUE;
  }
}

// Opens a modal dialog and returns the value given to EndDialog. The run lives in the caller's
// frame, which outlasts the dialog. When one dialog opens another, a failure rethrown here reaches
// the outer dialog's procedure, which ends that dialog as well and passes the failure on.
template <typename Run, BOOL (*Init)(HWND, Run&), void (*Command)(HWND, Run&, int, int)>
INT_PTR RunDialog(int id, HWND owner, Run& run) {
  INT_PTR result = DialogBoxParamW(PackModule(), MAKEINTRESOURCEW(id), DialogOwner(owner),
                                   GuardedDialogProc<Run, Init, Command>, reinterpret_cast<LPARAM>(&run));
  // Tested before the result, since a failed dialog ends with IDABORT, which alone would look like
  // an ordinary answer.
  if (run.failure.error) std::rethrow_exception(run.failure.error);
  // DialogBoxParamW gives -1 when the dialog could not be created.
  if (result == -1) throw TSpellPackError("Cannot open the spelling dialog");
  return result;
}

// The added or the excluded words of the active custom dictionary, edited as a list and
// stored when the user confirms.
struct TWordsRun {
  TSpellPack* pack;
  // True edits the excluded words, false the added ones; it selects the caption, the list loaded
  // and the list stored.
  bool excluded;
  TDialogFailure failure;
};

BOOL InitWordsDialog(HWND dialog, TWordsRun& run) {
  TSpellPack& pack = *run.pack;
  SetWindowTextW(dialog, pack.Text(run.excluded ? PT_EXCLUDED_CAPTION : PT_ADDED_CAPTION).c_str());
  SetItemText(dialog, IDC_PACK_WORD_LABEL, pack.Text(PT_WORD));
  SetItemText(dialog, IDC_PACK_WORD_ADD, pack.Text(PT_ADD));
  SetItemText(dialog, IDC_PACK_WORD_DELETE, pack.Text(PT_DELETE));
  SetItemText(dialog, IDOK, pack.Text(PT_OK));
  SetItemText(dialog, IDCANCEL, pack.Text(PT_CANCEL));
  HWND list = GetDlgItem(dialog, IDC_PACK_WORDLIST);
  for (const std::wstring& word : run.excluded ? pack.ExcludedWords() : pack.AddedWords())
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.c_str()));
  CenterOnScreen(dialog);
  // TRUE lets Windows give the focus to the first control.
  return TRUE;
}

void HandleWordsCommand(HWND dialog, TWordsRun& run, int id, int) {
  HWND list = GetDlgItem(dialog, IDC_PACK_WORDLIST);
  switch (id) {
    case IDC_PACK_WORD_ADD: {
      // The typed text is reduced by BareWord first, so the test for an empty word and the search
      // see the form that would be stored.
      std::wstring word = BareWord(ItemText(dialog, IDC_PACK_WORD), nullptr);
      // The search covers the whole list (-1) and ignores letter case: with "Paris" present,
      // "paris" is not added.
      if (!word.empty() &&
          SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(word.c_str())) ==
              LB_ERR)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.c_str()));
      SetItemText(dialog, IDC_PACK_WORD, std::wstring());
      break;
    }
    case IDC_PACK_WORD_DELETE: {
      LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
      if (index != LB_ERR) SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
      break;
    }
    case IDOK: {
      std::vector<std::wstring> words;
      int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) words.push_back(ListItem(list, i));
      // StoreCustomWords takes both lists, so the one not edited here is passed back as the pack
      // holds it. If storing throws, EndDialog below is skipped and the dialog ends through the
      // failure path.
      if (run.excluded) run.pack->StoreCustomWords(run.pack->AddedWords(), words);
      else run.pack->StoreCustomWords(words, run.pack->ExcludedWords());
      EndDialog(dialog, IDOK);
      break;
    }
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    default:
      break;
  }
}

// The result is not needed: confirmed words are already stored, and cancelling has changed
// nothing.
void EditWords(HWND owner, TSpellPack& pack, bool excluded) {
  TWordsRun run{&pack, excluded, {}};
  RunDialog<TWordsRun, InitWordsDialog, HandleWordsCommand>(IDD_PACK_WORDS, owner, run);
}

struct TOptionsRun {
  TSpellPack* pack;
  TDialogFailure failure;
};

// Ties each check box to its option bit and its text. Filling the dialog and collecting the choice
// both walk this table, so a new option needs one row here and a control in the dialog template.
const struct {
  int id;
  unsigned option;
  int text;
} kOptionBoxes[] = {
    {IDC_PACK_OPT_UPCASE, soUpcase, PT_OPT_UPCASE},
    {IDC_PACK_OPT_NUMBERS, soNumbers, PT_OPT_NUMBERS},
    {IDC_PACK_OPT_INTERNET, soInternet, PT_OPT_INTERNET},
    {IDC_PACK_OPT_ABBREVIATIONS, soAbbreviations, PT_OPT_ABBREVIATIONS},
    {IDC_PACK_OPT_PRIMARYONLY, soPrimaryOnly, PT_OPT_PRIMARYONLY},
    {IDC_PACK_OPT_REPEATED, soRepeated, PT_OPT_REPEATED},
};

BOOL InitOptionsDialog(HWND dialog, TOptionsRun& run) {
  TSpellPack& pack = *run.pack;
  SetWindowTextW(dialog, pack.Text(PT_OPTIONS_CAPTION).c_str());
  SetItemText(dialog, IDC_PACK_OPT_GROUP, pack.Text(PT_OPT_GROUP));
  SetItemText(dialog, IDC_PACK_CUSTOM_LABEL, pack.Text(PT_CUSTOM_DICTIONARY));
  HWND custom = GetDlgItem(dialog, IDC_PACK_CUSTOM);
  for (const std::string& name : pack.CustomDictionaries())
    SendMessageW(custom, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromAnsi(name).c_str()));
  // Shows the active dictionary's name in the edit part, even if the list does not contain it.
  SetWindowTextW(custom, FromAnsi(pack.ActiveCustomDictionary()).c_str());
  ApplyCommand(dialog, IDC_PACK_CUSTOM, sdcCustomDictionaries, pack.CommandsVisible, pack.CommandsEnabled);
  SetItemText(dialog, IDOK, pack.Text(PT_OK));
  SetItemText(dialog, IDCANCEL, pack.Text(PT_CANCEL));
  unsigned options = pack.Options();
  for (const auto& box : kOptionBoxes) {
    SetItemText(dialog, box.id, pack.Text(box.text));
    // Hidden boxes are ticked as well: on OK each box is read whether visible or not, so an option
    // the user cannot see keeps its setting.
    CheckDlgButton(dialog, box.id, (options & box.option) ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(GetDlgItem(dialog, box.id), (pack.ConfigAvailableOptions & box.option) ? SW_SHOW : SW_HIDE);
  }
  SetItemText(dialog, IDC_PACK_OPT_MSWORD, pack.Text(PT_OPT_MSWORD));
  CheckDlgButton(dialog, IDC_PACK_OPT_MSWORD, pack.UseMSWordCustom() ? BST_CHECKED : BST_UNCHECKED);
  ShowWindow(GetDlgItem(dialog, IDC_PACK_OPT_MSWORD), pack.ConfigUseMSWordCustom ? SW_SHOW : SW_HIDE);
  SetItemText(dialog, IDC_PACK_EDIT_ADDED, pack.Text(PT_ADDED_BUTTON));
  SetItemText(dialog, IDC_PACK_EDIT_EXCLUDED, pack.Text(PT_EXCLUDED_BUTTON));
  ApplyCommand(dialog, IDC_PACK_EDIT_ADDED, sdcAddedEdit, pack.CommandsVisible, pack.CommandsEnabled);
  ApplyCommand(dialog, IDC_PACK_EDIT_EXCLUDED, sdcExcludedEdit, pack.CommandsVisible, pack.CommandsEnabled);
  ApplyCommand(dialog, IDOK, sdcConfigOK, pack.CommandsVisible, pack.CommandsEnabled);
  CenterOnScreen(dialog);
  return TRUE;
}

void HandleOptionsCommand(HWND dialog, TOptionsRun& run, int id, int) {
  TSpellPack& pack = *run.pack;
  if (id == IDOK) {
    unsigned options = 0;
    for (const auto& box : kOptionBoxes)
      if (IsDlgButtonChecked(dialog, box.id) == BST_CHECKED) options |= box.option;
    // A name without an extension gets the custom dictionaries' own.
    std::string custom = ToAnsi(ItemText(dialog, IDC_PACK_CUSTOM));
    // "mywords" becomes "mywords.adu", while "my.dic" stays as typed. An empty name gets no
    // extension, so it does not turn into ".adu".
    if (!custom.empty() && custom.find('.') == std::string::npos) custom += ".adu";
    if (!IsPlainFileName(custom)) {
      MessageBoxW(dialog, pack.Text(PT_BAD_DICTIONARY_NAME).c_str(), pack.Text(PT_OPTIONS_CAPTION).c_str(),
                  MB_OK | MB_ICONERROR);
      SetFocus(GetDlgItem(dialog, IDC_PACK_CUSTOM));
      // Nothing is saved yet, and the dialog stays open with the focus on the name.
      return;
    }
    pack.SaveConfiguration(options, custom, IsDlgButtonChecked(dialog, IDC_PACK_OPT_MSWORD) == BST_CHECKED);
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else if (id == IDC_PACK_EDIT_ADDED || id == IDC_PACK_EDIT_EXCLUDED) {
    // Word lists are stored when their own dialog is confirmed, whatever becomes of this one.
    EditWords(dialog, pack, id == IDC_PACK_EDIT_EXCLUDED);
  }
}

}  // namespace

// Checks text in place. Returns true when the end was reached, also when there was nothing to
// report, and false when the user cancelled.
bool TSpellPack::CheckString(std::string& text) {
  TSpellRun run;
  run.pack = this;
  run.text = FromAnsi(text);
  bool completed = true;
  // The dialog opens only when the text has something to report.
  if (run.FindNext()) {
    completed = RunDialog<TSpellRun, InitSpellDialog, HandleSpellCommand>(IDD_PACK_SPELL, nullptr, run) == IDOK;
  }
  // Written back after a cancel too, with the changes made until then; a caller that wants all or
  // nothing must look at the result, as Show does. If the dialog throws, this line is not reached
  // and the caller's text is unchanged.
  text = ToAnsi(run.text);
  ReleaseDictionariesWhenIdle();
  return completed;
}

// True only when the options were confirmed and saved; the spelling dialog then searches again
// from the word in question. The owner may be null.
bool TSpellPack::ShowOptionsDialog(HWND owner) {
  TOptionsRun run;
  run.pack = this;
  return RunDialog<TOptionsRun, InitOptionsDialog, HandleOptionsCommand>(IDD_PACK_OPTIONS, owner, run) == IDOK;
}

}  // namespace spellpack
