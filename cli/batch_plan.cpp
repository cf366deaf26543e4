#include "cli/batch_plan.h"

#include <algorithm>
#include <exception>
#include <set>
#include <system_error>

namespace tesvarov::cli {
namespace fs = std::filesystem;
namespace {

// Claimed output names, compared without case, so that a run never writes
// one file over another on a case-insensitive file system either.
class NameClaims {
 public:
  // The first of the candidates, then the last one with ~2, ~3... added,
  // that no earlier call gave out in the same folder.
  fs::path Claim(const fs::path& folder, const std::vector<std::string>& candidates) {
    for (const std::string& name : candidates) {
      if (TryClaim(folder, name)) return folder / name;
    }
    for (int suffix = 2;; ++suffix) {
      const std::string name = candidates.back() + "~" + std::to_string(suffix);
      if (TryClaim(folder, name)) return folder / name;
    }
  }

 private:
  bool TryClaim(const fs::path& folder, const std::string& name) {
    std::string key = (folder / name).generic_string();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return claimed_.insert(std::move(key)).second;
  }

  std::set<std::string> claimed_;
};

// On Windows a name found in a folder may hold characters that the ANSI
// code page, in which the engine opens files, cannot spell; converting it
// throws. Such a file could not be opened anyway. On Linux names are bytes.
bool SpelledInNarrowText(const fs::path& path) {
  try {
    (void)path.string();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<std::string> FileCandidates(const fs::path& file) {
  std::vector<std::string> candidates;
  const std::string stem = file.stem().string();
  const std::string name = file.filename().string();
  if (!stem.empty() && stem != name) candidates.push_back(stem);
  candidates.push_back(name);
  return candidates;
}

// The name a folder's output goes under: its own name, also when it was
// given as "." or with a trailing separator.
std::string FolderName(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::weakly_canonical(fs::absolute(folder, error), error);
  if (error) absolute = folder.lexically_normal();
  std::string name = absolute.filename().string();
  if (name.empty()) name = absolute.parent_path().filename().string();
  return name.empty() ? "root" : name;
}

// The regular files below `folder`, each subfolder read on its own so that
// one that cannot be read is reported and the others still are.
void CollectFiles(const fs::path& folder, const std::string& shown, BatchPlan* plan,
                  std::vector<fs::path>* files) {
  std::vector<fs::path> pending{folder};
  while (!pending.empty()) {
    const fs::path current = std::move(pending.back());
    pending.pop_back();
    std::error_code error;
    fs::directory_iterator entries(current, error);
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
      const fs::directory_entry& entry = *entries;
      std::error_code statusError;
      if (entry.is_symlink(statusError)) {
        ++plan->linksSkipped;
      } else if (entry.is_directory(statusError)) {
        pending.push_back(entry.path());
      } else if (!entry.is_regular_file(statusError)) {
        continue;
      } else if (!SpelledInNarrowText(entry.path())) {
        plan->walkProblems.push_back("a file in " + shown +
                                     " has a name the system's code page cannot spell: skipped");
      } else {
        files->push_back(entry.path());
      }
    }
    if (error) {
      const std::string where = (fs::path(shown) / current.lexically_relative(folder))
                                    .lexically_normal()
                                    .generic_string();
      plan->walkProblems.push_back("cannot read the folder " + where + ": " + error.message());
    }
  }
}

void WalkFolder(const fs::path& folder, const std::string& shown, const fs::path& outputRoot,
                NameClaims& claims, BatchPlan* plan) {
  std::vector<fs::path> files;
  CollectFiles(folder, shown, plan, &files);
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const fs::path relative = file.lexically_relative(folder);
    BatchItem item;
    item.source = file;
    item.shownName = (fs::path(shown) / relative).generic_string();
    item.outputBase = claims.Claim(outputRoot / relative.parent_path(), FileCandidates(file));
    plan->items.push_back(std::move(item));
  }
}

}  // namespace

BatchPlan PlanBatch(const std::vector<std::string>& sources, const fs::path& outputDir) {
  BatchPlan plan;
  NameClaims claims;
  for (const std::string& source : sources) {
    std::error_code error;
    const fs::file_status status = fs::status(source, error);
    if (fs::is_directory(status)) {
      const fs::path root = claims.Claim(outputDir, {FolderName(source)});
      WalkFolder(source, source, root, claims, &plan);
      continue;
    }
    // Anything else, also a file that does not exist, is read as a source
    // and says itself what is wrong with it.
    BatchItem item;
    item.source = source;
    item.shownName = source;
    item.outputBase = claims.Claim(outputDir, FileCandidates(fs::path(source).filename()));
    item.namedDirectly = true;
    plan.items.push_back(std::move(item));
  }
  return plan;
}

}  // namespace tesvarov::cli
