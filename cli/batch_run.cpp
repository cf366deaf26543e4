#include "cli/batch_run.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/batch_plan.h"
#include "cli/chosen_group.h"
#include "cli/command_platform.h"
#include "cli/console_text.h"
#include "cli/failure_messages.h"
#include "cli/interruption.h"
#include "cli/menu_output.h"
#include "cli/png_output.h"
#include "cli/progress_bar.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_listing.h"
#include "platform/folders.h"
#include "platform/source.h"
#include "themes/icon_name.h"

namespace tesvarov::cli {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// How often the main thread looks whether the workers are done: short, so
// that a run ends as soon as they are.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// In a theme batch, a folder's files are programs when named .exe, or
// shortcuts (.lnk, .url) that start one; a file named directly is taken
// whatever its name.
bool IsProgram(const BatchItem& item) {
  const std::string kind = CommandPlatform().LowerCaseKind(item.source.c_str());
  return item.namedDirectly || kind == "exe" || kind == "lnk" || kind == "url";
}

struct Tally {
  int64_t filesRead = 0;  // opened as an icon file or a module with icon groups
  int64_t groupsWritten = 0;
  int64_t notIconSources = 0;  // in folders: neither an icon file nor a module
  int64_t withoutGroups = 0;   // in folders: modules without icon groups
  int64_t notPrograms = 0;     // in folders, for a theme: files not named .exe
  int64_t failures = 0;
};

// What one file gave, put out in one piece so that its lines stay together.
struct ItemResult {
  std::string written;   // stdout lines
  std::string problems;  // stderr lines
  Tally tally;
};

class Batch {
 public:
  Batch(const BatchPlan& plan, std::optional<int32_t> pngSize, std::string prefix)
      : plan_(plan),
        pngSize_(pngSize),
        prefix_(std::move(prefix)),
        progress_(static_cast<int64_t>(plan.items.size())) {}

  // Each source's first group into a theme instead, under `iconNames`
  // (one for each item of the plan).
  void WriteMenus(MenuJob job, std::vector<std::string> iconNames) {
    menu_ = std::move(job);
    iconNames_ = std::move(iconNames);
  }

  void Work() {
    for (;;) {
      if (stop_) return;
      const size_t index = next_++;
      if (index >= plan_.items.size()) return;
      current_ = index;
      ItemResult result =
          menu_ ? ProcessMenu(plan_.items[index], iconNames_[index]) : Process(plan_.items[index]);
      Report(result);
      ++done_;
    }
  }

  void Stop() { stop_ = true; }
  bool stopped() const { return stop_; }
  bool Finished() const { return done_ >= plan_.items.size() || (stop_ && Idle()); }

  void DrawProgress() {
    const std::lock_guard<std::mutex> lock(outputLock_);
    const size_t current = std::min(current_.load(), plan_.items.size() - 1);
    progress_.Draw(static_cast<int64_t>(done_), plan_.items[current].shownName);
  }

  void ClearProgress() {
    const std::lock_guard<std::mutex> lock(outputLock_);
    progress_.Clear();
  }

  void Problem(const std::string& line) {
    ItemResult result;
    result.problems = "tesvarov-extract: " + line + "\n";
    result.tally.failures = 1;
    Report(result);
  }

  const Tally& tally() const { return tally_; }
  void WorkerEnded() { --working_; }
  void WorkerStarted() { ++working_; }

 private:
  bool Idle() const { return working_ == 0; }

  // A shortcut gives the one icon it shows, to DIR/<its name>.ico.
  ItemResult ProcessShortcut(const BatchItem& item, resolving::ResolvedSource& resolved) {
    ItemResult result;
    const platform::Result<ChosenGroup, CommandFailure> chosen =
        ReadChosenGroupOf(resolved, item.shownName, GroupChoice{});
    if (!chosen) {
      Fail(chosen.failure(), &result);
      return result;
    }
    result.tally.filesRead = 1;
    const iconengine::IconImageSet& set = *chosen->set;
    const std::filesystem::path base = std::filesystem::path(item.outputBase).make_preferred();
    const std::string target = TextOfPath(base) + (pngSize_ ? ".png" : ".ico");
    const std::string group = GroupSubject(chosen->group, resolved.source->name());
    const Written written = WriteGroup(set, group, TextOfPath(base.parent_path()), target);
    if (written.failure) {
      if (!written.toldBefore) Fail(*written.failure, &result);
      return result;
    }
    ++result.tally.groupsWritten;
    result.written += "wrote " + target + ": " + chosen->label + " of " + resolved.source->name() +
                      ", named by " + item.shownName + ", " +
                      Counted(set.imageCount, "image", "images") + "\n";
    return result;
  }

