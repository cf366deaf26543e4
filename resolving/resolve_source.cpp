/*
 * Turns what a caller names into a source the engine can read. Resolve checks what kind of path it
 * is and reads the file's first bytes. It then reads the file as it is, reads it through an
 * installer's Icon table, or sends a shell link, an internet shortcut or a "path,index" location
 * on to Follow. Follow makes the named path a file on this system, expanding variables and on
 * Linux looking in a Wine prefix. It refuses a folder, a file that is not regular, or another
 * link, and reads the target's head to choose its source.
 */
#include <cstdint>
#include <filesystem>
#include <utility>
#include <variant>
#include <vector>

#include "formats/compound_file_header.h"
#include "formats/internet_shortcut.h"
#include "formats/layout_problem.h"
#include "formats/shell_link.h"
#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/source.h"
#include "resolving/case_folding.h"
#include "resolving/icon_location.h"
#include "resolving/installer_source.h"
#include "resolving/resolution.h"
#include "resolving/wine_prefix.h"

namespace tesvarov::resolving {
namespace {

using platform::FailureKind;
using platform::FailureOf;
using Resolved = platform::Result<ResolvedSource, ResolveFailure>;

// Maps each of the parser's four layout problems to the platform failure of the same name; a value
// outside them falls back to kBadHeader.
platform::Failure FailureOfLayout(formats::LayoutProblem problem) {
  switch (problem) {
    case formats::LayoutProblem::kTruncated:
      return FailureOf(FailureKind::kTruncated);
    case formats::LayoutProblem::kBadSignature:
      return FailureOf(FailureKind::kBadSignature);
    case formats::LayoutProblem::kBadHeader:
      return FailureOf(FailureKind::kBadHeader);
    case formats::LayoutProblem::kTooLarge:
      return FailureOf(FailureKind::kTooLarge);
  }
  return FailureOf(FailureKind::kBadHeader);
}

// Compares only the tail of the text, case aside, so "GAME.URL" ends with ".url"; a text shorter
// than the ending never matches.
bool EndsWithoutCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         SameNameWithoutCase(text.substr(text.size() - end.size()), end);
}

// The bytes of a small file, at most `limit` and one more, so that a
// longer file shows as one.
platform::Result<std::vector<uint8_t>> ReadHead(platform::Platform& system, const std::string& path,
                                                uint64_t limit) {
  platform::Result<platform::FileHandle> file = system.OpenForSharedReading(path.c_str());
  if (!file) return file.failure();
  std::vector<uint8_t> bytes;
  uint64_t at = 0;
  uint8_t chunk[4096];
  // Reads in 4096-byte chunks until more than limit bytes are held or a read returns nothing. The
  // last chunk is kept whole, so with limit 100 and a 5000-byte file one full chunk of 4096 bytes
  // comes back.
  while (at <= limit) {
    const platform::Result<size_t> read = (*file)->ReadAt(at, chunk);
    if (!read) return read.failure();
    // A read of zero bytes is taken as the end of the file.
    if (*read == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + *read);
    at += *read;
  }
  return bytes;
}

// What the bytes at the start of a file make of it.
enum class Held { kLink, kInternetShortcut, kOther };

Held HeldBy(const std::string& path, const std::vector<uint8_t>& head) {
  const formats::ByteView view(head);
  // A link is told by its bytes whatever its name; a shortcut only by its .url ending, leaving its
  // text for the shortcut parser to check.
  if (formats::LooksLikeShellLink(view)) return Held::kLink;
  if (EndsWithoutCase(path, ".url")) return Held::kInternetShortcut;
  return Held::kOther;
}

// An icon file begins with a reserved word of 0 and a type of 1; the
// engine checks the rest as it reads.
ResolvedKind KindOfHead(const std::vector<uint8_t>& head) {
  const formats::ByteView view(head);
  // Any other start is reported as kModule, for the engine to tell what it really is.
  return view.Le16(0) == 0 && view.Le16(2) == 1 ? ResolvedKind::kIconFile : ResolvedKind::kModule;
}

// The given path is read directly: it is both given and file, with no index, prefix or Windows
// path.
ResolvedSource AsItIs(platform::Platform& system, const std::string& given, ResolvedKind kind) {
  ResolvedSource resolved;
  resolved.resolution.kind = kind;
  resolved.resolution.given = given;
  resolved.resolution.file = given;
  resolved.resolution.targetKind = kind;
  resolved.source = std::make_unique<platform::PathSource>(system, given);
  return resolved;
}

// What a link, a shortcut or a location names: a path as written, with the
// index that goes with it.
struct Named {
  ResolvedKind kind;
  std::string given;  // the link, shortcut or location
  std::string path;   // as written, variables and all
  // The index as the link, shortcut or location gave it; Follow keeps it in the resolution as an
  // IconIndex.
  int32_t index = 0;
};

// Holds the options for a single call. Resolve picks the route, and every link, shortcut or
// location ends in Follow, which takes one step only.
class Resolver {
 public:
  explicit Resolver(const ResolveOptions& options) : options_(options) {}

