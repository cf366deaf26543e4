// How a fuzz target reports a finding: the check's words, then an abort
// that libFuzzer records as a crash together with the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tesvarov::fuzz {

inline void ReportIfFinding(const std::string& problem) {
  if (problem.empty()) return;
  std::fprintf(stderr, "finding: %s\n", problem.c_str());
  std::abort();
}

}  // namespace tesvarov::fuzz
