// Sources opened by a path that may be a shortcut or a location, and what
// each resolved to.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "capi/failure_status.h"
#include "capi/source_handle.h"
#include "platform/platform.h"
#include "resolving/resolution.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::Report;
namespace platform = tesvarov::platform;
namespace resolving = tesvarov::resolving;

namespace {

tesvarov_resolved_kind ResolvedKindOf(resolving::ResolvedKind kind) {
  // Modules and icon files both map to a plain file for the caller; the other kinds map one to
  // one.
  switch (kind) {
    case resolving::ResolvedKind::kModule:
    case resolving::ResolvedKind::kIconFile:
      return TESVAROV_RESOLVED_FILE;
    case resolving::ResolvedKind::kLink:
      return TESVAROV_RESOLVED_LINK;
    case resolving::ResolvedKind::kInternetShortcut:
      return TESVAROV_RESOLVED_INTERNET_SHORTCUT;
    case resolving::ResolvedKind::kLocation:
      return TESVAROV_RESOLVED_LOCATION;
    case resolving::ResolvedKind::kInstaller:
      return TESVAROV_RESOLVED_INSTALLER;
  }
  // A value outside the listed cases falls back to a plain file.
  return TESVAROV_RESOLVED_FILE;
}

// An empty string becomes null, so the caller sees that there is no value.
const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The group an index names among the source's: its place from 0, or the
// group of identifier -index.
bool GroupOfIndex(const tesvarov_source& source, resolving::IconIndex index, size_t* group) {
  // A plain index is a position, for example 2 selects the third group when the source has at
  // least three.
  if (!index.IsResourceId()) {
    if (static_cast<size_t>(index.value) >= source.groupCount) return false;
    *group = static_cast<size_t>(index.value);
    return true;
  }
  // An icon file's single group has no resource name, so a resource identifier never matches
  // there.
  if (source.kind == TESVAROV_KIND_ICON_FILE) return false;
  const auto found = std::find_if(source.names.begin(), source.names.end(), [&](const auto& name) {
    // The first group whose integer name equals the index's identifier is taken; text names never
    // match.
    return name.isInteger && name.id == index.ResourceId();
  });
  if (found == source.names.end()) return false;
  *group = static_cast<size_t>(found - source.names.begin());
  return true;
}

}  // namespace

tesvarov_status tesvarov_open_path_in_prefix(const char* path, const char* prefix,
                                             tesvarov_source** source, tesvarov_failure* failure) {
  if (source != nullptr) *source = nullptr;
  if (path == nullptr || source == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  // A null prefix is passed as an empty string, and paths are read as code-page text on the
  // library's platform.
  const resolving::ResolveOptions options{&platform::LibrarySystemPlatform(),
                                          platform::TextEncoding::kCodePage,
                                          prefix != nullptr ? prefix : ""};
  platform::Result<resolving::ResolvedSource, resolving::ResolveFailure> resolved =
      resolving::Resolve(path, options);
  // Only the failure member of a resolve failure is reported, and `*source` stays null.
  if (!resolved) return Report(failure, resolved.failure().failure);
  const tesvarov_status status =
      tesvarov::capi::OpenSource(std::move(resolved->source), source, failure);
  // The resolution is attached only when opening succeeded, since OpenSource leaves `*source` null
  // on every failure.
  if (status == TESVAROV_OK) (*source)->resolution = std::move(resolved->resolution);
  return status;
}

tesvarov_status tesvarov_source_resolution(const tesvarov_source* source,
                                           tesvarov_resolution* resolution) {
  // Like tesvarov_group_name, this call has no failure argument, so the status is only returned.
  if (source == nullptr || resolution == nullptr) return TESVAROV_INVALID_ARGUMENT;
  const resolving::Resolution& held = source->resolution;
  *resolution = tesvarov_resolution{};
  resolution->kind = ResolvedKindOf(held.kind);
  // Every string points into the source and lives until it is closed; an empty resolved file falls
  // back to the input's own name.
  resolution->file = held.file.empty() ? source->input->name().c_str() : held.file.c_str();
  resolution->prefix = TextOrNull(held.prefix);
  resolution->windows_path = TextOrNull(held.windowsPath);
  if (held.index) {
    resolution->has_index = 1;
    resolution->index = held.index->value;
    size_t group = 0;
    // has_group is set only when the index names one of this source's groups; the index itself is
    // reported either way.
    if (GroupOfIndex(*source, *held.index, &group)) {
      resolution->has_group = 1;
      resolution->group = group;
    }
  }
  return TESVAROV_OK;
}