  Resolved Resolve(const std::string& given) {
    // A path whose kind cannot be had may be a location such as "game.exe,2". When it does not
    // parse as one, it goes on as a module so that the engine reports the failure.
    const platform::Result<platform::PathKind> kind =
        platform::KindOfPath(options_.encoding, given);
    if (!kind) {
      if (const std::optional<IconLocation> location = ParseIconLocation(given)) {
        return Follow(Named{ResolvedKind::kLocation, given, location->path, location->index});
      }
      return AsItIs(system(), given, ResolvedKind::kModule);
    }
    // A folder, a device or a pipe: the engine says what it is.
    if (*kind != platform::PathKind::kFile) return AsItIs(system(), given, ResolvedKind::kModule);
    // Only a link header's worth is read first: enough to tell a link, a compound file or an icon
    // file without reading a large module whole.
    const platform::Result<std::vector<uint8_t>> head =
        ReadHead(system(), given, formats::kShellLinkHeaderSize);
    if (!head) return ResolveFailure{given, head.failure(), ""};
    const Held held = HeldBy(given, *head);
    if (held == Held::kOther) {
      if (IsInstallerHead(given, *head)) return FromInstaller(given);
      return AsItIs(system(), given, KindOfHead(*head));
    }
    // A link or shortcut is read again, up to the largest size a link may have, so that its parser
    // sees the whole file.
    const platform::Result<std::vector<uint8_t>> whole =
        ReadHead(system(), given, formats::kShellLinkMaxSize);
    if (!whole) return ResolveFailure{given, whole.failure(), ""};
    return held == Held::kLink ? FromLink(given, *whole) : FromInternetShortcut(given, *whole);
  }

 private:
  // ResolveOptions::platform must be set before Resolve is called; it is used without a check.
  platform::Platform& system() { return *options_.platform; }

  // A compound file is looked into further; any other is no installer.
  bool IsInstallerHead(const std::string& path, const std::vector<uint8_t>& head) {
    // The cheap signature test on the head comes first, so only a compound file is opened again
    // for the fuller installer check.
    return formats::IsCompoundFile(formats::ByteView(head)) && IsInstallerFile(system(), path);
  }

  // An installer database, whatever its name: its Icon table's rows.
  Resolved FromInstaller(const std::string& given) {
    platform::Result<std::unique_ptr<InstallerSource>> read =
        InstallerSource::Read(system(), given);
    if (!read) return ResolveFailure{given, read.failure(), ""};
    ResolvedSource resolved;
    resolved.resolution.kind = ResolvedKind::kInstaller;
    resolved.resolution.given = given;
    resolved.resolution.file = given;
    resolved.resolution.targetKind = ResolvedKind::kInstaller;
    resolved.source = std::move(*read);
    return resolved;
  }

  Resolved FromLink(const std::string& given, const std::vector<uint8_t>& bytes) {
    formats::ShellLinkParse parsed = formats::ParseShellLink(formats::ByteView(bytes));
    if (const auto* problem = std::get_if<formats::LayoutProblem>(&parsed)) {
      return ResolveFailure{given, FailureOfLayout(*problem), "a shell link"};
    }
    const formats::ShellLink& link = std::get<formats::ShellLink>(parsed);
    const auto nonEmpty = [](const std::optional<std::string>& text) {
      return text && !text->empty();
    };
    // The link's icon index goes with whichever path is chosen below, even when that path is the
    // target's.
    Named named{ResolvedKind::kLink, given, "", link.iconIndex};
    // The icon's own location first, its form with variables before the
    // plain one; then the target's.
    if ((link.flags & formats::kHasExpIcon) != 0 && nonEmpty(link.iconEnvironment)) {
      named.path = *link.iconEnvironment;
    } else if (nonEmpty(link.iconLocation)) {
      named.path = *link.iconLocation;
    } else if ((link.flags & formats::kHasExpString) != 0 && nonEmpty(link.environmentTarget)) {
      named.path = *link.environmentTarget;
    } else if (nonEmpty(link.localPath)) {
      named.path = *link.localPath;
    } else if (nonEmpty(link.relativePath)) {
      named.path = *link.relativePath;
    } else {
      // A link in which none of the five paths is present and non-empty names no icon.
      return ResolveFailure{given, FailureOf(FailureKind::kNamesNoIcon), ""};
    }
    return Follow(named);
  }

