/*
 * Maps Windows paths onto the host file system inside a Wine prefix. PrefixAbove climbs from a
 * file to the nearest folder that holds drive_c. ReadWinePrefix takes the prefix's bitness from
 * the head of system.reg and picks its user folder. FindInPrefix turns a drive letter into a root
 * under dosdevices/ (or drive_c), and FindBelow climbs leading ".." from a base; both then hand
 * the remaining names to Walk. Walk resolves one name at a time through FindEntry, so a failure
 * reports how far the path was found plus the rest as written.
 */
#include "resolving/wine_prefix.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/environment.h"
#include "platform/folders.h"
#include "resolving/case_folding.h"

namespace tesvarov::resolving {
namespace {

using platform::FailureKind;
using platform::PathKind;

// Only this many bytes of system.reg are read, and the #arch marker is searched for only within
// them; a marker lying further in is not seen, and the prefix stays 64-bit.
constexpr size_t kRegistryHeadBytes = 4096;

// A slash is added only when the folder is non-empty and does not already end in one: ("/p", "x")
// and ("/p/", "x") both give "/p/x", and ("", "x") gives "x".
std::string Joined(const std::string& folder, std::string_view name) {
  if (folder.empty() || folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// Splits on either separator and drops empty parts and "." but keeps "..", which the callers
// handle: "\a\.\b/" gives {"a", "b"}. The loop test allows at == size so that text after the last
// separator is still taken; the break on npos ends it.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at <= path.size()) {
    const size_t end = path.find_first_of("\\/", at);
    const std::string_view part =
        path.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return parts;
}

bool IsNotFound(const platform::Failure& failure) { return failure.kind == FailureKind::kNotFound; }

// The entry of `folder` named `name` without regard to case: the exact
// name first, then the first of the others in name order.
platform::Result<std::string, LookupFailure> FindEntry(platform::TextEncoding encoding,
                                                       const std::string& folder,
                                                       std::string_view name,
                                                       std::string_view rest) {
  // The exact spelling is tried first, so a name written in the right case needs no folder
  // listing.
  const std::string exact = Joined(folder, name);
  const platform::Result<PathKind> kind = platform::KindOfPath(encoding, exact);
  if (kind) return exact;
  const auto lookedAt = [&] { return rest.empty() ? exact : Joined(exact, rest); };
  // Any failure other than not-found is returned as it is, without listing the folder.
  if (!IsNotFound(kind.failure())) return LookupFailure{kind.failure(), lookedAt()};
  const platform::Result<platform::FolderListing> listing = platform::ReadFolder(encoding, folder);
  if (!listing) return LookupFailure{listing.failure(), lookedAt()};
  std::vector<std::string> matches;
  for (const platform::FolderEntry& entry : listing->entries) {
    if (SameNameWithoutCase(entry.name, name)) matches.push_back(entry.name);
  }
  // With no case-blind match, the failure reported is the original not-found from the exact
  // lookup.
  if (matches.empty()) return LookupFailure{kind.failure(), lookedAt()};
  // Sorting makes the choice stable when several spellings differ only in case: in byte order
  // "Foo" comes before "foo".
  std::sort(matches.begin(), matches.end());
  return Joined(folder, matches.front());
}

// `found` holds the host path of each name reached so far, starting with root. ".." pops one entry
// but never root, so "..\..\x" from root looks for x in root. An empty path returns root itself.
platform::Result<std::string, LookupFailure> Walk(platform::TextEncoding encoding,
                                                  const std::string& root,
                                                  std::string_view windowsPath) {
  const std::vector<std::string_view> parts = Components(windowsPath);
  std::vector<std::string> found{root};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == "..") {
      if (found.size() > 1) found.pop_back();
      continue;
    }
    // What is left after this name, for the place to name on failure.
    std::string rest;
    for (size_t k = i + 1; k < parts.size(); ++k) {
      rest += (rest.empty() ? "" : "/") + std::string(parts[k]);
    }
    // `rest` is used only to build lookedAt on failure; the lookup itself is done in found.back().
    platform::Result<std::string, LookupFailure> entry =
        FindEntry(encoding, found.back(), parts[i], rest);
    if (!entry) return entry.failure();
    found.push_back(std::move(*entry));
  }
  return found.back();
}

}  // namespace

// Starts from the folder holding the file, not from the file itself. For /h/.wine/drive_c/a.lnk it
// tests /h/.wine/drive_c/drive_c, then finds /h/.wine. A drive_c that is not a folder does not
// count.
std::optional<std::string> PrefixAbove(platform::TextEncoding encoding, const std::string& path) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  folder = folder.lexically_normal().parent_path();
  for (;;) {
    const platform::Result<PathKind> kind =
        platform::KindOfPath(encoding, (folder / "drive_c").string());
    if (kind && *kind == PathKind::kFolder) return folder.string();
    // At the filesystem root there is nothing left to climb, so the search ends there.
    if (!folder.has_relative_path()) return std::nullopt;
    folder = folder.parent_path();
  }
}

