#include "platform/folders.h"

#include "platform/os_calls.h"

namespace tesvarov::platform {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// The path without its last name: empty when there is none above it.
std::string ParentOf(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  // Without the separators behind it: "a/b/" names a folder only, so a
  // file "a/b" in the way would read as a missing folder, not as a file.
  while (end > 1 && IsSeparator(path[end - 1]) && path[end - 2] != ':') --end;
  return path.substr(0, end);
}

}  // namespace

std::string JoinedPath(const std::string& folder, const std::string& name) {
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  if (folder.empty() || IsSeparator(folder.back())) return folder + name;
  return folder + kSeparator + name;
}

Result<PathKind> KindOfPath(TextEncoding encoding, const std::string& path) {
  return os::KindOfPath(encoding, path.c_str());
}

Result<FolderListing> ReadFolder(TextEncoding encoding, const std::string& path) {
  return os::ReadFolder(encoding, path.c_str());
}

Status MakeFolders(TextEncoding encoding, const std::string& path) {
  Status made = os::MakeFolder(encoding, path.c_str());
  if (made) return made;
  const FailureKind why = made.failure().kind;
  if (why == FailureKind::kAlreadyExists) {
    const Result<PathKind> there = os::KindOfPath(encoding, path.c_str());
    if (!there) return there.failure();
    if (*there == PathKind::kFolder) return Status::Ok();
    return FailureOf(FailureKind::kNotAFolder);
  }
  const std::string parent = ParentOf(path);
  if (why != FailureKind::kNotFound || parent.empty() || parent == path) return made;
  const Status above = MakeFolders(encoding, parent);
  if (!above) return above;
  made = os::MakeFolder(encoding, path.c_str());
  if (!made && made.failure().kind == FailureKind::kAlreadyExists) return Status::Ok();
  return made;
}

Status TouchFolder(TextEncoding encoding, const std::string& path) {
  return os::TouchFolder(encoding, path.c_str());
}

}  // namespace tesvarov::platform
