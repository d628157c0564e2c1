// Self-registration of the server: the class, ProgID, type library and interface keys, their
// removal, and the short form of a library path that holds a blank.
#include "SpellServerFixture.h"

namespace {

// The machine-wide half of HKEY_CLASSES_ROOT, read below HKEY_LOCAL_MACHINE. Writing there
// normally needs administrator rights.
const std::wstring kClasses = L"Software\\Classes\\";
const std::wstring kClsid = L"{826A9497-C74F-4C62-918E-4C32444D2C16}";
const std::wstring kIid = L"{3B51D789-BCD4-4ED7-A16F-1495BD2A5556}";
const std::wstring kLibid = L"{6525F148-C61B-4F11-87DD-863C4BF7AA4B}";

// One registry value the server must write. A null name stands for the key's default value.
struct KeyRow {
  std::wstring key;
  const wchar_t* name;
  std::wstring value;
};

// Only the InprocServer32 path depends on where the library lies, so the caller passes it in; the
// other rows are fixed.
std::vector<KeyRow> ExpectedKeys(const std::wstring& libraryPath) {
  return {
      {kClasses + L"CLSID\\" + kClsid, nullptr, L"QpadSpellChecker Object"},
      {kClasses + L"CLSID\\" + kClsid + L"\\InprocServer32", nullptr, libraryPath},
      {kClasses + L"CLSID\\" + kClsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {kClasses + L"CLSID\\" + kClsid + L"\\ProgID", nullptr, L"spellhost.QpadSpellChecker"},
      {kClasses + L"spellhost.QpadSpellChecker", nullptr, L"QpadSpellChecker Object"},
      {kClasses + L"spellhost.QpadSpellChecker\\Clsid", nullptr, kClsid},
      {kClasses + L"TypeLib\\" + kLibid + L"\\1.0", nullptr, L"spellhost Library"},
      {kClasses + L"Interface\\" + kIid, nullptr, L"IQpadSpellChecker"},
      {kClasses + L"Interface\\" + kIid + L"\\TypeLib", nullptr, kLibid},
  };
}

// Ignores case, because the same Windows path may be spelt with different capitals. The length -1
// means that both texts are read up to their NUL.
bool SameText(const std::wstring& a, const std::wstring& b) { return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL; }

// For failure messages only: each wide character is cut down to one char, which keeps ASCII text
// readable.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(SpellRegistration, WritesAndRemovesTheClassTypeLibraryAndInterfaceKeys) {
  ASSERT_NE(SpellServerLibrary::Module(), nullptr);
  ASSERT_EQ(SpellServerLibrary::Register(), S_OK);
  for (const KeyRow& row : ExpectedKeys(SpellServerLibrary::Path())) {
    std::wstring value;
    EXPECT_TRUE(ReadString(HKEY_LOCAL_MACHINE, row.key, row.name, value)) << Narrow(row.key);
    EXPECT_TRUE(SameText(value, row.value)) << Narrow(row.key) << ": got " << Narrow(value) << ", expected "
                                            << Narrow(row.value);
  }
  ASSERT_EQ(SpellServerLibrary::Unregister(), S_OK);
  // Checking the top keys is enough, since a subkey such as InprocServer32 or ProgID cannot exist
  // without its parent.
  for (const std::wstring& key : {kClasses + L"CLSID\\" + kClsid, kClasses + L"spellhost.QpadSpellChecker",
                                  kClasses + L"TypeLib\\" + kLibid, kClasses + L"Interface\\" + kIid})
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key)) << Narrow(key) << " is left after unregistration";
}

TEST(SpellRegistration, StoresTheShortPathOfALibraryInAFolderWithABlank) {
  TempFolder folder(L"Spell Host Folder");
  // Folder and file name both hold a blank. Path() already ends in a backslash.
  std::wstring copy = folder.Path() + L"spellhost copy.dll";
  ASSERT_TRUE(CopyFileW(SpellServerLibrary::Path().c_str(), copy.c_str(), FALSE));
  // The copy is loaded and its own entry points are called, so the server registers the path of
  // the copy and not that of the shared module.
  HMODULE module = LoadLibraryW(copy.c_str());
  ASSERT_NE(module, nullptr);
  auto reg = reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
  auto unreg =
      reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllUnregisterServer")));
  ASSERT_TRUE(reg && unreg);
  ASSERT_EQ(reg(), S_OK);
  wchar_t shortPath[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(copy.c_str(), shortPath, MAX_PATH), 0u);
  std::wstring stored;
  EXPECT_TRUE(ReadString(HKEY_LOCAL_MACHINE, kClasses + L"CLSID\\" + kClsid + L"\\InprocServer32", nullptr, stored));
  // Checked apart from the comparison below: on a volume without short names GetShortPathNameW
  // returns the long path, and two equal paths with blanks would pass.
  EXPECT_EQ(stored.find(L' '), std::wstring::npos) << Narrow(stored);
  EXPECT_TRUE(SameText(stored, shortPath)) << "got " << Narrow(stored) << ", expected " << Narrow(shortPath);
  EXPECT_EQ(unreg(), S_OK);
  // After the last call into the copy, and before the folder's destructor runs, because Windows
  // does not delete a library that is still loaded.
  FreeLibrary(module);
}
