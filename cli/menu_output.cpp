#include "cli/menu_output.h"

#include <filesystem>
#include <system_error>

#include "cli/batch_plan.h"
#include "cli/chosen_group.h"
#include "cli/command_platform.h"
#include "iconengine/version_info.h"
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

bool EndsWithExe(const std::string& path) {
  return CommandPlatform().LowerCaseKind(path.c_str()) == "exe";
}

// The name Windows shows for the program: its version resource's
// description, else its product name. None for a file without one; the
// entry then keeps the shortcut's or the file's own name.
std::optional<std::string> ProgramNameOf(const platform::Source& program) {
  platform::Result<platform::ModuleHandle> module = program.OpenModule();
  if (!module) return std::nullopt;
  const platform::Result<std::optional<iconengine::VersionInfo>> version =
      iconengine::ReadVersionInfo(**module);
  if (!version || !*version) return std::nullopt;
  return (*version)->DisplayName();
}

// A shortcut is started as Wine's own menus start it, by the shortcut itself
// (its target, arguments and working folder come with it); a module by its
// path. The prefix is the one the source was resolved in, else --prefix,
// else the one whose drive_c holds the program.
platform::Result<std::string, CommandFailure> WriteEntry(const MenuJob& job,
                                                         const std::string& source,
                                                         const resolving::ResolvedSource& resolved,
                                                         const std::string& iconName) {
  const resolving::Resolution& resolution = resolved.resolution;
  // The entry names the program and its prefix by their absolute paths;
  // only the current folder's own failure (removed meanwhile) stops that.
  const bool shortcut = resolution.kind == resolving::ResolvedKind::kLink ||
                        resolution.kind == resolving::ResolvedKind::kInternetShortcut;
  const std::string& started = shortcut ? source : resolution.file;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(PathOfText(started), error);
  std::filesystem::path prefix;
  const std::string& givenPrefix = resolution.prefix.empty() ? job.prefix : resolution.prefix;
  if (!error && !givenPrefix.empty()) {
    prefix = std::filesystem::absolute(PathOfText(givenPrefix), error);
  }
  if (error) {
    return CommandFailure{"the current folder",
                          platform::FailureOf(platform::FailureKind::kCannotOpen,
                                              static_cast<uint32_t>(error.value())),
                          "a desktop entry names the program by its absolute path"};
  }
  themes::DesktopEntry entry =
      themes::EntryForProgram(TextOfPath(absolute.lexically_normal()), iconName);
  // A shortcut that names only its icon's file says nothing of the
  // program's own name.
  if (!shortcut || EndsWithExe(resolution.file)) {
    if (std::optional<std::string> name = ProgramNameOf(*resolved.source)) entry.name = *name;
  }
  if (shortcut) {
    // Wine names the windows for the program the shortcut starts; a
    // shortcut that only names its icon's file leaves the class unknown.
    entry.windowClass =
        EndsWithExe(resolution.file) ? themes::WineWindowClass(resolution.file) : "";
    entry.workingFolder.clear();
  }
  if (!givenPrefix.empty()) {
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
  platform::Result<resolving::ResolvedSource, CommandFailure> resolved =
      ResolveSource(source, job.prefix);
  if (!resolved) {
    CommandFailure failure = resolved.failure();
    if (failure.subject == source) failure.subject = shown;
    return failure;
  }
  const resolving::Resolution& resolution = resolved->resolution;
  const platform::Result<ChosenGroup, CommandFailure> chosen =
      ReadChosenGroupOf(*resolved, source, choice);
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
  const bool startsAProgram = resolution.kind == resolving::ResolvedKind::kLink ||
                              resolution.kind == resolving::ResolvedKind::kInternetShortcut ||
                              chosen->set->moduleFileName[0] != '\0';
  if (!startsAProgram) {
    output.problems +=
        "tesvarov-extract: no desktop entry for " + shown + ": an icon file starts no program\n";
    return output;
  }
  const platform::Result<std::string, CommandFailure> entry =
      WriteEntry(job, source, *resolved, iconName);
  if (!entry) return entry.failure();
  output.written += *entry;
  return output;
}

}  // namespace tesvarov::cli