  ItemResult ProcessMenu(const BatchItem& item, const std::string& iconName) {
    ItemResult result;
    if (!IsProgram(item)) {
      result.tally.notPrograms = 1;
      return result;
    }
    const platform::Result<MenuOutput, CommandFailure> written =
        WriteMenuIcon(*menu_, item.source, item.shownName, GroupChoice{}, iconName);
    if (!written) {
      const platform::FailureKind kind = written.failure().failure.kind;
      const bool aboutFile = written.failure().subject == item.shownName;
      if (!item.namedDirectly && aboutFile && kind == platform::FailureKind::kNotAnIconSource) {
        result.tally.notIconSources = 1;
      } else if (!item.namedDirectly && aboutFile &&
                 (kind == platform::FailureKind::kNoIconGroups ||
                  kind == platform::FailureKind::kNoResources)) {
        result.tally.withoutGroups = 1;
      } else {
        Fail(written.failure(), &result);
      }
      return result;
    }
    result.tally.filesRead = 1;
    result.tally.groupsWritten = 1;
    result.written = written->written;
    result.problems = written->problems;
    return result;
  }

  ItemResult Process(const BatchItem& item) {
    ItemResult result;
    platform::Result<resolving::ResolvedSource, CommandFailure> resolved =
        ResolveSource(item.source, prefix_);
    if (!resolved) {
      // An installer found in a folder without icons is counted as a module
      // without groups is.
      const platform::FailureKind kind = resolved.failure().failure.kind;
      if (!item.namedDirectly && (kind == platform::FailureKind::kNoIconTable ||
                                  kind == platform::FailureKind::kNoIconGroups)) {
        result.tally.withoutGroups = 1;
      } else {
        Fail(resolved.failure(), &result);
      }
      return result;
    }
    const resolving::ResolvedKind resolvedKind = resolved->resolution.kind;
    if (resolvedKind == resolving::ResolvedKind::kLink ||
        resolvedKind == resolving::ResolvedKind::kInternetShortcut ||
        resolvedKind == resolving::ResolvedKind::kLocation) {
      return ProcessShortcut(item, *resolved);
    }
    iconengine::ListingOptions options;
    options.kindRule = iconengine::KindRule::kByContent;
    const platform::Source& input = *resolved->source;
    const iconengine::IconGroupListing listing = iconengine::ListIconGroups(input, options);
    if (listing.failure) {
      const platform::FailureKind kind = listing.failure->kind;
      if (!item.namedDirectly && kind == platform::FailureKind::kNotAnIconSource) {
        result.tally.notIconSources = 1;
      } else if (!item.namedDirectly && kind == platform::FailureKind::kNoIconGroups) {
        result.tally.withoutGroups = 1;
      } else {
        Fail(CommandFailure{item.shownName, *listing.failure, ""}, &result);
      }
      return result;
    }
    result.tally.filesRead = 1;
    const auto count = static_cast<int32_t>(listing.groups.size());
    for (int32_t number = 1; number <= count && !stop_; ++number) {
      const iconengine::ListedGroup& listed = listing.groups[static_cast<size_t>(number - 1)];
      const iconengine::IconImageSet* set = listed.set.get();
      const std::string group = GroupSubject("group " + std::to_string(number), item.shownName);
      if (set == nullptr) {
        Fail(CommandFailure{group, *listed.failure, ""}, &result);
        continue;
      }
      const std::filesystem::path folder = std::filesystem::path(item.outputBase).make_preferred();
      const std::string target =
          TextOfPath(folder) + "-" + std::to_string(number) + (pngSize_ ? ".png" : ".ico");
      const Written written = WriteGroup(*set, group, TextOfPath(folder.parent_path()), target);
      if (written.failure) {
        // A folder that cannot be written is told once, by the first group
        // that met it.
        if (!written.toldBefore) Fail(*written.failure, &result);
        continue;
      }
      ++result.tally.groupsWritten;
      result.written += "wrote " + target + ": group " + std::to_string(number) + " of " +
                        std::to_string(count) + " from " + item.shownName + ", " +
                        Counted(set->imageCount, "image", "images") + "\n";
    }
    return result;
  }

