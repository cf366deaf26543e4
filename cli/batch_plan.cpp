#include "cli/batch_plan.h"

#include <algorithm>
#include <set>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "platform/text/code_page_text.h"
#endif

#include "cli/command_platform.h"
#include "cli/failure_messages.h"
#include "platform/folders.h"

namespace tesvarov::cli {
namespace fs = std::filesystem;

fs::path PathOfText(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string TextOfPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

namespace {

// Claimed output names, compared without case, so that a run never writes
// one file over another on a case-insensitive file system either.
class NameClaims {
 public:
  // The first of the candidates, then the last one with ~2, ~3... added,
  // that no earlier call gave out in the same folder.
  fs::path Claim(const fs::path& folder, const std::vector<std::string>& candidates) {
    for (const std::string& name : candidates) {
      if (TryClaim(folder, name)) return folder / PathOfText(name);
    }
    for (int suffix = 2;; ++suffix) {
      const std::string name = candidates.back() + "~" + std::to_string(suffix);
      if (TryClaim(folder, name)) return folder / PathOfText(name);
    }
  }

 private:
  bool TryClaim(const fs::path& folder, const std::string& name) {
    const std::u8string generic = (folder / PathOfText(name)).generic_u8string();
    return claimed_.insert(FoldedName(std::string(generic.begin(), generic.end()))).second;
  }

  // The name as a file system that ignores case compares it: Windows' folds
  // every letter (Ébène is ébène); elsewhere ASCII letters alone are folded,
  // for the case-insensitive volumes Linux writes to as well.
  static std::string FoldedName(std::string name) {
#ifdef _WIN32
    std::wstring wide = platform::win32::WideFromCodePage(name, CP_UTF8);
    if (!wide.empty()) {
      CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
      return platform::win32::CodePageFromWide(wide, CP_UTF8, 0, nullptr);
    }
#endif
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return name;
  }

  std::set<std::string> claimed_;
};

std::vector<std::string> FileCandidates(const fs::path& file) {
  std::vector<std::string> candidates;
  const std::string stem = TextOfPath(file.stem());
  const std::string name = TextOfPath(file.filename());
  if (!stem.empty() && stem != name) candidates.push_back(stem);
  candidates.push_back(name);
  return candidates;
}

// The name a folder's output goes under: its own name, also when it was
// given as "." or with a trailing separator.
std::string FolderName(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error).lexically_normal();
  if (error) absolute = folder.lexically_normal();
  std::string name = TextOfPath(absolute.filename());
  if (name.empty()) name = TextOfPath(absolute.parent_path().filename());
  return name.empty() || name == "." || name == ".." ? "root" : name;
}

// The path as the user sees it: with Windows' own separators there.
std::string ShownPath(fs::path path) { return TextOfPath(path.make_preferred()); }

struct FoundFile {
  std::string path;
  fs::path relative;  // below the folder walked
};

// The regular files below `folder`, each subfolder read on its own so that
// one that cannot be read is reported and the others still are.
void CollectFiles(const std::string& folder, const std::string& shown, BatchPlan* plan,
                  std::vector<FoundFile>* files) {
  std::vector<fs::path> pending{fs::path()};
  while (!pending.empty()) {
    const fs::path relative = std::move(pending.back());
    pending.pop_back();
    const std::string current =
        relative.empty() ? folder : platform::JoinedPath(folder, ShownPath(relative));
    const std::string where =
        relative.empty() ? shown : platform::JoinedPath(shown, ShownPath(relative));
    const platform::Result<platform::FolderListing> listing =
        platform::ReadFolder(kCommandEncoding, current);
    if (!listing) {
      plan->walkProblems.push_back(MessageOf(CommandFailure{where, listing.failure(), ""}));
      continue;
    }
    for (const platform::FolderEntry& entry : listing->entries) {
      switch (entry.kind) {
        case platform::PathKind::kLink:
          ++plan->linksSkipped;
          break;
        case platform::PathKind::kFolder:
          pending.push_back(relative / PathOfText(entry.name));
          break;
        case platform::PathKind::kFile:
          files->push_back(
              {platform::JoinedPath(current, entry.name), relative / PathOfText(entry.name)});
          break;
        case platform::PathKind::kOther:
          break;
      }
    }
    if (listing->unspelled > 0) {
      plan->walkProblems.push_back(Counted(listing->unspelled, "entry", "entries") + " of " +
                                   where + " cannot be named in UTF-8: skipped");
    }
  }
}

void WalkFolder(const std::string& folder, const std::string& shown, const fs::path& outputRoot,
                NameClaims& claims, BatchPlan* plan) {
  std::vector<FoundFile> files;
  CollectFiles(folder, shown, plan, &files);
  std::sort(files.begin(), files.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.relative < b.relative; });
  for (const FoundFile& file : files) {
    BatchItem item;
    item.source = file.path;
    item.shownName = platform::JoinedPath(shown, ShownPath(file.relative));
    item.outputBase =
        claims.Claim(outputRoot / file.relative.parent_path(), FileCandidates(file.relative));
    plan->items.push_back(std::move(item));
  }
}

bool IsFolder(const std::string& path) {
  const platform::Result<platform::PathKind> kind = platform::KindOfPath(kCommandEncoding, path);
  return kind && *kind == platform::PathKind::kFolder;
}

// A Wine prefix's Start Menu folders, named from drive_c: the one for all
// users, then each user's.
std::vector<std::string> StartMenuFolders(const std::string& prefix) {
  static constexpr char kStartMenu[] = "Microsoft/Windows/Start Menu";
  const std::string driveC = platform::JoinedPath(prefix, "drive_c");
  std::vector<std::string> folders;
  const std::string common = std::string("ProgramData/") + kStartMenu;
  if (IsFolder(platform::JoinedPath(driveC, common))) folders.push_back(common);
  const platform::Result<platform::FolderListing> users =
      platform::ReadFolder(kCommandEncoding, platform::JoinedPath(driveC, "users"));
  if (!users) return folders;
  std::vector<std::string> names;
  for (const platform::FolderEntry& entry : users->entries) {
    if (entry.kind == platform::PathKind::kFolder) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& user : names) {
    const std::string own = "users/" + user + "/AppData/Roaming/" + kStartMenu;
    if (IsFolder(platform::JoinedPath(driveC, own))) folders.push_back(own);
  }
  return folders;
}

}  // namespace

