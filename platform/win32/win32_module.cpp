#include "platform/win32/win32_module.h"

#include <windows.h>

#include <new>
#include <utility>

#include "platform/win32/last_error.h"
#include "platform/win32/owned_handles.h"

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

class LoaderModule final : public Module {
 public:
  explicit LoaderModule(UniqueModule module) : module_(std::move(module)) {}

  bool EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    Enumeration enumeration{visitor, context, false};
    BOOL ok = EnumResourceNamesA(module_.Get(), MAKEINTRESOURCEA(static_cast<WORD>(type)),
                                 VisitName, reinterpret_cast<LONG_PTR>(&enumeration));
    if (!ok && !enumeration.stopped) RememberLastError();
    return ok != FALSE || enumeration.stopped;
  }

  bool LoadResourceBytes(ResourceType type, const ResourceName& name,
                         std::span<const uint8_t>* bytes) override {
    HRSRC found = FindResourceA(module_.Get(), AsResourceName(name),
                                MAKEINTRESOURCEA(static_cast<WORD>(type)));
    if (found == nullptr) {
      RememberLastError();
      return false;
    }
    HGLOBAL loaded = LoadResource(module_.Get(), found);
    if (loaded == nullptr) {
      RememberLastError();
      return false;
    }
    const void* locked = LockResource(loaded);
    if (locked == nullptr) {
      RememberLastError();
      return false;
    }
    DWORD size = SizeofResource(module_.Get(), found);
    *bytes = std::span<const uint8_t>(static_cast<const uint8_t*>(locked), size);
    return true;
  }

 private:
  UniqueModule module_;
};

}  // namespace

ModuleHandle OpenLoaderModule(const char* path) {
  UniqueModule module(LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) {
    RememberLastError();
    return nullptr;
  }
  return ModuleHandle(new (std::nothrow) LoaderModule(std::move(module)));
}

}  // namespace tesvarov::platform::win32
