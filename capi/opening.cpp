// Opening and closing sources, their kind and their groups' names.
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "capi/failure_status.h"
#include "capi/source_handle.h"
#include "platform/platform.h"
#include "platform/source.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::OpenSource;
using tesvarov::capi::Report;
namespace platform = tesvarov::platform;

namespace {

// A null name becomes an empty string, because constructing a std::string from a null pointer is
// undefined.
std::string NameOrEmpty(const char* name) { return name != nullptr ? name : ""; }

// Opens a source just made; null when there was no memory to make it.
tesvarov_status OpenMade(platform::Source* made, tesvarov_source** source,
                         tesvarov_failure* failure) {
  // Taking ownership first means `made` is deleted on every path, including when OpenSource fails.
  std::unique_ptr<platform::Source> input(made);
  // The callers allocate with new (std::nothrow), which yields null instead of throwing, so null
  // here can only mean there was no memory.
  if (!input) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  return OpenSource(std::move(input), source, failure);
}

}  // namespace

tesvarov_status tesvarov_open_path(const char* path, tesvarov_source** source,
                                   tesvarov_failure* failure) {
  if (source != nullptr) *source = nullptr;
  // Opening a plain path goes through the resolver with no prefix, so shortcuts and locations are
  // followed there too.
  return tesvarov_open_path_in_prefix(path, nullptr, source, failure);
}

tesvarov_status tesvarov_open_memory(const void* bytes, size_t size, const char* name,
                                     tesvarov_source** source, tesvarov_failure* failure) {
  if (source != nullptr) *source = nullptr;
  // A null pointer with size 0 is an empty input and is accepted; a null pointer with a nonzero
  // size is rejected.
  if ((bytes == nullptr && size != 0) || source == nullptr) {
    return Report(failure, TESVAROV_INVALID_ARGUMENT);
  }
  const std::span<const uint8_t> held(static_cast<const uint8_t*>(bytes), size);
  return OpenMade(new (std::nothrow) platform::MemorySource(held, NameOrEmpty(name)), source,
                  failure);
}

tesvarov_status tesvarov_open_fd(int fd, const char* name, tesvarov_source** source,
                                 tesvarov_failure* failure) {
  if (source != nullptr) *source = nullptr;
  // Negative descriptors are rejected before any system lookup.
  if (fd < 0 || source == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
#ifdef _WIN32
  // The descriptor is one of this library's C runtime (msvcrt.dll): it
  // names a handle of the system's, which the runtime keeps open with it.
  // Another runtime's number means nothing here, or another file.
  const intptr_t handle = _get_osfhandle(fd);
  // _get_osfhandle gives -1 for a number this runtime does not know; that is reported as a
  // cannot-open failure with ERROR_INVALID_HANDLE as its system code.
  if (handle == -1) {
    return Report(failure,
                  platform::FailureOf(platform::FailureKind::kCannotOpen, ERROR_INVALID_HANDLE));
  }
  const platform::NativeDescriptor descriptor = reinterpret_cast<void*>(handle);
#else
  // On other systems the descriptor number itself is the native descriptor.
  const platform::NativeDescriptor descriptor = fd;
#endif
  platform::Result<platform::DescriptorSource> made =
      platform::DescriptorSource::Make(descriptor, NameOrEmpty(name));
  // Make can fail on the descriptor itself; that failure is reported as it is, before any heap
  // allocation.
  if (!made) return Report(failure, made.failure());
  // The made source is moved into a heap object so that OpenSource can own it through the
  // unique_ptr.
  return OpenMade(new (std::nothrow) platform::DescriptorSource(std::move(*made)), source, failure);
}

tesvarov_status tesvarov_open_handle(void* handle, const char* name, tesvarov_source** source,
                                     tesvarov_failure* failure) {
  if (source != nullptr) *source = nullptr;
  if (source == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
#ifdef _WIN32
  // Both null and INVALID_HANDLE_VALUE count as no handle.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return Report(failure, TESVAROV_INVALID_ARGUMENT);
  }
  // Borrowed as a descriptor is: the caller closes it after the source.
  platform::Result<platform::DescriptorSource> made =
      platform::DescriptorSource::Make(handle, NameOrEmpty(name));
  if (!made) return Report(failure, made.failure());
  return OpenMade(new (std::nothrow) platform::DescriptorSource(std::move(*made)), source, failure);
#else
  // Off Windows every call clears `*source` and reports TESVAROV_UNSUPPORTED; the casts only mark
  // the parameters as unused.
  static_cast<void>(handle);
  static_cast<void>(name);
  return Report(failure, TESVAROV_UNSUPPORTED);
#endif
}

// Deleting null does nothing, so closing a null source is harmless; the source's members, together
// with its groups and names, are released with it.
void tesvarov_close(tesvarov_source* source) { delete source; }

tesvarov_kind tesvarov_source_kind(const tesvarov_source* source) {
  // A null source yields the kind value 0 instead of a reported failure.
  return source != nullptr ? source->kind : static_cast<tesvarov_kind>(0);
}

size_t tesvarov_group_count(const tesvarov_source* source) {
  return source != nullptr ? source->groupCount : 0;
}

tesvarov_status tesvarov_group_name(const tesvarov_source* source, size_t group, uint16_t* id,
                                    const char** text) {
  if (id != nullptr) *id = 0;
  if (text != nullptr) *text = nullptr;
  // No failure argument exists here, so the status is only returned; a group at or beyond the
  // count is invalid.
  if (source == nullptr || group >= source->groupCount) return TESVAROV_INVALID_ARGUMENT;
  // An icon file's one group has no name.
  if (source->kind == TESVAROV_KIND_ICON_FILE) return TESVAROV_OK;
  const platform::ResourceName& name = source->names[group];
  // A numeric name sets only `id` and a text name only `text`, leaving the other output cleared.
  // The text points into the source and stays valid until it is closed.
  if (name.isInteger) {
    if (id != nullptr) *id = name.id;
  } else if (text != nullptr) {
    *text = name.text.c_str();
  }
  return TESVAROV_OK;
}
