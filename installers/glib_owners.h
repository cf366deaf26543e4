// Owners of what GLib and libmsi hand out: objects (g_object_unref),
// errors (g_error_free) and strings (g_free).
#pragma once

#include <glib-object.h>

#include <memory>

namespace tesvarov::installers {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectOwner = std::unique_ptr<T, ObjectUnref>;

// Where a call puts its error: emptied before each call that is handed it,
// and freed when the slot goes.
class GErrorSlot {
 public:
  GErrorSlot() = default;
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;
  ~GErrorSlot() { g_clear_error(&error_); }

  GError** Out() {
    g_clear_error(&error_);
    return &error_;
  }
  const GError* get() const { return error_; }

 private:
  GError* error_ = nullptr;
};

struct StringFree {
  void operator()(gchar* text) const { g_free(text); }
};
using GStringOwner = std::unique_ptr<gchar, StringFree>;

}  // namespace tesvarov::installers
