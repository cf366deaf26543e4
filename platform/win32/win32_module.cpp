#include "platform/win32/win32_module.h"

#include <windows.h>

#include <new>
#include <utility>

#include "platform/win32/owned_handles.h"
#include "platform/win32/system_failure.h"

namespace tesvarov::platform::win32 {
namespace {

struct Enumeration {
  Module::NameVisitor visitor;
  void* context;
  bool stopped;
};

BOOL CALLBACK VisitName(HMODULE /*module*/, LPCSTR /*type*/, LPSTR name, LONG_PTR param) {
  auto* enumeration = reinterpret_cast<Enumeration*>(param);
  ResourceName resourceName =
      IS_INTRESOURCE(name)
          ? ResourceName::FromId(static_cast<uint16_t>(reinterpret_cast<ULONG_PTR>(name)))
          : ResourceName::FromText(name);
  if (!enumeration->visitor(resourceName, enumeration->context)) {
    enumeration->stopped = true;
    return FALSE;
  }
  return TRUE;
}

LPCSTR AsResourceName(const ResourceName& name) {
  return name.isInteger ? MAKEINTRESOURCEA(name.id) : name.text.c_str();
}

LPCSTR AsResourceType(ResourceType type) { return MAKEINTRESOURCEA(static_cast<WORD>(type)); }

// The loader's codes for a module without a resource section, or without
// the type in it.
bool LacksTheType(DWORD code) {
  return code == ERROR_RESOURCE_TYPE_NOT_FOUND || code == ERROR_RESOURCE_DATA_NOT_FOUND;
}

class LoaderModule final : public Module {
 public:
  explicit LoaderModule(UniqueModule module) : module_(std::move(module)) {}

  Status EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    Enumeration enumeration{visitor, context, false};
    if (EnumResourceNamesA(module_.Get(), AsResourceType(type), VisitName,
                           reinterpret_cast<LONG_PTR>(&enumeration)) ||
        enumeration.stopped) {
      return Status::Ok();
    }
    const DWORD code = GetLastError();
    if (LacksTheType(code)) return FailureOf(FailureKind::kNoResources, code);
    return SystemFailure(code, FailureKind::kReadFailed);
  }

  Result<std::span<const uint8_t>> LoadResourceBytes(ResourceType type,
                                                     const ResourceName& name) override {
    HRSRC found = FindResourceA(module_.Get(), AsResourceName(name), AsResourceType(type));
    if (found == nullptr) {
      const DWORD code = GetLastError();
      return FailureOf(
          LacksTheType(code) ? FailureKind::kNoResources : FailureKind::kNoSuchResource, code);
    }
    HGLOBAL loaded = LoadResource(module_.Get(), found);
    if (loaded == nullptr) return SystemFailure(GetLastError(), FailureKind::kReadFailed);
    // LockResource sets no error of its own.
    const void* locked = LockResource(loaded);
    if (locked == nullptr) return FailureOf(FailureKind::kReadFailed);
    const DWORD size = SizeofResource(module_.Get(), found);
    return std::span<const uint8_t>(static_cast<const uint8_t*>(locked), size);
  }

 private:
  UniqueModule module_;
};

// The loader's codes for a file that is not a module it can load.
bool IsNotAModule(DWORD code) {
  return code == ERROR_BAD_EXE_FORMAT || code == ERROR_BAD_FORMAT ||
         code == ERROR_INVALID_EXE_SIGNATURE || code == ERROR_EXE_MARKED_INVALID;
}

}  // namespace

Result<ModuleHandle> OpenLoaderModule(const char* path) {
  UniqueModule module(LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) {
    const DWORD code = GetLastError();
    if (IsNotAModule(code)) return FailureOf(FailureKind::kBadSignature, code);
    return PathFailure(code, path, FailureKind::kCannotOpen);
  }
  ModuleHandle opened(new (std::nothrow) LoaderModule(std::move(module)));
  if (!opened) return FailureOf(FailureKind::kOutOfMemory);
  return opened;
}

}  // namespace tesvarov::platform::win32
