// The program names the engine reads from version resources against what
// Wine's own version.dll (GetFileVersionInfoW, VerQueryValueW) gives for the
// same files: the module fixtures and Wine's own programs and libraries.
// Wine's side picks the string table by the same rule, through
// VerQueryValueW alone: a table exists when its block can be queried.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "iconengine/version_info.h"
#include "platform/platform.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

// Converts in two passes: the first call, with no buffer, returns the byte count, and the second
// fills a string of exactly that size. The explicit length keeps any terminator out of the count.
// Empty input returns early, before either call.
std::string Utf8Of(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// Passing -1 makes the returned count include the terminator, so the final resize drops it. For
// example, "a.dll" gives 6, and the string is trimmed to 5 characters.
std::wstring WideOf(const std::string& text) {
  const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

// What Wine's version.dll says of a file.
struct WineVersion {
  // Becomes true only once GetFileVersionInfoW has filled the block. It stays false when the size
  // query returns 0 or the read fails.
  bool hasResource = false;
  bool tableFound = false;  // false when only the first stored table is left
  // Set only when the chosen table answers a FileDescription query. It is compared as an optional,
  // so a name missing on both sides counts as equal.
  std::optional<std::string> description;
};

// Each ID is four lowercase hex digits, so (0x409, 0x4B0) gives \StringFileInfo\040904b0. That is
// 24 characters plus the terminator, well inside the buffer of 40.
std::wstring TablePath(WORD language, WORD codePage) {
  wchar_t path[40];
  (void)swprintf(path, 40, L"\\StringFileInfo\\%04x%04x", language, codePage);
  return path;
}

// Tables are tried in order, and a table counts only if VerQueryValueW finds its block. The order
// is: the user's UI language exactly, then the same primary language, then the first listed
// translation, then three US English tables.
WineVersion AskWine(const std::wstring& path) {
  WineVersion answer;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return answer;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return answer;
  answer.hasResource = true;
  const auto exists = [&](const std::wstring& table) {
    void* block = nullptr;
    UINT length = 0;
    return VerQueryValueW(data.data(), table.c_str(), &block, &length) != 0;
  };
  struct Pair {
    WORD language, codePage;
  };
  std::vector<Pair> translations;
  void* list = nullptr;
  UINT listBytes = 0;
  // The list is packed WORD pairs, and the loop takes only whole pairs. With listBytes 8 there are
  // 4 words, giving pairs at i = 0 and i = 2. A trailing odd word is skipped.
  if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &list, &listBytes)) {
    const auto* words = static_cast<const WORD*>(list);
    for (UINT i = 0; i + 1 < listBytes / 2; i += 2)
      translations.push_back({words[i], words[i + 1]});
  }
  const WORD user = GetUserDefaultUILanguage();
  std::optional<std::wstring> table;
  const auto firstOf = [&](auto fits) -> std::optional<std::wstring> {
    for (const Pair& pair : translations) {
      if (fits(pair) && exists(TablePath(pair.language, pair.codePage))) {
        return TablePath(pair.language, pair.codePage);
      }
    }
    return std::nullopt;
  };
  table = firstOf([&](const Pair& p) { return p.language == user; });
  if (!table)
    table = firstOf([&](const Pair& p) { return (p.language & 0x3FF) == (user & 0x3FF); });
  // The first translation is used only if its table really exists. Otherwise the US English
  // candidates follow.
  if (!table && !translations.empty() &&
      exists(TablePath(translations[0].language, translations[0].codePage))) {
    table = TablePath(translations[0].language, translations[0].codePage);
  }
  // The tables are Unicode (0x4B0), Windows Latin-1 (0x4E4) and code page 0, in that order. Since
  // each test checks !table, the first one found wins.
  for (const Pair usual : {Pair{0x409, 0x4B0}, Pair{0x409, 0x4E4}, Pair{0x409, 0}}) {
    if (!table && exists(TablePath(usual.language, usual.codePage))) {
      table = TablePath(usual.language, usual.codePage);
    }
  }
  // With no table, tableFound stays false and description stays empty. The test counts such files
  // instead of comparing them.
  if (!table) return answer;
  answer.tableFound = true;
  void* text = nullptr;
  UINT length = 0;
  // The character count bounds wcsnlen, which also stops at a terminator counted inside that
  // length.
  if (VerQueryValueW(data.data(), (*table + L"\\FileDescription").c_str(), &text, &length)) {
    const auto* characters = static_cast<const wchar_t*>(text);
    answer.description = Utf8Of(std::wstring(characters, wcsnlen(characters, length)));
  }
  return answer;
}

// Files are listed extension by extension, then in search order. An extension with no match, or a
// missing folder, adds nothing.
std::vector<std::string> FilesIn(const std::string& folder, const std::vector<std::string>& kinds) {
  std::vector<std::string> files;
  for (const std::string& kind : kinds) {
    WIN32_FIND_DATAA found;
    std::string pattern = folder;
    pattern += "\\*.";
    pattern += kind;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      std::string file = folder;
      file += '\\';
      file += found.cFileName;
      files.push_back(std::move(file));
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return files;
}

TEST(VersionNamesVsWineTest, FileDescriptionsAreWines) {
  std::vector<std::string> files = FilesIn(testing::FixturePath("module"), {"dll", "exe", "icl"});
  // The pointer size picks the Wine library folder matching this build; drive Z: is Wine's view of
  // the Unix root.
  const std::string wineFolder = sizeof(void*) == 8
                                     ? "Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\x86_64-windows"
                                     : "Z:\\usr\\lib\\i386-linux-gnu\\wine\\i386-windows";
  for (const std::string& file : FilesIn(wineFolder, {"exe", "dll"})) files.push_back(file);
  // Fewer files means Wine's folder was not reached, and the comparison below would prove little.
  ASSERT_GT(files.size(), 100u);

  int withVersion = 0, compared = 0, equal = 0, onlyFirstTable = 0;
  for (const std::string& file : files) {
    const WineVersion wine = AskWine(WideOf(file));
    platform::Result<platform::ModuleHandle> module =
        platform::SystemPlatform().OpenModuleAsData(file.c_str());
    // A file the platform cannot open as data must have no version resource for Wine either.
    if (!module) {
      EXPECT_FALSE(wine.hasResource) << file << " opens for Wine";
      continue;
    }
    platform::Result<std::optional<VersionInfo>> ours = ReadVersionInfo(**module);
    ASSERT_TRUE(ours.ok()) << file;
    // Both sides must agree on whether a version resource exists before any name is compared.
    EXPECT_EQ(ours->has_value(), wine.hasResource) << file;
    if (!ours->has_value() || !wine.hasResource) continue;
    ++withVersion;
    if (!wine.tableFound) {
      ++onlyFirstTable;
      continue;
    }
    ++compared;
    EXPECT_EQ((*ours)->fileDescription, wine.description) << file;
    if ((*ours)->fileDescription == wine.description) ++equal;
  }
  std::printf(
      "%zu files, %d with a version resource; %d names compared with Wine's, %d equal; "
      "%d only in a table Wine's calls cannot name\n",
      files.size(), withVersion, compared, equal, onlyFirstTable);
  // At least 50 real comparisons must have happened, or the equal count means little.
  EXPECT_GT(compared, 50);
}

}  // namespace
}  // namespace tesvarov::iconengine
