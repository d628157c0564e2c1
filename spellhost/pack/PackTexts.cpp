// The dialog texts of the spell pack in its two interface languages.
#include "PackRes.h"
#include "SpellPack.h"

namespace spellpack {

namespace {

// Indexed by the PT_ ids, so the order must follow them exactly: an entry put in the wrong place
// shifts every later text. A missing entry at the end compiles and shows as an empty string.
const std::wstring kEnglish[PT_COUNT] = {
    L"Check Spelling",
    L"Not in Dictionary:",
    L"Repeated Word:",
    L"Change &To:",
    L"&Suggestions:",
    L"(no suggestions)",
    L"&Ignore",
    L"&Change",
    L"&Add",
    L"&Undo",
    L"Cancel",
    L"&Options...",
    L"Spelling Options",
    L"Ignore words in &UPPERCASE",
    L"Ignore words with &numbers",
    L"Ignore &Internet and file addresses",
    L"Ignore &abbreviations",
    L"Suggest from &main dictionary only",
    L"Report &doubled words",
    L"Options",
    L"Custom dictionary:",
    L"OK",
    L"A&dded Words...",
    L"&Excluded Words...",
    L"Added Words",
    L"Excluded Words",
    L"&Word:",
    L"&Delete",
    L"Enter the file name of a custom dictionary in the dictionary folder.",
    L"Also use the Microsoft &Word custom dictionary",
};

// Same order as the English table. The & marks the access key, which should be unique among the
// controls shown together; some texts, such as the one for PT_ADD, serve two dialogs.
const std::wstring kRussian[PT_COUNT] = {
    L"Проверка орфографии",
    L"Нет в словаре:",
    L"Повтор слова:",
    L"&Заменить на:",
    L"&Варианты:",
    L"(нет вариантов)",
    L"&Пропустить",
    L"За&менить",
    L"&Добавить",
    L"&Отменить",
    L"Отмена",
    L"П&араметры...",
    L"Параметры орфографии",
    L"Пропускать слова из &ПРОПИСНЫХ букв",
    L"Пропускать слова с &цифрами",
    L"Пропускать адреса &Интернета и файлов",
    L"Пропускать &сокращения",
    L"Варианты только из &основного словаря",
    L"Сообщать о &повторах слов",
    L"Параметры",
    L"Словарь пользователя:",
    L"OK",
    L"&Добавленные слова...",
    L"&Исключённые слова...",
    L"Добавленные слова",
    L"Исключённые слова",
    L"&Слово:",
    L"&Удалить",
    L"Введите имя файла словаря пользователя в папке словарей.",
    L"Использовать также словарь пользователя Microsoft &Word",
};

}  // namespace

// Any language other than Russian reads the English table. An id outside 0 to PT_COUNT - 1 gives
// an empty string, which is static so that the returned reference stays valid.
const std::wstring& TSpellPack::Text(int id) const {
  static const std::wstring kNone;
  if (id < 0 || id >= PT_COUNT) return kNone;
  return m_language == ltRussian ? kRussian[id] : kEnglish[id];
}

}  // namespace spellpack