// Defaults are 64-bit and an empty user, so a missing or unreadable system.reg leaves the prefix
// 64-bit.
WinePrefix ReadWinePrefix(platform::Platform& system, platform::TextEncoding encoding,
                          const std::string& root) {
  WinePrefix prefix{root, {}};
  if (platform::Result<platform::FileHandle> registry =
          system.OpenForReading(Joined(root, "system.reg").c_str());
      registry) {
    std::string head(kRegistryHeadBytes, '\0');
    const platform::Result<size_t> read = (*registry)->ReadAt(
        0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(head.data()), head.size()));
    if (read) {
      head.resize(*read);
      prefix.environment.is64Bit = head.find("#arch=win32") == std::string::npos;
    }
  }
  const platform::Result<platform::FolderListing> users =
      platform::ReadFolder(encoding, Joined(root, "drive_c/users"));
  if (!users) return prefix;
  std::vector<std::string> names;
  for (const platform::FolderEntry& entry : users->entries) {
    // Only folders count, and Public is skipped whatever its case.
    if (entry.kind == PathKind::kFolder && !SameNameWithoutCase(entry.name, "Public")) {
      names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  // The host's USER must match a folder name exactly in case; otherwise the first name in sorted
  // order is used, and with no folders the user stays empty.
  const std::optional<std::string> user = platform::EnvironmentVariable("USER");
  const auto own = user ? std::find(names.begin(), names.end(), *user) : names.end();
  if (own != names.end()) {
    prefix.environment.user = *own;
  } else if (!names.empty()) {
    prefix.environment.user = names.front();
  }
  return prefix;
}

// The drive form needs a letter, a colon and a separator, so "C:foo" is not absolute. A single
// leading backslash counts as rooted, but "\\server" does not, and neither does a leading "/".
bool IsAbsoluteWindowsPath(std::string_view path) {
  if (path.starts_with("\\\\?\\")) path.remove_prefix(4);
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                     path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool rooted = !path.empty() && path[0] == '\\' && !path.starts_with("\\\\");
  return drive || rooted;
}

platform::Result<std::string, LookupFailure> FindInPrefix(platform::TextEncoding encoding,
                                                          const WinePrefix& prefix,
                                                          std::string_view windowsPath) {
  if (windowsPath.starts_with("\\\\?\\")) windowsPath.remove_prefix(4);
  char drive = 'c';
  // Without an "X:" (a rooted "\..." path) the drive stays c. The letter is lowercased, so "D:\a"
  // looks in dosdevices/d:.
  if (windowsPath.size() >= 2 && windowsPath[1] == ':') {
    drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    windowsPath.remove_prefix(2);
  }
  std::string root = Joined(prefix.root, std::string("dosdevices/") + drive + ":");
  const platform::Result<PathKind> kind = platform::KindOfPath(encoding, root);
  if (!kind || *kind != PathKind::kFolder) {
    // A prefix without dosdevices/ (not started yet) still has its C:.
    if (drive != 'c') {
      // An entry that exists but is not a folder is reported as kNotAFolder; otherwise the
      // lookup's own failure is reported, with the dosdevices path as the place looked at.
      return LookupFailure{kind ? platform::FailureOf(FailureKind::kNotAFolder) : kind.failure(),
                           root};
    }
    root = Joined(prefix.root, "drive_c");
  }
  return Walk(encoding, root, windowsPath);
}

platform::Result<std::string, LookupFailure> FindBelow(platform::TextEncoding encoding,
                                                       const std::string& base,
                                                       std::string_view relativePath,
                                                       const std::string& floor) {
  // Leading ".." go up from the base, as far as the floor.
  std::filesystem::path start = std::filesystem::path(base).lexically_normal();
  // The floor and base are compared only after normalising both, so that spellings such as "a/./b"
  // match.
  const std::filesystem::path bottom = std::filesystem::path(floor).lexically_normal();
  std::vector<std::string_view> parts = Components(relativePath);
  size_t up = 0;
  while (up < parts.size() && parts[up] == "..") {
    const std::string here = start.lexically_normal().string();
    // The two strings may differ only by a trailing slash, so the check accepts both forms. An
    // empty floor means no limit short of the filesystem root.
    if (!floor.empty() && (here == bottom.string() || here + "/" == bottom.string())) break;
    if (!start.has_relative_path()) break;
    // A path that ends in a slash has an empty filename, and parent_path only drops that slash:
    // "/p/drive_c/" becomes "/p/drive_c" and then "/p".
    start = start.has_filename() ? start.parent_path() : start.parent_path().parent_path();
    ++up;
  }
  while (up < parts.size() && parts[up] == "..") ++up;
  std::string rest;
  for (size_t i = up; i < parts.size(); ++i)
    rest += (rest.empty() ? "" : "/") + std::string(parts[i]);
  return Walk(encoding, start.string(), rest);
}

}  // namespace tesvarov::resolving
