// tesvarov-thumbnailer -s SIZE INPUT OUTPUT: the freedesktop thumbnailer for
// Windows programs, libraries and icon files.
//
// The parent opens the input and the output, then a worker process does
// everything that touches the input's bytes under resource limits and a
// seccomp filter. The parent only waits: when the worker fails or is ended
// by its confinement, the parent removes the output, so a caller finds a
// thumbnail exactly when the exit status is 0.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/rgba_image.h"
#include "platform/failure_text.h"
#include "platform/posix/errno_failure.h"
#include "platform/posix/unique_fd.h"
#include "platform/result.h"
#include "platform/source.h"
#include "resolving/resolution.h"
#include "thumbnailer/confinement.h"
#include "thumbnailer/thumbnail.h"

namespace {

namespace platform = tesvarov::platform;
using tesvarov::platform::posix::UniqueFd;

constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

struct Request {
  uint32_t size = 0;
  std::string input;
  std::string output;
};

// Messages go straight to stderr: the worker may not do more than write.
void Say(const std::string& text) {
  const std::string line = "tesvarov-thumbnailer: " + text + "\n";
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t done = write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (done <= 0 && errno != EINTR) return;
    if (done > 0) written += static_cast<size_t>(done);
  }
}

void SayFailure(const std::string& subject, const platform::Failure& failure) {
  Say(platform::FailureMessage(subject, failure));
}

platform::Status WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      return platform::FailureOf(platform::FailureKind::kWriteFailed, static_cast<uint32_t>(errno));
    }
    // Nothing taken and no error: the disk has no room for more.
    if (done == 0) return platform::FailureOf(platform::FailureKind::kWriteFailed);
    written += static_cast<size_t>(done);
  }
  return platform::Status::Ok();
}

#ifdef TESVAROV_THUMBNAILER_FORBIDDEN_CALLS
// In the test build alone (tests/thumbnailer/), never in the shipped
// command: names one call the confinement forbids (open, exec or socket),
// which the worker then makes right after confining itself, so a test can
// watch the filter end it.
constexpr const char* kForbiddenCallVariable = "TESVAROV_THUMBNAILER_FORBIDDEN_CALL";

void MakeForbiddenCall(std::string_view call) {
  if (call == "open") {
    UniqueFd other(open("/etc/hostname", O_RDONLY | O_CLOEXEC));
  } else if (call == "exec") {
    char program[] = "/bin/true";
    char* const arguments[] = {program, nullptr};
    execv(program, arguments);
  } else if (call == "socket") {
    UniqueFd socketFd(socket(AF_INET, SOCK_STREAM, 0));
  }
}
#endif

// `read` is a source whose bytes were read before the worker began (an
// installer's Icon table), or none for the input's descriptor.
int RunWorker(const Request& request, int inputFd, int outputFd, int32_t index,
              const platform::Source* read) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (const platform::Status limited = tesvarov::thumbnailer::LimitResources(); !limited) {
    SayFailure("limiting the worker's resources", limited.failure());
    return kFailed;
  }
  // The input's length is taken now, while the worker may still ask for
  // it; confined, it reads the descriptor with positioned reads alone.
  const platform::Result<platform::DescriptorSource> input =
      platform::DescriptorSource::Make(inputFd, request.input);
  if (!input) {
    SayFailure(request.input, input.failure());
    return kFailed;
  }
  if (const platform::Status confined = tesvarov::thumbnailer::Confine(inputFd, outputFd);
      !confined) {
    SayFailure("confining the worker (seccomp)", confined.failure());
    return kFailed;
  }
#ifdef TESVAROV_THUMBNAILER_FORBIDDEN_CALLS
  // getenv reads the process's memory alone, which the filter allows.
  if (const char* call = std::getenv(kForbiddenCallVariable)) MakeForbiddenCall(call);
#endif
  const platform::Result<std::vector<uint8_t>> thumbnail =
      tesvarov::thumbnailer::MakeThumbnail(read != nullptr ? *read : *input, request.size, index);
  if (!thumbnail) {
    SayFailure(request.input, thumbnail.failure());
    return kFailed;
  }
  if (const platform::Status written = WriteAll(outputFd, *thumbnail); !written) {
    SayFailure(request.output, written.failure());
    return kFailed;
  }
  return 0;
}

std::string HowItEnded(int status) {
  if (!WIFSIGNALED(status)) return "";
  switch (WTERMSIG(status)) {
    case SIGSYS:
      return "stopped: it made a system call its confinement forbids";
    case SIGXCPU:
      return "stopped: it used up its CPU time";
    case SIGKILL:
      return "stopped: killed";
    default:
      return "stopped by signal " + std::to_string(WTERMSIG(status));
  }
}