  Resolved FromInternetShortcut(const std::string& given, const std::vector<uint8_t>& bytes) {
    auto parsed = formats::ParseInternetShortcut(formats::ByteView(bytes));
    if (const auto* problem = std::get_if<formats::LayoutProblem>(&parsed)) {
      // A file named .url that is no shortcut: perhaps a module after all.
      if (*problem == formats::LayoutProblem::kBadSignature) {
        // A bad signature means the .url name misled, so the file is read as it is. Any other
        // problem is a real failure of the shortcut.
        return AsItIs(system(), given, KindOfHead(bytes));
      }
      return ResolveFailure{given, FailureOfLayout(*problem), "an internet shortcut"};
    }
    const formats::InternetShortcut& shortcut = std::get<formats::InternetShortcut>(parsed);
    // A missing or empty IconFile is a failure; the shortcut's URL is not used in its place.
    if (!shortcut.iconFile || shortcut.iconFile->empty()) {
      return ResolveFailure{given, FailureOf(FailureKind::kNamesNoIcon), "no IconFile="};
    }
    return Follow(
        Named{ResolvedKind::kInternetShortcut, given, *shortcut.iconFile, shortcut.iconIndex});
  }

  // The prefix for a link at `given`, when one is known.
  std::optional<WinePrefix> PrefixFor(const Named& named) {
    std::optional<std::string> root;
    // A location has no file above which to search, so its prefix can come only from the caller or
    // the environment.
    if (named.kind != ResolvedKind::kLocation) root = PrefixAbove(options_.encoding, named.given);
    // One given for this call is meant more than one left in the
    // environment.
    if (!root && !options_.prefix.empty()) root = options_.prefix;
    if (!root) {
      const std::optional<std::string> variable = platform::EnvironmentVariable("WINEPREFIX");
      // A WINEPREFIX that is set but empty counts as unset.
      if (variable && !variable->empty()) root = variable;
    }
    if (!root) return std::nullopt;
    // The prefix root is read as a prefix here, and the result can still be none.
    return ReadWinePrefix(system(), options_.encoding, *root);
  }

  // The folder a relative path starts from: the link's own, or the
  // current folder for a location.
  static std::string BaseFolder(const Named& named) {
    // "links/game.lnk" starts from "links" made absolute. "game.lnk" has an empty parent and
    // starts from the current folder. If making it absolute fails, the relative folder is used,
    // normalized.
    std::filesystem::path folder = std::filesystem::path(named.given).parent_path();
    if (named.kind == ResolvedKind::kLocation || folder.empty()) folder = ".";
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return (error ? folder : absolute).lexically_normal().string();
  }