  struct Written {
    std::optional<CommandFailure> failure;  // none when the group was written
    bool toldBefore = false;                // a folder's failure, told by an earlier group
  };

  Written WriteGroup(const iconengine::IconImageSet& set, const std::string& group,
                     const std::string& folder, const std::string& target) {
    if (const FolderState state = ReadyFolder(folder); state.failure) {
      return {CommandFailure{folder, *state.failure, ""}, state.toldBefore};
    }
    CommandFailure failed;
    if (pngSize_) {
      const platform::Result<std::string, CommandFailure> written =
          WriteGroupAsPng(set, pngSize_, group, target);
      if (written) return {};
      failed = written.failure();
    } else {
      const platform::Status saved =
          iconengine::WriteIcoFile(CommandPlatform(), set, target.c_str());
      if (saved) return {};
      failed = CommandFailure{target, saved.failure(), ""};
    }
    // No new file can be made in the folder: every other group bound there
    // would fail alike.
    if (failed.subject == target && failed.failure.kind == platform::FailureKind::kCannotCreate) {
      failed.note = "no file can be made in " + folder;
      return {failed, FolderFailed(folder)};
    }
    return {failed};
  }

  struct FolderState {
    std::optional<platform::Failure> failure;
    bool toldBefore = false;
  };

  // The folders below DIR are made as the first file goes into them; a
  // folder that cannot be made fails every group bound there.
  FolderState ReadyFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(folderLock_);
    const auto known = folders_.find(folder);
    if (known != folders_.end()) {
      if (!known->second) return {known->second.failure(), true};
      return {};
    }
    const platform::Status made = platform::MakeFolders(kCommandEncoding, folder);
    folders_.emplace(folder, made);
    if (!made) return {made.failure(), false};
    return {};
  }

  // Marks the folder as one where no file can be made; true when an earlier
  // group has told so already.
  bool FolderFailed(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(folderLock_);
    const auto known = folders_.find(folder);
    if (known == folders_.end() || !known->second) return known != folders_.end();
    known->second = platform::FailureOf(platform::FailureKind::kCannotCreate);
    return false;
  }

  static void Fail(const CommandFailure& failure, ItemResult* result) {
    result->problems += "tesvarov-extract: " + MessageOf(failure) + "\n";
    ++result->tally.failures;
  }

  static void Fail(const std::string& line, ItemResult* result) {
    result->problems += "tesvarov-extract: " + line + "\n";
    ++result->tally.failures;
  }

  void Report(const ItemResult& result) {
    const std::lock_guard<std::mutex> lock(outputLock_);
    if (!result.written.empty() || !result.problems.empty()) progress_.Clear();
    if (!result.written.empty()) WriteOut(result.written);
    if (!result.problems.empty()) WriteError(result.problems);
    tally_.filesRead += result.tally.filesRead;
    tally_.groupsWritten += result.tally.groupsWritten;
    tally_.notIconSources += result.tally.notIconSources;
    tally_.withoutGroups += result.tally.withoutGroups;
    tally_.notPrograms += result.tally.notPrograms;
    tally_.failures += result.tally.failures;
  }

  const BatchPlan& plan_;
  const std::optional<int32_t> pngSize_;
  const std::string prefix_;
  std::optional<MenuJob> menu_;
  std::vector<std::string> iconNames_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> done_{0};
  std::atomic<size_t> current_{0};
  std::atomic<int> working_{0};
  std::atomic<bool> stop_{false};
  std::mutex outputLock_;
  ProgressBar progress_;
  Tally tally_;
  std::mutex folderLock_;
  // Each folder made and writable, or why not.
  std::map<std::string, platform::Status> folders_;
};