BatchPlan PlanBatch(const std::vector<std::string>& sources, const fs::path& outputDir) {
  BatchPlan plan;
  NameClaims claims;
  for (const std::string& source : sources) {
    const platform::Result<platform::PathKind> kind =
        platform::KindOfPath(kCommandEncoding, source);
    if (kind && *kind == platform::PathKind::kFolder &&
        IsFolder(platform::JoinedPath(source, "drive_c"))) {
      // A prefix: the shortcuts of its Start Menu folders, not every module
      // of Windows itself.
      const fs::path root = claims.Claim(outputDir, {FolderName(PathOfText(source))});
      for (const std::string& folder : StartMenuFolders(source)) {
        const std::string path = platform::JoinedPath(platform::JoinedPath(source, "drive_c"),
                                                      ShownPath(PathOfText(folder)));
        WalkFolder(path, path, root / PathOfText(folder), claims, &plan);
      }
      continue;
    }
    if (kind && *kind == platform::PathKind::kFolder) {
      const fs::path root = claims.Claim(outputDir, {FolderName(PathOfText(source))});
      WalkFolder(source, source, root, claims, &plan);
      continue;
    }
    // Anything else, also a file that does not exist, is read as a source
    // and says itself what is wrong with it.
    BatchItem item;
    item.source = source;
    item.shownName = source;
    item.outputBase = claims.Claim(outputDir, FileCandidates(PathOfText(source).filename()));
    item.namedDirectly = true;
    plan.items.push_back(std::move(item));
  }
  return plan;
}

}  // namespace tesvarov::cli
