/*
 * Builds the tesvarov_source behind the opaque handle and reads its parts only when they are first
 * needed. OpenSource opens the input by its content, lists a module's group names and allocates
 * one slot per group; an icon file's single group is filled at once from what opening read.
 * GroupImages and SourceVersion read a module group or the version resource on the first call,
 * holding the source's mutex, and keep either the result or the failure for every later call.
 * FindGroup and FindImage check indices and turn those results into public statuses; all of them
 * assume OpenSource succeeded.
 */
#include "capi/source_handle.h"

#include <new>
#include <utility>

#include "capi/failure_status.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"

namespace tesvarov::capi {
namespace {

// Lists a module's group names; a module without any does not open.
platform::Status ListModuleGroups(tesvarov_source& source) {
  platform::Result<std::vector<platform::ResourceName>> names =
      iconengine::ListIconGroupNames(*source.opened.module);
  if (!names) return names.failure();
  // The names are kept in the order they were listed, so a group index means the same group at
  // every later call.
  source.names = std::move(*names);
  source.groupCount = source.names.size();
  return platform::Status::Ok();
}

}  // namespace

tesvarov_status OpenSource(std::unique_ptr<platform::Source> input, tesvarov_source** out,
                           tesvarov_failure* failure) {
  *out = nullptr;
  // The unique_ptr deletes the half-built source, including the input it takes over next, on every
  // failure return.
  std::unique_ptr<tesvarov_source> source(new (std::nothrow) tesvarov_source);
  if (!source) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  source->input = std::move(input);
  source->opened = iconengine::OpenIconSource(*source->input, iconengine::KindRule::kByContent);
  // A failure to open is reported just as the engine gave it.
  if (source->opened.failure) return Report(failure, *source->opened.failure);
  if (source->opened.kind == iconengine::SourceKind::kModule) {
    source->kind = TESVAROV_KIND_MODULE;
    if (const platform::Status listed = ListModuleGroups(*source); !listed) {
      return Report(failure, listed.failure());
    }
  } else {
    source->kind = TESVAROV_KIND_ICON_FILE;
    // An icon file always has exactly one group.
    source->groupCount = 1;
  }
  source->groups.reset(new (std::nothrow) GroupSlot[source->groupCount]);
  if (!source->groups) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  if (source->kind == TESVAROV_KIND_ICON_FILE) {
    // The icon file's images were already read while opening; moving them into slot 0 and marking
    // it read means GroupImages never calls the module reader for it.
    source->groups[0].set = std::move(source->opened.iconFile);
    source->groups[0].read = true;
  }
  *out = source.release();
  return Report(failure, TESVAROV_OK);
}

platform::Result<const iconengine::IconImageSet*> GroupImages(tesvarov_source& source,
                                                              size_t group) {
  // Taking the reference before locking works because the slot array does not change after
  // opening; only the slot's fields are guarded by the mutex.
  GroupSlot& slot = source.groups[group];
  const std::lock_guard<std::mutex> lock(source.mutex);
  // A failed read is stored and marked read too, so a group that failed is not read again and
  // every later call reports the same failure.
  if (!slot.read) {
    platform::Result<iconengine::IconImageSetPtr> read = iconengine::ReadModuleIconGroup(
        *source.opened.module, source.input->name().c_str(), source.names[group]);
    if (read) {
      slot.set = std::move(*read);
    } else {
      slot.failure = read.failure();
    }
    slot.read = true;
  }
  if (!slot.set) return slot.failure;
  // The pointer aims into the slot's set and stays valid until the source is closed.
  return static_cast<const iconengine::IconImageSet*>(slot.set.get());
}

platform::Result<const std::optional<iconengine::VersionInfo>*> SourceVersion(
    tesvarov_source& source) {
  const std::lock_guard<std::mutex> lock(source.mutex);
  VersionSlot& slot = source.version;
  if (!slot.read) {
    // Only a module is read; for an icon file the slot stays empty without a failure, which yields
    // an empty optional.
    if (source.opened.module) {
      platform::Result<std::optional<iconengine::VersionInfo>> read =
          iconengine::ReadVersionInfo(*source.opened.module);
      if (read) {
        slot.version = std::move(*read);
      } else {
        slot.failure = read.failure();
      }
    }
    slot.read = true;
  }
  // A stored failure is returned at every call; otherwise the result points at the slot's
  // optional, which may hold no version.
  if (slot.failure) return *slot.failure;
  return static_cast<const std::optional<iconengine::VersionInfo>*>(&slot.version);
}

const iconengine::IconImageSet* FindGroup(tesvarov_source* source, size_t group,
                                          tesvarov_failure* failure, tesvarov_status* status) {
  // The bounds check comes before GroupImages indexes the slot array.
  if (source == nullptr || group >= source->groupCount) {
    *status = Report(failure, TESVAROV_INVALID_ARGUMENT);
    return nullptr;
  }
  const platform::Result<const iconengine::IconImageSet*> read = GroupImages(*source, group);
  if (!read) {
    *status = Report(failure, read.failure());
    return nullptr;
  }
  *status = TESVAROV_OK;
  return *read;
}

const iconengine::IconImage* FindImage(tesvarov_source* source, size_t group, size_t image,
                                       tesvarov_failure* failure, tesvarov_status* status) {
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, status);
  if (set == nullptr) return nullptr;
  // The image index is checked against the set's count before its address is taken.
  if (image >= set->imageCount) {
    *status = Report(failure, TESVAROV_INVALID_ARGUMENT);
    return nullptr;
  }
  return &set->images[image];
}

}  // namespace tesvarov::capi
