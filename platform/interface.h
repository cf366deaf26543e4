// The base of the platform's interfaces (files, modules, the clipboard, the
// platform itself): each is reached through a reference or owned through a
// unique_ptr, never copied, and destroyed through the interface.
#pragma once

namespace tesvarov::platform {

class Interface {
 public:
  Interface() = default;
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;
  virtual ~Interface() = default;
};

}  // namespace tesvarov::platform
