/*
 * Tests two forms helpers with fixed tables. SystemFilterList turns a "|"-separated filter into
 * the system's zero-separated, double-zero-ended list, reading the bytes in a given code page.
 * MessageBoxAnswerOf maps system button results to the program's answer codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/message_box.h"
#include "forms/open_file_dialog.h"

namespace tesvarov::forms {
namespace {

using namespace std::string_literals;

// The "s" suffix keeps the embedded zeros in the expected lists. Empty trailing pieces and
// trailing whitespace are dropped, and a blank filter gives an empty string rather than "\0\0".
// Under code page 936, byte 0x81 leads a two-byte character, so the "|" after it is kept as its
// trail byte; under 1252 that "|" separates pieces.
TEST(DialogFilter, BecomesTheSystemsZeroSeparatedList) {
  struct FilterCase {
    std::string filter;
    UINT codePage;
    std::string list;
  };
  const FilterCase cases[] = {
      // "资源文件|*.exe;*.dll;*.ico;*.icl"
      {"\xD7\xCA\xD4\xB4\xCE\xC4\xBC\xFE|*.exe;*.dll;*.ico;*.icl", 936,
       "\xD7\xCA\xD4\xB4\xCE\xC4\xBC\xFE\0*.exe;*.dll;*.ico;*.icl\0\0"s},
      {"Icons|*.ico||", 936, "Icons\0*.ico\0\0"s},
      {"Icons|*.ico  \t", 936, "Icons\0*.ico\0\0"s},
      {"A|*.a|B|*.b", 936, "A\0*.a\0B\0*.b\0\0"s},
      {"   ", 936, ""},
      {"", 936, ""},
      // A GBK character whose trail byte is "|" stays whole.
      {"\x81|x|*.x", 936, "\x81|x\0*.x\0\0"s},
      {"\x81|x|*.x", 1252, "\x81\0x\0*.x\0\0"s},
  };
  for (const FilterCase& example : cases) {
    SCOPED_TRACE(example.filter);
    EXPECT_EQ(SystemFilterList(example.filter, example.codePage), example.list);
  }
}

// IDOK through IDNO map to 0 through 6, and a result of 0, where no box was shown, maps to 0, the
// same as OK.
TEST(MessageBoxAnswers, SystemButtonsMapToTheProgramsCodes) {
  const int systemResults[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, 0};
  const int32_t answers[] = {0, 1, 2, 3, 4, 5, 6, 0};
  for (size_t index = 0; index < std::size(systemResults); ++index) {
    EXPECT_EQ(MessageBoxAnswerOf(systemResults[index]), answers[index]) << systemResults[index];
  }
}

}  // namespace
}  // namespace tesvarov::forms
