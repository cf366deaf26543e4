/*
 * Reads the one icon group a command chose, by number or by resource name, and reads no other
 * group. ResolveSource turns what the user typed into what gets read, following shortcuts and
 * locations. ReadChosenGroup resolves the source, rewords it for messages when a shortcut named
 * the file, and hands it to ReadChosenGroupOf. That function lets the resolved icon index stand in
 * for a choice the user did not give, opens the source by its content, and then takes one of two
 * paths. An icon file yields its single group; for a module, the group names are listed and only
 * the chosen group is read. Each refusal becomes a CommandFailure with a subject and a note.
 */
#include "cli/chosen_group.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli/command_platform.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/icon_source.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/source.h"
#include "resolving/resolution.h"

namespace tesvarov::cli {
namespace {

using Chosen = platform::Result<ChosenGroup, CommandFailure>;

// Gives a kNoSuchGroup failure whose note reads, for example, "asked for group 5, it has 3 icon
// groups".
CommandFailure NoSuchGroup(const std::string& source, const std::string& asked,
                           const std::string& held) {
  return {source, platform::FailureOf(platform::FailureKind::kNoSuchGroup),
          "asked for " + asked + ", " + held};
}

std::string HeldGroups(int32_t groups) {
  return "it has " + Counted(groups, "icon group", "icon groups");
}

// When either name is an identifier, the names are compared by operator== alone. Two texts must
// have the same length and match byte by byte after tolower, so "alpha" finds "ALPHA".
bool SameName(const platform::ResourceName& stored, const platform::ResourceName& wanted) {
  if (stored.isInteger || wanted.isInteger) return stored == wanted;
  return std::equal(stored.text.begin(), stored.text.end(), wanted.text.begin(), wanted.text.end(),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// The group is read by its name even when the listing does not hold that name. The listing only
// supplies the "(k of n)" in the label and the wording when the read fails.
Chosen ReadNamedGroup(platform::Module& module, const std::string& source,
                      const std::vector<platform::ResourceName>& names,
                      const platform::ResourceName& name) {
  const auto groups = static_cast<int32_t>(names.size());
  ChosenGroup chosen;
  // Both the group and its label start as, for example, "group #101" or "group ALPHA".
  chosen.group = chosen.label = "group " + NameLabel(name);
  // Its place in the order, where the name is found as stored; the module
  // itself decides which group a name loads.
  const auto found = std::find_if(names.begin(), names.end(),
                                  [&name](const auto& stored) { return SameName(stored, name); });
  if (found != names.end()) {
    // A name that is second of three stored names gives the label "group #101 (2 of 3)".
    chosen.label +=
        " (" + std::to_string(found - names.begin() + 1) + " of " + std::to_string(groups) + ")";
  }
  platform::Result<iconengine::IconImageSetPtr> read =
      iconengine::ReadModuleIconGroup(module, source.c_str(), name);
  if (!read) {
    // The group itself missing is no fault of the module.
    if (read.failure().kind == platform::FailureKind::kNoSuchResource && found == names.end()) {
      // A resource that is missing under a name the listing lacks is worded as "no such group",
      // with the count of groups the module holds.
      return NoSuchGroup(source, chosen.group, HeldGroups(groups));
    }
    // Any other read failure is said of "group X of source", with the read's own failure and no
    // note.
    return CommandFailure{GroupSubject(chosen.group, source), read.failure(), ""};
  }
  chosen.set = std::move(*read);
  return chosen;
}

}  // namespace

std::string NameLabel(const platform::ResourceName& name) {
  return name.isInteger ? "#" + std::to_string(name.id) : name.text;
}

platform::Result<resolving::ResolvedSource, CommandFailure> ResolveSource(
    const std::string& source, const std::string& prefix) {
  const resolving::ResolveOptions options{&CommandPlatform(), kCommandEncoding, prefix};
  platform::Result<resolving::ResolvedSource, resolving::ResolveFailure> resolved =
      resolving::Resolve(source, options);
  if (!resolved) {
    const resolving::ResolveFailure& failure = resolved.failure();
    return CommandFailure{failure.subject, failure.failure, failure.note};
  }
  return std::move(*resolved);
}

platform::Result<ChosenGroup, CommandFailure> ReadChosenGroup(const std::string& source,
                                                              const GroupChoice& asked,
                                                              const std::string& prefix) {
  platform::Result<resolving::ResolvedSource, CommandFailure> resolved =
      ResolveSource(source, prefix);
  if (!resolved) return resolved.failure();
  // What fails in the file a shortcut names is said of that file.
  const resolving::Resolution& resolution = resolved->resolution;
  const bool named = resolution.kind == resolving::ResolvedKind::kLink ||
                     resolution.kind == resolving::ResolvedKind::kInternetShortcut;
  return ReadChosenGroupOf(*resolved,
                           named ? resolution.file + ", named by " + source + "," : source, asked);
}

platform::Result<ChosenGroup, CommandFailure> ReadChosenGroupOf(
    const resolving::ResolvedSource& resolved, const std::string& source,
    const GroupChoice& asked) {
  // The choice is copied so that a shortcut's index can replace the number or the name without
  // touching the caller's choice.
  GroupChoice choice = asked;
  if (const std::optional<resolving::IconIndex> index = resolved.resolution.index;
      index && !asked.given) {
    // An ordinal index becomes a group number. A resource-id index must fit an identifier from 1
    // to 65535, and any other index names no group.
    if (!index->IsResourceId() && index->value < INT32_MAX) {
      choice.number = index->GroupNumber();
    } else if (index->ResourceId() >= 1 && index->ResourceId() <= 0xFFFF) {
      choice.name = platform::ResourceName::FromId(static_cast<uint16_t>(index->ResourceId()));
    } else {
      return NoSuchGroup(source, "index " + std::to_string(index->value), "which names no group");
    }
  }
  const platform::Source& input = *resolved.source;
  // The kind of the source is told from its content, so an icon file with any extension is still
  // read as an icon file.
  iconengine::IconSource opened =
      iconengine::OpenIconSource(input, iconengine::KindRule::kByContent);
  // Opening failures are said of the opened input's own name, not of the wording built for the
  // user.
  if (opened.failure) return CommandFailure{input.name(), *opened.failure, ""};
  const std::string numbered = "group " + std::to_string(choice.number);
  // An icon file holds exactly one group, which has no name. Any name is refused, and so is any
  // number above 1: "asked for group 2, it has 1 icon group".
  if (opened.kind == iconengine::SourceKind::kIconFile) {
    if (choice.name) {
      return NoSuchGroup(source, "group " + NameLabel(*choice.name),
                         "an icon file's one icon group has no name");
    }
    if (choice.number > 1) return NoSuchGroup(source, numbered, HeldGroups(1));
    ChosenGroup chosen;
    chosen.group = "group 1";
    chosen.label = "group 1 of 1";
    chosen.set = std::move(opened.iconFile);
    return chosen;
  }

  platform::Result<std::vector<platform::ResourceName>> listed =
      iconengine::ListIconGroupNames(*opened.module);
  if (!listed) return CommandFailure{source, listed.failure(), ""};
  const std::vector<platform::ResourceName>& names = *listed;
  const auto groups = static_cast<int32_t>(names.size());
  // A name skips the count check below, because the module itself decides what a name loads.
  if (choice.name) return ReadNamedGroup(*opened.module, source, names, *choice.name);
  // The number counts from 1, so a module with no groups fails here for every number. Group 3 of 3
  // reads names[2].
  if (choice.number > groups) return NoSuchGroup(source, numbered, HeldGroups(groups));
  ChosenGroup chosen;
  chosen.group = numbered;
  chosen.label = chosen.group + " of " + std::to_string(groups);
  platform::Result<iconengine::IconImageSetPtr> read = iconengine::ReadModuleIconGroup(
      *opened.module, source.c_str(), names[static_cast<size_t>(choice.number - 1)]);
  if (!read) return CommandFailure{GroupSubject(chosen.group, source), read.failure(), ""};
  chosen.set = std::move(*read);
  return chosen;
}

}  // namespace tesvarov::cli
