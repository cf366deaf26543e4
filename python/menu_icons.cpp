/*
 * Adds three Python entry points over the library's menu-icon calls. Each converts its Python
 * arguments while it still holds the GIL: paths go through os.fspath and os.fsencode, and optional
 * names become C strings or null. It then runs the C call without the GIL, either through the
 * source's lock or by releasing the GIL directly. Any failure is raised through Check, with the
 * file that failure concerns.
 */
#include "python/menu_icons.h"

#include <cstdint>
#include <optional>
#include <string>

#include <tesvarov/tesvarov.h>

#include "python/failures.h"
#include "python/source_objects.h"

namespace py = pybind11;

namespace tesvarov::python {
namespace {

// A path as open() takes it (str, bytes, os.PathLike), in the file system's
// bytes, with the object that names it in an OSError.
struct GivenPath {
  py::object filename;
  std::string bytes;
};

// The object from os.fspath (str or bytes) is kept for the OSError. Its encoded bytes feed the C
// call, so an embedded NUL, which would end the C string early, is refused as a ValueError.
GivenPath PathOf(const py::object& given) {
  const py::module_ os = py::module_::import("os");
  GivenPath path{os.attr("fspath")(given), {}};
  path.bytes = os.attr("fsencode")(path.filename).cast<std::string>();
  if (path.bytes.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  return path;
}

// A str argument that may be None.
std::optional<std::string> TextOrNone(const py::object& given) {
  if (given.is_none()) return std::nullopt;
  // pybind11 hands over a str's UTF-8 bytes.
  return given.cast<std::string>();
}

// The pointer stays valid only as long as the optional it points into.
const char* OrNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

}  // namespace

void DefineMenuIcons(py::module_& module) {
  auto source = py::reinterpret_borrow<py::class_<Source>>(module.attr("Source"));
  source.def(
      "write_theme",
      [](Source& self, const py::object& folder, std::size_t group, const py::object& givenName) {
        const GivenPath theme = PathOf(folder);
        const std::optional<std::string> iconName = TextOrNone(givenName);
        // The group is read first, so that a failure there names the source
        // and one of writing names the theme's folder.
        self.opened().RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
          size_t images = 0;
          return tesvarov_image_count(handle, group, &images, failure);
        });
        uint32_t written = 0;
        tesvarov_failure failure{};
        // Run, not RunChecked, so that the failure is raised with the theme's folder as filename
        // rather than the source's.
        const tesvarov_status status = self.opened().Run([&](tesvarov_source* handle) {
          return tesvarov_write_theme(handle, group, theme.bytes.c_str(), OrNull(iconName),
                                      &written, &failure);
        });
        Check(status, failure, theme.filename);
        return written;
      },
      py::arg("folder"), py::arg("group") = 0, py::arg("icon_name") = py::none(),
      "Writes the group into the icon theme in folder (folder/hicolor/NxN/apps/ICON.png) at "
      "every size it holds and each standard size below its largest, drawn down, never up; "
      "icon_name defaults to icon_name_of the source's path. The number of files written.");

  module.def(
      "icon_name_of",
      [](const py::object& path) {
        const GivenPath given = PathOf(path);
        char* name = tesvarov_icon_name_of(given.bytes.c_str());
        // A null name is taken as an allocation failure, which pybind11 raises as MemoryError.
        if (name == nullptr) throw std::bad_alloc();
        // Copied before the library's buffer is freed.
        std::string text(name);
        tesvarov_free(name);
        return text;
      },
      py::arg("path"),
      "The icon name made from a path: the file name without its extension, lower-cased, "
      "every run of other characters one '-'; 'program' when nothing is left.");

  module.def(
      "write_desktop_entry",
      [](const py::object& path, const py::object& program, const std::string& iconName,
         const py::object& givenName, const py::object& winePrefix) {
        // All Python work (casts and os calls) is done before the GIL is released.
        const std::optional<std::string> name = TextOrNone(givenName);
        const GivenPath entry = PathOf(path);
        const GivenPath started = PathOf(program);
        std::optional<std::string> prefix;
        if (!winePrefix.is_none()) prefix = PathOf(winePrefix).bytes;
        tesvarov_failure failure{};
        tesvarov_status status = TESVAROV_OK;
        {
          // The C call touches no Python object, so other threads can run meanwhile.
          py::gil_scoped_release unlocked;
          status = tesvarov_write_desktop_entry(entry.bytes.c_str(), started.bytes.c_str(),
                                                iconName.c_str(), OrNull(name), OrNull(prefix),
                                                &failure);
        }
        // A failure names the .desktop file being written.
        Check(status, failure, entry.filename);
      },
      py::arg("path"), py::arg("program"), py::arg("icon_name"), py::kw_only(),
      py::arg("name") = py::none(), py::arg("wine_prefix") = py::none(),
      "Writes a .desktop file at path that starts program (an absolute path) with wine in "
      "wine_prefix (default: the prefix holding it), with Icon icon_name, Name name (default: "
      "its file name) and the StartupWMClass Wine gives its windows.");
}

}  // namespace tesvarov::python
