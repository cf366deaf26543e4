#include "platform/posix/posix_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "formats/byte_store.h"
#include "formats/dib_layout.h"
#include "platform/posix/errno_failure.h"
#include "platform/posix/shared_library.h"
#include "platform/posix/unique_fd.h"

// Xlib last: its macros (None, Bool, Status, True) would clash with names above.
// Only its declarations: the library itself is loaded when the clipboard is
// first used, so that a process that never uses it never loads libX11 and
// the libraries behind it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib's Status is an int; the name here is the platform's result.
#undef Status

namespace tesvarov::platform::posix {
namespace {

// The Xlib functions the clipboard calls, from libX11 loaded at run time:
// each as its name in libX11 and the member that holds it, listed once so
// that the table and its loading cannot disagree.
#define TESVAROV_XLIB_FUNCTIONS(X)                   \
  X(XOpenDisplay, OpenDisplay)                       \
  X(XCloseDisplay, CloseDisplay)                     \
  X(XSetErrorHandler, SetErrorHandler)               \
  X(XInternAtom, InternAtom)                         \
  X(XChangeProperty, ChangeProperty)                 \
  X(XWindowEvent, WindowEvent)                       \
  X(XCreateSimpleWindow, CreateSimpleWindow)         \
  X(XDefaultRootWindow, RootWindowOf)                \
  X(XSelectInput, SelectInput)                       \
  X(XExtendedMaxRequestSize, ExtendedMaxRequestSize) \
  X(XMaxRequestSize, MaxRequestSize)                 \
  X(XSetSelectionOwner, SetSelectionOwner)           \
  X(XGetSelectionOwner, GetSelectionOwner)           \
  X(XNextEvent, NextEvent)                           \
  X(XSendEvent, SendEvent)                           \
  X(XFlush, Flush)                                   \
  X(XDestroyWindow, DestroyWindow)

struct Xlib {
  SharedLibrary library{"libX11.so.6"};
// NOLINTNEXTLINE(bugprone-macro-parentheses): the arguments are names
#define TESVAROV_XLIB_MEMBER(function, member) decltype(&::function) member = nullptr;
  TESVAROV_XLIB_FUNCTIONS(TESVAROV_XLIB_MEMBER)
#undef TESVAROV_XLIB_MEMBER
};

// Loaded at the first call and kept for the process; null when libX11 is
// not installed or lacks a function.
const Xlib* LoadXlib() {
  static const std::unique_ptr<Xlib> loaded = []() -> std::unique_ptr<Xlib> {
    std::unique_ptr<Xlib> x(new (std::nothrow) Xlib);
    if (!x) return nullptr;
    SharedLibrary& library = x->library;
#define TESVAROV_XLIB_RESOLVE(function, member) &&library.Resolve(#function, &x->member)
    const bool all = library.loaded() TESVAROV_XLIB_FUNCTIONS(TESVAROV_XLIB_RESOLVE);
#undef TESVAROV_XLIB_RESOLVE
    return all ? std::move(x) : nullptr;
  }();
  return loaded.get();
}

// How long the caller waits for its owner to report that it took the selection.
constexpr int kOwnerStartTimeoutMs = 10000;

struct DisplayCloser {
  void operator()(Display* display) const { LoadXlib()->CloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// A .bmp file in memory: the DIB block behind a BITMAPFILEHEADER whose
// bfOffBits skips the header and the colour table (counted as the engine
// counts them). The block's AND rows stay behind the XOR rows: readers take
// the rows the header describes and ignore what follows.
struct BitmapFile {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;
};

// kTruncated when the block ends before its header or colour table does,
// kTooLarge when it would not fit a .bmp file's 32-bit size.
Status MakeBitmapFile(std::span<const uint8_t> block, BitmapFile* file) {
  const formats::ByteView dib(block);
  if (!dib.Holds(0, formats::kBitmapInfoHeaderSize)) return FailureOf(FailureKind::kTruncated);
  if (dib.size() > UINT32_MAX - formats::kBitmapFileHeaderSize) {
    return FailureOf(FailureKind::kTooLarge);
  }
  const formats::BitmapInfoHeader header = formats::ReadBitmapInfoHeader(dib);
  const uint64_t offBits = formats::kBitmapFileHeaderSize + formats::DibXorBits(header);
  const auto size = static_cast<uint32_t>(formats::kBitmapFileHeaderSize + dib.size());
  if (offBits > size) return FailureOf(FailureKind::kTruncated);

  file->bytes.reset(new (std::nothrow) uint8_t[size]);
  if (!file->bytes) return FailureOf(FailureKind::kOutOfMemory);
  file->size = size;
  const std::span<uint8_t> bytes(file->bytes.get(), size);
  std::memset(bytes.data(), 0, formats::kBitmapFileHeaderSize);
  formats::PutLe16(bytes, formats::kBfTypeOffset, formats::kBitmapFileType);
  formats::PutLe32(bytes, formats::kBfSizeOffset, size);
  formats::PutLe32(bytes, formats::kBfOffBitsOffset, static_cast<uint32_t>(offBits));
  std::memcpy(bytes.data() + formats::kBitmapFileHeaderSize, block.data(), block.size());
  return Status::Ok();
}

// Requests from clients that went away meanwhile raise BadWindow; Xlib's
// default handler would end the owner for it.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// ICCCM asks for the server's time of the change rather than CurrentTime:
// a zero-length append to a property of our window gives it.
Time ServerTime(const Xlib& x_, Display* display, Window window) {
  Atom property = x_.InternAtom(display, "TESVAROV_TIMESTAMP", False);
  unsigned char nothing = 0;
  x_.ChangeProperty(display, window, property, XA_STRING, 8, PropModeAppend, &nothing, 0);
  XEvent event;
  x_.WindowEvent(display, window, PropertyChangeMask, &event);
  return event.xproperty.time;
}

class SelectionOwner {
 public:
  SelectionOwner(const Xlib& x, Display* display, const BitmapFile& file)
      : x_(x), display_(display), file_(file) {
    window_ = x_.CreateSimpleWindow(display, x_.RootWindowOf(display), 0, 0, 1, 1, 0, 0, 0);
    x_.SelectInput(display, window_, PropertyChangeMask);
    clipboard_ = x_.InternAtom(display, "CLIPBOARD", False);
    targets_ = x_.InternAtom(display, "TARGETS", False);
    timestamp_ = x_.InternAtom(display, "TIMESTAMP", False);
    bitmap_ = x_.InternAtom(display, "image/bmp", False);
    // Larger answers would need the INCR protocol; no icon image comes near.
    const long requestWords = x_.ExtendedMaxRequestSize(display) != 0
                                  ? x_.ExtendedMaxRequestSize(display)
                                  : x_.MaxRequestSize(display);
    largestAnswer_ = static_cast<uint64_t>(requestWords) * 4 - 1024;
  }
  ~SelectionOwner() { x_.DestroyWindow(display_, window_); }
  SelectionOwner(const SelectionOwner&) = delete;
  SelectionOwner& operator=(const SelectionOwner&) = delete;

  bool TakeSelection() {
    acquired_ = ServerTime(x_, display_, window_);
    x_.SetSelectionOwner(display_, clipboard_, window_, acquired_);
    return x_.GetSelectionOwner(display_, clipboard_) == window_;
  }

  // Answers requests until another client takes the selection.
  void Serve() {
    for (;;) {
      XEvent event;
      x_.NextEvent(display_, &event);
      if (event.type == SelectionClear && event.xselectionclear.selection == clipboard_) return;
      if (event.type == SelectionRequest) Answer(event.xselectionrequest);
    }
  }

 private:
  void Answer(const XSelectionRequestEvent& request) {
    // Clients of the old convention name no property: the target serves.
    const Atom property = request.property != None ? request.property : request.target;
    bool given = false;
    if (request.selection == clipboard_) {
      if (request.target == targets_) {
        Atom offered[] = {targets_, timestamp_, bitmap_};
        x_.ChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(offered), 3);
        given = true;
      } else if (request.target == timestamp_) {
        long time = static_cast<long>(acquired_);
        x_.ChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(&time), 1);
        given = true;
      } else if (request.target == bitmap_ && file_.size <= largestAnswer_) {
        x_.ChangeProperty(display_, request.requestor, property, bitmap_, 8, PropModeReplace,
                          file_.bytes.get(), static_cast<int>(file_.size));
        given = true;
      }
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = given ? property : None;
    reply.xselection.time = request.time;
    x_.SendEvent(display_, request.requestor, False, NoEventMask, &reply);
    x_.Flush(display_);
  }

  const Xlib& x_;
  Display* display_;
  const BitmapFile& file_;
  Window window_ = 0;
  Atom clipboard_ = 0, targets_ = 0, timestamp_ = 0, bitmap_ = 0;
  Time acquired_ = CurrentTime;
  uint64_t largestAnswer_ = 0;
};

// The owner must not hold the caller's terminal, pipes or files open: a
// caller that reads our output to its end would otherwise wait for the
// owner too.
void DetachFromCaller(int keptFd) {
  int nullFd = open("/dev/null", O_RDWR);
  if (nullFd >= 0) {
    for (int fd = 0; fd <= 2; ++fd) dup2(nullFd, fd);
    if (nullFd > 2) close(nullFd);
  }
  long openMax = sysconf(_SC_OPEN_MAX);
  if (openMax < 0 || openMax > 65536) openMax = 65536;
  for (int fd = 3; fd < openMax; ++fd) {
    if (fd != keptFd) close(fd);
  }
}

// Runs in the owner process; writes one byte 1 to statusFd once it owns the
// selection, and returns when it has lost it.
int RunSelectionOwner(const Xlib& x_, const BitmapFile& file, UniqueFd status) {
  DisplayHandle display(x_.OpenDisplay(nullptr));
  if (!display) return 1;
  x_.SetErrorHandler(IgnoreXError);
  SelectionOwner owner(x_, display.get(), file);
  if (!owner.TakeSelection()) return 1;
  const char taken = 1;
  const ssize_t written = write(status.get(), &taken, 1);
  status.Reset();
  if (written != 1) return 1;
  owner.Serve();
  return 0;
}

// Waits for the owner's one byte; false when it ends or is silent instead.
bool OwnerTookSelection(int statusFd) {
  pollfd waiting{statusFd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&waiting, 1, kOwnerStartTimeoutMs);
  } while (ready < 0 && errno == EINTR);
  char taken = 0;
  return ready == 1 && read(statusFd, &taken, 1) == 1 && taken == 1;
}

}  // namespace

Status X11Clipboard::Open() {
  const Xlib* x = LoadXlib();
  // libX11 is not installed.
  if (x == nullptr) return FailureOf(FailureKind::kClipboardUnavailable);
  const DisplayHandle display(x->OpenDisplay(nullptr));
  // No DISPLAY, or no server behind it.
  if (!display) return FailureOf(FailureKind::kClipboardUnavailable);
  open_ = true;
  return Status::Ok();
}

Status X11Clipboard::Empty() {
  if (!open_) return FailureOf(FailureKind::kClipboardUnavailable);
  return Status::Ok();
}

Status X11Clipboard::SetDib(std::span<const uint8_t> block) {
  if (!open_) return FailureOf(FailureKind::kClipboardUnavailable);
  BitmapFile file;
  if (const Status made = MakeBitmapFile(block, &file); !made) return made;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return ErrnoFailure(errno, FailureKind::kClipboardUnavailable);
  UniqueFd statusReader(ends[0]);
  UniqueFd statusWriter(ends[1]);
  // Forked twice, so that the owner is nobody's child here and leaves no
  // zombie behind; its own session keeps it from the caller's terminal.
  const pid_t intermediate = fork();
  if (intermediate < 0) return ErrnoFailure(errno, FailureKind::kClipboardUnavailable);
  if (intermediate == 0) {
    setsid();
    const pid_t owner = fork();
    if (owner != 0) _exit(owner < 0 ? 1 : 0);
    statusReader.Reset();
    DetachFromCaller(statusWriter.get());
    _exit(RunSelectionOwner(*LoadXlib(), file, std::move(statusWriter)));
  }
  statusWriter.Reset();
  int ignored = 0;
  while (waitpid(intermediate, &ignored, 0) < 0 && errno == EINTR) {
  }
  // The owner could not reach the display, or another client kept the selection.
  if (!OwnerTookSelection(statusReader.get())) return FailureOf(FailureKind::kClipboardUnavailable);
  return Status::Ok();
}

void X11Clipboard::Close() { open_ = false; }

}  // namespace tesvarov::platform::posix