// The input, open, when it is a regular file: no device, pipe or socket is
// read, nor waited for.
platform::Result<UniqueFd> OpenInput(const std::string& path) {
  UniqueFd input(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!input) return platform::posix::ErrnoFailure(errno, platform::FailureKind::kCannotOpen);
  struct stat status {};
  if (fstat(input.get(), &status) != 0) {
    return platform::posix::ErrnoFailure(errno, platform::FailureKind::kReadFailed);
  }
  if (S_ISDIR(status.st_mode)) return platform::FailureOf(platform::FailureKind::kIsFolder);
  if (!S_ISREG(status.st_mode)) return platform::FailureOf(platform::FailureKind::kNotARegularFile);
  return input;
}

int MakeThumbnailFile(const Request& request) {
  // A shortcut (.lnk, .url) is read here, before the worker is confined, and
  // the file it names is opened in its place: the confined worker opens
  // nothing. Its Windows paths are looked up in the prefix that holds it or
  // WINEPREFIX's. An installer's Icon table is read here too.
  const tesvarov::resolving::ResolveOptions options{&platform::Utf8SystemPlatform(),
                                                    platform::TextEncoding::kUtf8, ""};
  const platform::Result<tesvarov::resolving::ResolvedSource, tesvarov::resolving::ResolveFailure>
      resolved = tesvarov::resolving::Resolve(request.input, options);
  if (!resolved) {
    const tesvarov::resolving::ResolveFailure& failure = resolved.failure();
    Say(platform::FailureMessage(failure.subject, failure.failure) +
        (failure.note.empty() ? "" : " (" + failure.note + ")"));
    return kFailed;
  }
  const std::string& file = resolved->resolution.file;
  const int32_t index = resolved->resolution.index ? resolved->resolution.index->value : 0;
  const platform::Result<UniqueFd> input = OpenInput(file);
  if (!input) {
    SayFailure(file, input.failure());
    return kFailed;
  }
  const UniqueFd output(
      open(request.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644));
  if (!output) {
    SayFailure(request.output, platform::posix::CreationFailure(errno));
    return kFailed;
  }
  const pid_t worker = fork();
  if (worker < 0) {
    SayFailure("starting the worker", platform::FailureOf(platform::FailureKind::kUnsupported,
                                                          static_cast<uint32_t>(errno)));
    return kFailed;
  }
  // An installer is read by libmsi, which the confinement does not let run
  // (it starts a process of its own): its rows are read now, in the
  // resolution, and the worker draws from them.
  const tesvarov::resolving::Resolution& resolution = resolved->resolution;
  const bool installer = resolution.targetKind == tesvarov::resolving::ResolvedKind::kInstaller;
  if (worker == 0) {
    _exit(RunWorker(request, input->get(), output.get(), index,
                    installer ? resolved->source.get() : nullptr));
  }
  int status = 0;
  while (waitpid(worker, &status, 0) < 0) {
    if (errno != EINTR) {
      status = -1;
      break;
    }
  }
  if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  const std::string ending = HowItEnded(status);
  if (!ending.empty()) Say(request.input + ": " + ending);
  return kFailed;
}

// Whatever went wrong, the caller finds no file at OUTPUT: not a part
// written before the worker failed, nor one that was there before.
int Run(const Request& request) {
  const int status = MakeThumbnailFile(request);
  if (status != 0) unlink(request.output.c_str());
  return status;
}

// For when even a message cannot be allocated.
void SayWithoutMemory() {
  static constexpr char kMessage[] = "tesvarov-thumbnailer: out of memory\n";
  static_cast<void>(write(STDERR_FILENO, kMessage, sizeof kMessage - 1));
}

int RunCommandLine(int argc, char** argv) {
  CLI::App app{
      "Writes the icon of a Windows program, library or icon file as a PNG thumbnail of at most "
      "SIZE x SIZE pixels. Exit status 0 when OUTPUT was written, 1 when the file has no "
      "icon or cannot be read (OUTPUT is then not there), 2 for wrong usage.",
      "tesvarov-thumbnailer"};
  Request request;
  app.add_option("-s,--size", request.size, "Largest width and height in pixels")
      ->required()
      ->check(CLI::Range(1U, tesvarov::imaging::kMaxImageSide));
  app.add_option("INPUT", request.input, "An .exe, .dll, .ico or any other Windows module")
      ->required();
  app.add_option("OUTPUT", request.output, "The PNG file to write")->required();
  app.set_version_flag("--version", TESVAROV_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kWrongUsage;
  }
  try {
    return Run(request);
  } catch (const std::bad_alloc&) {
    SayWithoutMemory();
    unlink(request.output.c_str());
    return kFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunCommandLine(argc, argv);
  } catch (...) {
    SayWithoutMemory();
    return kFailed;
  }
}
