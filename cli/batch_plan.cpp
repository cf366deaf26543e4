#include "cli/batch_plan.h"

#include <algorithm>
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

void WalkFolder(const fs::path& folder, const std::string& shown, const fs::path& outputRoot,
                NameClaims& claims, BatchPlan* plan) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::recursive_directory_iterator walker(folder, fs::directory_options::none, error);
  if (error) {
    plan->walkProblems.push_back("cannot read the folder " + shown + ": " + error.message());
    return;
  }
  for (const fs::recursive_directory_iterator end; walker != end; walker.increment(error)) {
    if (error) {
      plan->walkProblems.push_back("cannot read the folder " + shown + ": " + error.message());
      break;
    }
    const fs::directory_entry& entry = *walker;
    std::error_code statusError;
    if (entry.is_symlink(statusError)) {
      ++plan->linksSkipped;
      continue;
    }
    if (entry.is_regular_file(statusError)) files.push_back(entry.path());
  }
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
