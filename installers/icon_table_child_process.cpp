// The Icon table read by libmsi in a child process: a database that stops
// libmsi (a crash, a loop) stops the child alone, and its reader is told
// that the database cannot be read. The child sends the table back through
// a pipe, in the order of its fields:
//   u32 0, then u32 length and bytes of ARPPRODUCTICON's value, u32 rows,
//       and for each row u32 length and bytes of its name, of its stream;
//   or u32 1, u32 the failure's kind, u32 its code.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "installers/icon_table.h"
#include "installers/libmsi_reader.h"
#if defined(__SANITIZE_ADDRESS__)
#define TESVAROV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESVAROV_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef TESVAROV_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif
#include "platform/posix/errno_failure.h"
#include "platform/posix/unique_fd.h"

namespace tesvarov::installers {
namespace {

using platform::FailureKind;
using platform::FailureOf;
using platform::Result;
using platform::Status;
using platform::posix::ErrnoFailure;
using platform::posix::UniqueFd;

// How long the child may take before it is taken to be stuck.
constexpr int kChildTimeLimitMs = 30000;
// A row's name is an identifier of up to 72 characters; this is generous.
constexpr uint32_t kLongestName = 4096;

// A child process, killed and waited for if its owner goes before it ended.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    static_cast<void>(Wait());
  }

  // The child's wait status once it has ended.
  int Wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// --- The child's side.

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* at = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t put = write(fd, at, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

bool WriteWord(int fd, uint32_t word) { return WriteAll(fd, &word, sizeof word); }

bool WriteField(int fd, const void* data, size_t size) {
  return WriteWord(fd, static_cast<uint32_t>(size)) && WriteAll(fd, data, size);
}

// A fault in libmsi ends the child at once, as the system ends a process:
// the handlers the parent installed (a crash reporter, a sanitizer's report)
// are the parent's, not for a child that is expected to fail.
void DefaultFaultHandling() {
#ifdef TESVAROV_ADDRESS_SANITIZER
  // The sanitizer's report of a fault in libmsi (which is not instrumented,
  // but whose string calls are) ends the child, not the parent's handlers:
  // a fuzzer's would record libmsi's fault as one of ours.
  __sanitizer_set_death_callback([] { _exit(1); });
#endif
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) {
    sigaction(signal, &byDefault, nullptr);
  }
}

[[noreturn]] void ReadInChild(const StagedDatabase& staged, int fd) {
  DefaultFaultHandling();
  DropLibmsiMessages();
  const Result<IconTable> table = ReadIconTableWithLibmsi(staged);
  bool sent = false;
  if (!table) {
    sent = WriteWord(fd, 1) && WriteWord(fd, static_cast<uint32_t>(table.failure().kind)) &&
           WriteWord(fd, table.failure().systemCode);
  } else {
    sent = WriteWord(fd, 0) &&
           WriteField(fd, table->productIcon.data(), table->productIcon.size()) &&
           WriteWord(fd, static_cast<uint32_t>(table->rows.size()));
    for (const InstallerIcon& row : table->rows) {
      sent = sent && WriteField(fd, row.rowName.data(), row.rowName.size()) &&
             WriteField(fd, row.bytes.data(), row.bytes.size());
    }
  }
  // Nothing of the parent's (its exit handlers, its buffers) runs here.
  _exit(sent ? 0 : 1);
}

// --- The parent's side.

// Reads from the child's pipe within the time the child has.
class ChildOutput {
 public:
  explicit ChildOutput(int fd)
      : fd_(fd),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildTimeLimitMs)) {
  }

  // Exactly bytes.size() bytes; kBrokenInstaller when the child ends
  // sooner or takes too long.
  Status Read(std::span<uint8_t> bytes) {
    while (!bytes.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) return FailureOf(FailureKind::kBrokenInstaller);
      pollfd ready{fd_, POLLIN, 0};
      const int polled = poll(&ready, 1, static_cast<int>(left.count()));
      if (polled < 0 && errno == EINTR) continue;
      if (polled < 0) return ErrnoFailure(errno, FailureKind::kReadFailed);
      if (polled == 0) return FailureOf(FailureKind::kBrokenInstaller);
      const ssize_t got = read(fd_, bytes.data(), bytes.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return ErrnoFailure(errno, FailureKind::kReadFailed);
      if (got == 0) return FailureOf(FailureKind::kBrokenInstaller);
      bytes = bytes.subspan(static_cast<size_t>(got));
    }
    return Status::Ok();
  }

  Result<uint32_t> Word() {
    uint8_t bytes[4];
    const Status read = Read(bytes);
    if (!read) return read.failure();
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  // A field of at most `longest` bytes.
  Result<formats::ByteBlock> Field(uint64_t longest) {
    const Result<uint32_t> length = Word();
    if (!length) return length.failure();
    if (*length > longest) return FailureOf(FailureKind::kBrokenInstaller);
    formats::ByteBlock bytes;
    if (!bytes.Allocate(*length)) return FailureOf(FailureKind::kOutOfMemory);
    const Status read = Read(bytes.bytes());
    if (!read) return read.failure();
    return bytes;
  }

 private:
  int fd_;
  std::chrono::steady_clock::time_point deadline_;
};

