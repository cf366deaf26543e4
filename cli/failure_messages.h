// What tesvarov-extract tells its user when something fails: the engine's
// failure worded about what it concerns, and what more the command knows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/failure.h"

namespace tesvarov::cli {

struct CommandFailure {
  std::string subject;  // "app.exe", "group 2 of app.exe", "out.ico", "the clipboard"
  platform::Failure failure;
  std::string note;  // what the command adds: "asked for group 5, it has 3 icon groups"
};

// One line, without its end: "app.exe has no icon group of that number or
// name (asked for group 5, it has 3 icon groups)".
std::string MessageOf(const CommandFailure& failure);

// "group 2 of app.exe".
std::string GroupSubject(const std::string& group, const std::string& source);

// "1 icon group", "3 images".
std::string Counted(int64_t count, const char* singular, const char* plural);

}  // namespace tesvarov::cli
