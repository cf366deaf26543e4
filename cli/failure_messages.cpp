/*
 * Words command failures. Counted and GroupSubject build the phrases that go into subjects and
 * notes, and MessageOf joins the platform's message with a note in parentheses when there is one.
 */
#include "cli/failure_messages.h"

#include "platform/failure_text.h"

namespace tesvarov::cli {

std::string Counted(int64_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string GroupSubject(const std::string& group, const std::string& source) {
  return group + " of " + source;
}

std::string MessageOf(const CommandFailure& failure) {
  std::string message = platform::FailureMessage(failure.subject, failure.failure);
  if (!failure.note.empty()) message += " (" + failure.note + ")";
  return message;
}

}  // namespace tesvarov::cli
