// What a batch (--all) reads and where each source's groups go.
//
// A SOURCE that is a file writes DIR/<stem>-<G>.<ext>. A SOURCE that is a
// folder is walked recursively, never through a symbolic link (so never out
// of it), and its files go under DIR/<folder name>/<relative path>/. Every
// output name of one run is its own: when a stem is taken already, the whole
// file name is used, then that name with ~2, ~3... added; folders with the
// same name get ~2, ~3... the same way. A SOURCE that is a Wine prefix (a
// folder holding drive_c) stands for its Start Menu folders, whose
// shortcuts go under DIR/<prefix name>/<path below drive_c>/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tesvarov::cli {

// Paths in UTF-8, the command's text, and back; on Linux the bytes as they are.
std::filesystem::path PathOfText(const std::string& text);
std::string TextOfPath(const std::filesystem::path& path);

struct BatchItem {
  std::string source;
  std::string shownName;             // the source as named on the command line, or below its folder
  std::filesystem::path outputBase;  // "<base>-<G>.ico" names group G's file
  bool namedDirectly = false;        // named on the command line, not found in a folder
};

struct BatchPlan {
  std::vector<BatchItem> items;
  // One line for each folder entry that could not be walked.
  std::vector<std::string> walkProblems;
  int64_t linksSkipped = 0;
};

// Items in the order given, each folder's files in name order.
BatchPlan PlanBatch(const std::vector<std::string>& sources,
                    const std::filesystem::path& outputDir);

}  // namespace tesvarov::cli
