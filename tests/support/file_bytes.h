// Whole files as bytes, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tesvarov::testing {

using Bytes = std::vector<uint8_t>;

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace tesvarov::testing