std::string Summary(const Tally& tally, int64_t linksSkipped, bool interrupted) {
  std::string line = interrupted ? "interrupted: " : "";
  line += "read " + Counted(tally.filesRead, "file", "files") + ", wrote " +
          Counted(tally.groupsWritten, "icon group", "icon groups");
  const int64_t skipped =
      tally.notIconSources + tally.withoutGroups + tally.notPrograms + linksSkipped;
  if (skipped > 0) {
    std::string reasons;
    const auto add = [&reasons](int64_t count, const std::string& reason) {
      if (count == 0) return;
      reasons += (reasons.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
    };
    add(tally.notIconSources, "neither an icon file nor a module");
    add(tally.withoutGroups, "without icon groups");
    add(tally.notPrograms, "not named .exe");
    add(linksSkipped, "symbolic links, not followed");
    line += "; skipped " + Counted(skipped, "file", "files") + " (" + reasons + ")";
  }
  if (tally.failures > 0) line += "; " + Counted(tally.failures, "failure", "failures") + " above";
  return line;
}

// Each program's icon name from its file's name, made unique within the run
// with -2, -3... in the plan's order.
std::vector<std::string> UniqueIconNames(const BatchPlan& plan) {
  std::vector<std::string> names;
  std::map<std::string, int> taken;
  for (const BatchItem& item : plan.items) {
    if (!IsProgram(item)) {
      names.emplace_back();
      continue;
    }
    const std::string base = themes::IconNameOfPath(item.source);
    std::string name = base;
    for (int n = 2; taken.contains(name); ++n) name = base + "-" + std::to_string(n);
    taken.emplace(name, 1);
    names.push_back(name);
  }
  return names;
}

}  // namespace

int RunBatch(const CommandLine& command) {
  // The output folder and the folders above it are made when missing, as
  // unzip -d does.
  const std::string& output = command.themeFolder ? *command.themeFolder : command.target;
  if (const platform::Status made = platform::MakeFolders(kCommandEncoding, output); !made) {
    WriteError("tesvarov-extract: " + MessageOf(CommandFailure{output, made.failure(), ""}) + "\n");
    return 1;
  }
  if (command.pngSize || command.themeFolder) {
    if (const platform::Status codec = PngOutputAvailable(); !codec) {
      WriteError("tesvarov-extract: " +
                 MessageOf(CommandFailure{"PNG output", codec.failure(), ""}) + "\n");
      return 1;
    }
  }
  const BatchPlan plan = PlanBatch(command.sources, PathOfText(output));

  // Blocked before the workers start, so that they inherit it and only this
  // thread takes an interruption.
  InterruptionGuard interruptions;
  Batch batch(plan, command.pngSize, command.prefix);
  if (command.themeFolder) {
    batch.WriteMenus(MenuJob{*command.themeFolder, command.entryFolder, command.prefix},
                     UniqueIconNames(plan));
  }
  for (const std::string& problem : plan.walkProblems) batch.Problem(problem);
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  // The bar is there from the start, however soon the workers finish.
  if (!plan.items.empty()) batch.DrawProgress();
  auto drawn = std::chrono::steady_clock::now();
  const size_t workerCount = std::min<size_t>(cores, std::max<size_t>(plan.items.size(), 1));
  std::vector<std::thread> workers;
  workers.reserve(workerCount);
  for (size_t i = 0; i < workerCount; ++i) {
    batch.WorkerStarted();
    workers.emplace_back([&batch] {
      batch.Work();
      batch.WorkerEnded();
    });
  }
  while (!batch.Finished()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - drawn >= kProgressInterval && !plan.items.empty()) {
      batch.DrawProgress();
      drawn = now;
    }
    if (interruptions.Wait(kPollInterval)) batch.Stop();
  }
  for (std::thread& worker : workers) worker.join();
  batch.ClearProgress();

  const Tally& tally = batch.tally();
  WriteError("tesvarov-extract: " + Summary(tally, plan.linksSkipped, batch.stopped()) + "\n");
  return tally.failures == 0 && !batch.stopped() ? 0 : 1;
}

}  // namespace tesvarov::cli