Result<std::string> TextField(ChildOutput& output) {
  const Result<formats::ByteBlock> bytes = output.Field(kLongestName);
  if (!bytes) return bytes.failure();
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// The kinds libmsi's reader fails with; any other word is not the child's.
FailureKind KindFromChild(uint32_t word) {
  for (FailureKind kind :
       {FailureKind::kNoIconTable, FailureKind::kBrokenInstaller, FailureKind::kTruncated,
        FailureKind::kTooLarge, FailureKind::kOutOfMemory}) {
    if (word == static_cast<uint32_t>(kind)) return kind;
  }
  return FailureKind::kBrokenInstaller;
}

Result<IconTable> ReceiveTable(ChildOutput& output, uint64_t databaseSize) {
  const Result<uint32_t> outcome = output.Word();
  if (!outcome) return outcome.failure();
  if (*outcome != 0) {
    const Result<uint32_t> kind = output.Word();
    if (!kind) return kind.failure();
    const Result<uint32_t> code = output.Word();
    if (!code) return code.failure();
    return FailureOf(KindFromChild(*kind), *code);
  }
  IconTable table;
  Result<std::string> productIcon = TextField(output);
  if (!productIcon) return productIcon.failure();
  table.productIcon = std::move(*productIcon);
  const Result<uint32_t> rows = output.Word();
  if (!rows) return rows.failure();
  for (uint32_t i = 0; i < *rows; ++i) {
    Result<std::string> name = TextField(output);
    if (!name) return name.failure();
    Result<formats::ByteBlock> bytes = output.Field(databaseSize);
    if (!bytes) return bytes.failure();
    table.rows.push_back(InstallerIcon{std::move(*name), std::move(*bytes)});
  }
  return table;
}

}  // namespace

Result<IconTable> ReadIconTable(const StagedDatabase& staged) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return ErrnoFailure(errno, FailureKind::kCannotOpen);
  UniqueFd fromChild(ends[0]);
  UniqueFd toParent(ends[1]);
  const pid_t pid = fork();
  if (pid < 0) return ErrnoFailure(errno, FailureKind::kCannotOpen);
  if (pid == 0) {
    fromChild.Reset();
    ReadInChild(staged, toParent.get());
  }
  ChildProcess child(pid);
  toParent.Reset();
  ChildOutput output(fromChild.get());
  Result<IconTable> table = ReceiveTable(output, staged.size());
  if (!table) return table.failure();
  const int status = child.Wait();
  // A table is only as good as a child that ended of its own accord.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return FailureOf(FailureKind::kBrokenInstaller);
  }
  return table;
}

}  // namespace tesvarov::installers