  Resolved Follow(const Named& named) {
    ResolvedSource resolved;
    Resolution& resolution = resolved.resolution;
    resolution.kind = named.kind;
    resolution.given = named.given;
    resolution.index = IconIndex{named.index};
    // For a link or shortcut, the subject tells which file named the path, as in
    // "C:\Games\game.exe, named by game.lnk,". For a location it is empty.
    const std::string subject = [&] {
      switch (named.kind) {
        case ResolvedKind::kLink:
        case ResolvedKind::kInternetShortcut:
          return ", named by " + named.given + ",";
        default:
          return std::string();
      }
    }();

#ifdef _WIN32
    const platform::Result<std::string> expanded = platform::ExpandSystemEnvironment(named.path);
    if (!expanded) return ResolveFailure{named.path + subject, expanded.failure(), ""};
    resolution.windowsPath = *expanded;
    // The text is taken as UTF-8 through u8string, so a non-ASCII path keeps its characters on
    // Windows.
    const auto pathOf = [](const std::string& text) {
      return std::filesystem::path(std::u8string(text.begin(), text.end()));
    };
    std::filesystem::path path = pathOf(*expanded);
    if (path.is_relative()) path = pathOf(BaseFolder(named)) / path;
    const std::u8string spelled = path.u8string();
    resolution.file.assign(spelled.begin(), spelled.end());
#else
    std::string path = named.path;
    // A path that starts with '/' is used unchanged, with no prefix and no lookup.
    if (!path.empty() && path.front() == '/') {
      // A path of this system, as a location may give one.
      resolution.file = path;
    } else {
      // Variables are expanded only when a prefix is found; without one, a %NAME% stays as
      // written.
      const std::optional<WinePrefix> prefix = PrefixFor(named);
      if (prefix) {
        path = ExpandWineVariables(path, prefix->environment);
        resolution.prefix = prefix->root;
      }
      resolution.windowsPath = path;
      platform::Result<std::string, LookupFailure> found = [&]() -> decltype(found) {
        // An absolute Windows path such as "C:\..." can only be found in a prefix. A path starting
        // "\\" is a network path and is refused. Anything else is searched below the base folder,
        // along with the prefix's drive_c when a prefix is known.
        if (IsAbsoluteWindowsPath(path)) {
          if (!prefix) return LookupFailure{FailureOf(FailureKind::kNoWinePrefix), ""};
          return FindInPrefix(options_.encoding, *prefix, path);
        }
        if (path.starts_with("\\\\")) {
          return LookupFailure{FailureOf(FailureKind::kUnsupported), "a network path"};
        }
        return FindBelow(options_.encoding, BaseFolder(named), path,
                         prefix ? prefix->root + "/drive_c" : std::string());
      }();
      if (!found) {
        const LookupFailure& failure = found.failure();
        // The note says where the lookup searched. For a missing prefix it tells the user how to
        // give one instead.
        std::string note = failure.lookedAt.empty() ? "" : "looked for at " + failure.lookedAt;
        if (failure.failure.kind == FailureKind::kNoWinePrefix) {
          note = "give one with WINEPREFIX or the prefix option";
        }
        return ResolveFailure{path + subject, failure.failure, note};
      }
      resolution.file = std::move(*found);
    }
#endif
    // The found file is checked in this order: its kind, then whether it is a folder, then whether
    // it is a regular file, then its head.
    const std::string fileSubject = resolution.file + subject;
    const platform::Result<platform::PathKind> kind =
        platform::KindOfPath(options_.encoding, resolution.file);
    if (!kind) return ResolveFailure{fileSubject, kind.failure(), ""};
    if (*kind == platform::PathKind::kFolder) {
      return ResolveFailure{fileSubject, FailureOf(FailureKind::kIsFolder), ""};
    }
    if (*kind != platform::PathKind::kFile) {
      return ResolveFailure{fileSubject, FailureOf(FailureKind::kNotARegularFile), ""};
    }
    const platform::Result<std::vector<uint8_t>> head =
        ReadHead(system(), resolution.file, formats::kShellLinkHeaderSize);
    if (!head) return ResolveFailure{fileSubject, head.failure(), ""};
    // A target that is itself a link or a .url file is refused rather than followed. Only one step
    // is ever taken, so links that name each other cannot loop.
    if (HeldBy(resolution.file, *head) != Held::kOther) {
      return ResolveFailure{fileSubject, FailureOf(FailureKind::kLinkToLink), ""};
    }
    // An installer named by a link or location is read through its Icon table, as one given
    // directly would be.
    if (IsInstallerHead(resolution.file, *head)) {
      platform::Result<std::unique_ptr<InstallerSource>> read =
          InstallerSource::Read(system(), resolution.file);
      if (!read) return ResolveFailure{fileSubject, read.failure(), ""};
      resolution.targetKind = ResolvedKind::kInstaller;
      resolved.source = std::move(*read);
      return resolved;
    }
    // Any other target is read as it is, its kind told from its head.
    resolution.targetKind = KindOfHead(*head);
    resolved.source = std::make_unique<platform::PathSource>(system(), resolution.file);
    return resolved;
  }

  const ResolveOptions& options_;
};

}  // namespace

// Each call makes its own Resolver, which holds a reference to options only for the length of the
// call.
platform::Result<ResolvedSource, ResolveFailure> Resolve(const std::string& given,
                                                         const ResolveOptions& options) {
  return Resolver(options).Resolve(given);
}

const char* ResolvedKindName(ResolvedKind kind) {
  switch (kind) {
    case ResolvedKind::kModule:
      return "module";
    case ResolvedKind::kIconFile:
      return "icon file";
    case ResolvedKind::kLink:
      return "link";
    case ResolvedKind::kInternetShortcut:
      return "internet shortcut";
    case ResolvedKind::kLocation:
      return "location";
    case ResolvedKind::kInstaller:
      return "installer";
  }
  // A value outside the enum falls back to "module", the same name as kModule.
  return "module";
}

}  // namespace tesvarov::resolving
