/*
 * Builds the text of a desktop entry that runs a Windows program through Wine, and writes it to a
 * file. EntryForProgram derives every field from the program's path: name, prefix, window class
 * and working folder. DesktopEntryText checks every field before it builds any line, so a failure
 * names one key and no partial text comes back. ExecArgument quotes and escapes the arguments of
 * the Exec key, and StringValue then escapes backslashes as every value needs. WriteDesktopEntry
 * touches the file only once the text has been built.
 */
#include "themes/desktop_entry.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "iconengine/replacing_file.h"

namespace tesvarov::themes {
namespace {

using Text = platform::Result<std::string, EntryFailure>;

// Every validation failure has the same kind, kInvalidArgument; only the key tells them apart.
EntryFailure Invalid(const char* key) {
  return EntryFailure{platform::FailureOf(platform::FailureKind::kInvalidArgument), key};
}

// Whole UTF-8 sequences of at most four bytes, no overlong form, no
// surrogate, nothing beyond U+10FFFF, and no control character.
bool IsEntryText(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return false;
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0;
    // 0xC0 and 0xC1 are refused as leads because they can only start overlong two-byte forms, and
    // leads above 0xF4 would go beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07U;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text is refused before any of its continuation bytes
    // is read.
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0U) != 0x80U) return false;
      // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      code = (code << 6U) | (next & 0x3FU);
    }
    // The leads E0 and F0 still allow overlong forms, so the decoded value must reach the smallest
    // one its length can carry: E0 80 80 decodes to 0 and is refused.
    const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x80 && code <= 0x9F) return false;  // C1 controls
    i += length;
  }
  return true;
}

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// A string value: the backslash escaped, as every string value's is.
std::string StringValue(std::string_view text) {
  std::string value;
  for (const char c : text) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

bool IsReserved(char c) {
  // An argument that holds any of these characters is quoted as a whole by ExecArgument.
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  return kReserved.find(c) != std::string_view::npos;
}

}  // namespace

std::string WineWindowClass(std::string_view programPath) {
  const size_t slash = programPath.find_last_of('/');
  // With no slash, the whole path is the file name.
  std::string name(slash == std::string_view::npos ? programPath : programPath.substr(slash + 1));
  for (char& c : name) {
    // Bytes outside A-Z, multibyte UTF-8 included, are left as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::string WinePrefixOf(std::string_view programPath) {
  const size_t drive = programPath.find("/drive_c/");
  // A path that starts with "/drive_c/" has nothing before it and counts as no prefix:
  // "/home/u/.wine/drive_c/x.exe" gives "/home/u/.wine", while "/drive_c/x.exe" gives empty.
  if (drive == std::string_view::npos || drive == 0) return {};
  return std::string(programPath.substr(0, drive));
}

DesktopEntry EntryForProgram(std::string_view programPath, std::string_view iconName) {
  DesktopEntry entry;
  entry.program = programPath;
  const size_t slash = programPath.find_last_of('/');
  const std::string_view file =
      slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  const size_t dot = file.rfind('.');
  // A leading dot is not an extension: ".hidden" keeps its whole name, while "Setup.exe" gives
  // "Setup".
  entry.name = dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot);
  entry.winePrefix = WinePrefixOf(programPath);
  entry.iconName = iconName;
  entry.windowClass = WineWindowClass(programPath);
  if (slash != std::string_view::npos) {
    // A program directly under the root starts in "/" rather than an empty folder; a path without
    // a slash leaves the folder empty, so no Path key is written.
    entry.workingFolder = slash == 0 ? "/" : std::string(programPath.substr(0, slash));
  }
  return entry;
}

std::string ExecArgument(std::string_view argument) {
  std::string quoted;
  // An empty argument must still show up in the command line, so it is quoted as "".
  const bool quote = argument.empty() || std::any_of(argument.begin(), argument.end(), IsReserved);
  if (quote) quoted += '"';
  for (const char c : argument) {
    // Unquoted text can never hold these four characters, because each of them is reserved and
    // forces quoting.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
    quoted += c;
    // % is doubled whether quoted or not, so the launcher never reads it as a field code.
    if (c == '%') quoted += '%';
  }
  if (quote) quoted += '"';
  // Backslashes are escaped twice: a\b becomes "a\\b" inside the quotes, and the string-value
  // escaping turns that into "a\\\\b" in the file.
  return StringValue(quoted);
}

Text DesktopEntryText(const DesktopEntry& entry) {
  // Fields are checked in key order and the check stops at the first bad one; the prefix, window
  // class and working folder may be empty, the other fields may not.
  if (entry.name.empty() || !IsEntryText(entry.name)) return Invalid("Name");
  if (!IsAbsolute(entry.program) || !IsEntryText(entry.program)) return Invalid("Exec");
  if (!entry.winePrefix.empty() &&
      (!IsAbsolute(entry.winePrefix) || !IsEntryText(entry.winePrefix))) {
    return Invalid("Exec");
  }
  if (entry.iconName.empty() || !IsEntryText(entry.iconName)) return Invalid("Icon");
  if (!IsEntryText(entry.windowClass)) return Invalid("StartupWMClass");
  if (!IsEntryText(entry.workingFolder)) return Invalid("Path");

  std::string exec;
  if (!entry.winePrefix.empty())
    exec += "env " + ExecArgument("WINEPREFIX=" + entry.winePrefix) + " ";
  exec += "wine start /unix " + ExecArgument(entry.program);

  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Version=1.4\n";
  text += "Name=" + StringValue(entry.name) + "\n";
  text += "Exec=" + exec + "\n";
  text += "Icon=" + StringValue(entry.iconName) + "\n";
  // An empty optional key is left out rather than written with an empty value.
  if (!entry.windowClass.empty()) text += "StartupWMClass=" + StringValue(entry.windowClass) + "\n";
  if (!entry.workingFolder.empty()) text += "Path=" + StringValue(entry.workingFolder) + "\n";
  text += "Terminal=false\n";
  return text;
}

Text WriteDesktopEntry(platform::Platform& files, const std::string& path,
                       const DesktopEntry& entry) {
  Text text = DesktopEntryText(entry);
  // An invalid entry returns here, before the file is touched.
  if (!text) return text;
  const std::string& bytes = *text;
  const platform::Status written = iconengine::ReplacingFile::WriteWhole(
      files, path.c_str(), [&bytes](platform::ByteSink& sink) {
        return sink.Write(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
      });
  // A write failure carries an empty key, which sets it apart from validation failures, whose keys
  // are never empty.
  if (!written) return EntryFailure{written.failure(), ""};
  return text;
}

}  // namespace tesvarov::themes
