// tesvarov-extract --all: every icon group of every source into a folder,
// read in parallel over the machine's cores.
#pragma once

#include "cli/command_line.h"

namespace tesvarov::cli {

// Writes the groups as the plan (batch_plan.h) names them, goes on past
// files that fail, shows progress on a terminal and ends with a summary on
// stderr. 0 when every source was read and every write succeeded, else 1.
int RunBatch(const CommandLine& command);

}  // namespace tesvarov::cli
