#include "cli/menu_output.h"

#include <filesystem>
#include <system_error>

#include "cli/batch_plan.h"
#include "cli/chosen_group.h"
#include "cli/command_platform.h"
#include "platform/folders.h"
#include "themes/desktop_entry.h"
#include "themes/icon_name.h"
#include "themes/icon_theme.h"

namespace tesvarov::cli {
namespace {

std::string SizeList(const std::vector<themes::WrittenSize>& sizes, bool drawnDown) {
  std::string list;
  for (const themes::WrittenSize& size : sizes) {
    if (size.drawnDown != drawnDown) continue;
    list += (list.empty() ? "" : ", ") + std::to_string(size.size);
  }
  return list;
}

std::string ThemeLine(const themes::ThemeReport& report, const std::string& iconName,
                      const ChosenGroup& chosen, const std::string& shown) {
  std::string line = "wrote " + iconName + " into " + report.themeFolder + " from " + chosen.label +
                     " of " + shown + ": " + SizeList(report.written, false);
  if (const std::string down = SizeList(report.written, true); !down.empty()) {
    line += "; drawn down: " + down;
  }
  return line + "\n";
}

platform::Result<std::string, CommandFailure> WriteEntry(const MenuJob& job,
                                                         const std::string& source,
                                                         const std::string& iconName) {
  // The entry names the program and its prefix by their absolute paths;
  // only the current folder's own failure (removed meanwhile) stops that.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(PathOfText(source), error);
  std::filesystem::path prefix;
  if (!error && job.winePrefix)
    prefix = std::filesystem::absolute(PathOfText(*job.winePrefix), error);
  if (error) {
    return CommandFailure{"the current folder",
                          platform::FailureOf(platform::FailureKind::kCannotOpen,
                                              static_cast<uint32_t>(error.value())),
                          "a desktop entry names the program by its absolute path"};
  }
  themes::DesktopEntry entry =
      themes::EntryForProgram(TextOfPath(absolute.lexically_normal()), iconName);
  if (job.winePrefix) {
    prefix = prefix.lexically_normal();
    // "/home/u/pfx/" as "/home/u/pfx".
    if (!prefix.has_filename() && prefix.has_relative_path()) prefix = prefix.parent_path();
    entry.winePrefix = TextOfPath(prefix);
  }
  if (const platform::Status made = platform::MakeFolders(kCommandEncoding, *job.entryFolder);
      !made) {
    return CommandFailure{*job.entryFolder, made.failure(), ""};
  }
  const std::string path = TextOfPath(PathOfText(*job.entryFolder) / (iconName + ".desktop"));
  const platform::Result<std::string, themes::EntryFailure> written =
      themes::WriteDesktopEntry(CommandPlatform(), path, entry);
  if (!written) {
    if (written.failure().key.empty()) return CommandFailure{path, written.failure().failure, ""};
    return CommandFailure{"the " + written.failure().key + " key of " + path,
                          written.failure().failure,
                          "a desktop entry holds UTF-8 text without control characters"};
  }
  return "wrote " + path + ": " + entry.name + ", started with wine" +
         (entry.winePrefix.empty() ? "" : " in " + entry.winePrefix) + "\n";
}

}  // namespace

std::string IconNameOfSource(const std::string& source) { return themes::IconNameOfPath(source); }

platform::Result<MenuOutput, CommandFailure> WriteMenuIcon(const MenuJob& job,
                                                           const std::string& source,
                                                           const std::string& shown,
                                                           const GroupChoice& choice,
                                                           const std::string& iconName) {
  const platform::Result<ChosenGroup, CommandFailure> chosen = ReadChosenGroup(source, choice);
  if (!chosen) {
    CommandFailure failure = chosen.failure();
    if (failure.subject == source) failure.subject = shown;
    return failure;
  }
  const themes::ThemeTarget target{CommandPlatform(), kCommandEncoding, job.themeFolder, iconName};
  const platform::Result<themes::ThemeReport, themes::ThemeFailure> theme =
      themes::WriteIconTheme(target, *chosen->set);
  const std::string group = GroupSubject(chosen->group, shown);
  if (!theme) {
    const themes::ThemeFailure& failed = theme.failure();
    return CommandFailure{failed.path.empty() ? group : failed.path, failed.failure, ""};
  }
  MenuOutput output;
  output.written = ThemeLine(*theme, iconName, *chosen, shown);
  for (const themes::SkippedSize& skipped : theme->skipped) {
    const std::string side = std::to_string(skipped.size);
    output.problems += "tesvarov-extract: skipped ";
    output.problems += side;
    output.problems += 'x';
    output.problems += side;
    output.problems += ": ";
    output.problems += MessageOf(CommandFailure{group, skipped.failure, ""});
    output.problems += '\n';
  }
  if (!job.entryFolder) return output;
  if (chosen->set->moduleFileName[0] == '\0') {
    output.problems +=
        "tesvarov-extract: no desktop entry for " + shown + ": an icon file starts no program\n";
    return output;
  }
  const platform::Result<std::string, CommandFailure> entry = WriteEntry(job, source, iconName);
  if (!entry) return entry.failure();
  output.written += *entry;
  return output;
}

}  // namespace tesvarov::cli
