/*
 * Opens a module file as data and reads its resources in the caller's text encoding.
 * OpenLoaderModule loads the file without running it and wraps the handle in a LoaderModule, which
 * frees it when destroyed. EnumerateNames passes an Enumeration through the loader's LONG_PTR
 * parameter to Visit, which calls the caller's visitor once per name. LoadResourceBytes finds,
 * loads and locks one resource. The encoding given at opening decides, for every later call,
 * whether the ANSI or the wide resource calls are used.
 */
#include "platform/win32/win32_module.h"

#include <windows.h>

#include <new>
#include <string>
#include <utility>

#include "platform/text/code_page_text.h"
#include "platform/win32/owned_handles.h"
#include "platform/win32/path_calls.h"
#include "platform/win32/system_failure.h"

namespace tesvarov::platform::win32 {
namespace {

struct Enumeration {
  Module::NameVisitor visitor;
  void* context;
  bool stopped;
};

BOOL Visit(const ResourceName& name, LONG_PTR param) {
  auto* enumeration = reinterpret_cast<Enumeration*>(param);
  if (!enumeration->visitor(name, enumeration->context)) {
    enumeration->stopped = true;
    return FALSE;
  }
  return TRUE;
}

// An integer resource name is a pointer whose value is the id, and the id fits in the low 16 bits.
uint16_t IdOf(const void* name) { return static_cast<uint16_t>(reinterpret_cast<ULONG_PTR>(name)); }

BOOL CALLBACK VisitName(HMODULE /*module*/, LPCSTR /*type*/, LPSTR name, LONG_PTR param) {
  return Visit(
      IS_INTRESOURCE(name) ? ResourceName::FromId(IdOf(name)) : ResourceName::FromText(name),
      param);
}

// Text names in UTF-8; a name that is not whole UTF-16 keeps its place with
// U+FFFD for the broken part.
BOOL CALLBACK VisitWideName(HMODULE /*module*/, LPCWSTR /*type*/, LPWSTR name, LONG_PTR param) {
  if (IS_INTRESOURCE(name)) return Visit(ResourceName::FromId(IdOf(name)), param);
  // This callback runs only in UTF-8 mode, so each wide text name is turned into UTF-8 whatever
  // the module's code page.
  return Visit(ResourceName::FromText(CodePageFromWide(name, CP_UTF8, 0, nullptr)), param);
}

LPCSTR AsResourceName(const ResourceName& name) {
  // The text pointer is borrowed, so `name` must outlive the call it is passed to.
  return name.isInteger ? MAKEINTRESOURCEA(name.id) : name.text.c_str();
}

LPCSTR AsResourceType(ResourceType type) { return MAKEINTRESOURCEA(static_cast<WORD>(type)); }
LPCWSTR AsWideResourceType(ResourceType type) { return MAKEINTRESOURCEW(static_cast<WORD>(type)); }

// The loader's codes for a module without a resource section, or without
// the type in it.
bool LacksTheType(DWORD code) {
  return code == ERROR_RESOURCE_TYPE_NOT_FOUND || code == ERROR_RESOURCE_DATA_NOT_FOUND;
}

class LoaderModule final : public Module {
 public:
  LoaderModule(UniqueModule module, TextEncoding encoding)
      : module_(std::move(module)), encoding_(encoding) {}

  Status EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    Enumeration enumeration{visitor, context, false};
    const auto param = reinterpret_cast<LONG_PTR>(&enumeration);
    const BOOL visited =
        encoding_ == TextEncoding::kUtf8
            ? EnumResourceNamesW(module_.Get(), AsWideResourceType(type), VisitWideName, param)
            : EnumResourceNamesA(module_.Get(), AsResourceType(type), VisitName, param);
    // A visitor's stop also makes EnumResourceNames return FALSE; `stopped` tells that apart from
    // a loader failure.
    if (visited || enumeration.stopped) return Status::Ok();
    const DWORD code = GetLastError();
    if (LacksTheType(code)) return FailureOf(FailureKind::kNoResources, code);
    return SystemFailure(code, FailureKind::kReadFailed);
  }

  Result<std::span<const uint8_t>> LoadResourceBytes(ResourceType type,
                                                     const ResourceName& name) override {
    HRSRC found = Find(type, name);
    if (found == nullptr) {
      const DWORD code = GetLastError();
      // kNoResources when the module has no resources of that type at all, kNoSuchResource when
      // the type is there but the name is not.
      return FailureOf(
          LacksTheType(code) ? FailureKind::kNoResources : FailureKind::kNoSuchResource, code);
    }
    HGLOBAL loaded = LoadResource(module_.Get(), found);
    if (loaded == nullptr) return SystemFailure(GetLastError(), FailureKind::kReadFailed);
    // LockResource sets no error of its own.
    const void* locked = LockResource(loaded);
    if (locked == nullptr) return FailureOf(FailureKind::kReadFailed);
    const DWORD size = SizeofResource(module_.Get(), found);
    // The span points into the module's loaded image and stays valid only while this LoaderModule
    // holds the module.
    return std::span<const uint8_t>(static_cast<const uint8_t*>(locked), size);
  }

 private:
  HRSRC Find(ResourceType type, const ResourceName& name) {
    if (encoding_ == TextEncoding::kCodePage) {
      return FindResourceA(module_.Get(), AsResourceName(name), AsResourceType(type));
    }
    // In UTF-8 mode an integer id goes straight to the wide call; only text names need converting.
    if (name.isInteger) {
      return FindResourceW(module_.Get(), MAKEINTRESOURCEW(name.id), AsWideResourceType(type));
    }
    const std::wstring text = WideFromCodePage(name.text, CP_UTF8);
    return FindResourceW(module_.Get(), text.c_str(), AsWideResourceType(type));
  }

  UniqueModule module_;
  const TextEncoding encoding_;
};

// The loader's codes for a file that is not a module it can load.
bool IsNotAModule(DWORD code) {
  return code == ERROR_BAD_EXE_FORMAT || code == ERROR_BAD_FORMAT ||
         code == ERROR_INVALID_EXE_SIGNATURE || code == ERROR_EXE_MARKED_INVALID;
}

}  // namespace

Result<ModuleHandle> OpenLoaderModule(TextEncoding encoding, const char* path) {
  const Result<SpelledPath> spelled = SpelledPath::Of(encoding, path);
  if (!spelled) return spelled.failure();
  // Loaded as a data file, so none of the module's code runs and its imports are not resolved.
  UniqueModule module(LoadModuleAsDataIn(*spelled));
  if (!module) {
    const DWORD code = GetLastError();
    // A file the loader does not take as a module is a bad signature. Other codes go through
    // PathFailure, which tells a folder apart from a true refusal.
    if (IsNotAModule(code)) return FailureOf(FailureKind::kBadSignature, code);
    return PathFailure(code, *spelled, FailureKind::kCannotOpen);
  }
  ModuleHandle opened(new (std::nothrow) LoaderModule(std::move(module), encoding));
  // When allocation fails the constructor never runs, so `module` still frees the library on this
  // return.
  if (!opened) return FailureOf(FailureKind::kOutOfMemory);
  return opened;
}

}  // namespace tesvarov::platform::win32
