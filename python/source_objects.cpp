/*
 * Exposes an open source to Python as Source, Group and Image, which all hold one shared
 * OpenSource, so any of them keeps it alive and sees when it is closed. A Source reads its kind
 * and every group's name when it is created. A Group lists its images on first request and caches
 * them, and an Image keeps the info read with it and fetches its bytes or pixels on demand. Every
 * library call goes through OpenSource::Run or RunChecked, and each buffer the library hands out
 * is copied into Python bytes and freed. DefineSourceClasses registers the Kind enum and the three
 * classes.
 */
#include "python/source_objects.h"

#include <utility>

#include "python/library_buffer.h"
#include "python/library_text.h"
#include "python/version_and_hashes.h"

namespace py = pybind11;

namespace tesvarov::python {
namespace {

// tesvarov.Kind, an enum.Enum; the module's attribute holds the reference.
PyObject* kindEnum = nullptr;

// A buffer the library hands out through `call(handle, &bytes, &size,
// failure)`, as Python bytes.
template <typename Call>
py::bytes LibraryBytes(OpenSource& source, Call call) {
  // Filled by the call; once RunChecked returns without raising, LibraryBuffer takes the buffer
  // over and frees it after BytesOf has copied it.
  uint8_t* bytes = nullptr;
  std::size_t size = 0;
  source.RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
    return call(handle, &bytes, &size, failure);
  });
  return BytesOf(LibraryBuffer<uint8_t>(bytes), size);
}

// Pixels the library hands out through `call(handle, &pixels, &width,
// &height, failure)`, as (width, height, bytes).
template <typename Call>
py::tuple LibraryRgba(OpenSource& source, Call call) {
  uint8_t* pixels = nullptr;
  uint32_t width = 0, height = 0;
  source.RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
    return call(handle, &pixels, &width, &height, failure);
  });
  // Widened to size_t before multiplying, so that a large image cannot wrap in 32 bits; 48x48
  // gives 9216 bytes.
  const std::size_t size = std::size_t{width} * height * 4;
  return py::make_tuple(width, height, BytesOf(LibraryBuffer<uint8_t>(pixels), size));
}

// A group's name is its text when it has one, None for an icon file's group, and otherwise its
// integer id: id 1 with no text gives 1.
py::object GroupName(OpenSource& source, tesvarov_kind kind, std::size_t group) {
  uint16_t id = 0;
  const char* text = nullptr;
  const tesvarov_status status = source.Run(
      [&](tesvarov_source* handle) { return tesvarov_group_name(handle, group, &id, &text); });
  // tesvarov_group_name takes no failure record, so one is built from the status alone, with zero
  // code and detail.
  Check(status, tesvarov_failure{status, 0, 0});
  if (text != nullptr) return TextOf(text);
  if (kind == TESVAROV_KIND_ICON_FILE) return py::none();
  return py::int_(id);
}

}  // namespace

Image::Image(std::shared_ptr<OpenSource> source, std::size_t group, std::size_t index,
             const tesvarov_image_info& info)
    : source_(std::move(source)), group_(group), index_(index), info_(info) {}

py::bytes Image::Bytes() {
  return LibraryBytes(*source_, [this](tesvarov_source* handle, uint8_t** bytes, std::size_t* size,
                                       tesvarov_failure* failure) {
    return tesvarov_image_bytes(handle, group_, index_, bytes, size, failure);
  });
}

py::tuple Image::Rgba() {
  return LibraryRgba(*source_, [this](tesvarov_source* handle, uint8_t** pixels, uint32_t* width,
                                      uint32_t* height, tesvarov_failure* failure) {
    return tesvarov_image_rgba(handle, group_, index_, pixels, width, height, failure);
  });
}

// Reads, for example, <tesvarov.Image 32x32 32 bpp DIB, 4264 bytes>, taken from the info read when
// the group listed its images.
std::string Image::Describe() const {
  return "<tesvarov.Image " + std::to_string(info_.width) + "x" + std::to_string(info_.height) +
         " " + std::to_string(info_.bits_per_pixel) + " bpp " + (info_.is_png ? "PNG" : "DIB") +
         ", " + std::to_string(info_.size) + " bytes>";
}

Group::Group(std::shared_ptr<OpenSource> source, std::size_t index, py::object name)
    : source_(std::move(source)), index_(index), name_(std::move(name)) {}

py::list Group::Images() {
  // The cached list comes back as the same Python object each time, so later calls see any change
  // a caller makes to it.
  if (images_) return *images_;
  std::size_t count = 0;
  source_->RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
    return tesvarov_image_count(handle, index_, &count, failure);
  });
  py::list images;
  for (std::size_t image = 0; image < count; ++image) {
    tesvarov_image_info info{};
    source_->RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
      return tesvarov_image_info_of(handle, index_, image, &info, failure);
    });
    // Each Image shares the source and keeps its info as read now.
    images.append(Image(source_, index_, image, info));
  }
  // Cached only once every image's info has been read, so a failure part way raises and leaves the
  // next call to start over.
  images_ = images;
  return images;
}

py::bytes Group::Ico() {
  return LibraryBytes(*source_, [this](tesvarov_source* handle, uint8_t** bytes, std::size_t* size,
                                       tesvarov_failure* failure) {
    return tesvarov_group_ico(handle, index_, bytes, size, failure);
  });
}

py::bytes Group::Bmp() {
  return LibraryBytes(*source_, [this](tesvarov_source* handle, uint8_t** bytes, std::size_t* size,
                                       tesvarov_failure* failure) {
    return tesvarov_group_bmp(handle, index_, bytes, size, failure);
  });
}

std::string Group::Describe() const {
  // The name's repr gives <tesvarov.Group 'MAINICON'>, <tesvarov.Group 1> or <tesvarov.Group
  // None>.
  return "<tesvarov.Group " + py::repr(name_).cast<std::string>() + ">";
}

Source::Source(std::shared_ptr<OpenSource> source) : source_(std::move(source)) {
  // Raises ValueError if the source is already closed; a failing GroupName also raises out of the
  // constructor.
  kind_ = source_->Run([](tesvarov_source* handle) { return tesvarov_source_kind(handle); });
  const std::size_t count =
      source_->Run([](tesvarov_source* handle) { return tesvarov_group_count(handle); });
  for (std::size_t group = 0; group < count; ++group) {
    // Names are read now, one library call each, so reading groups later needs no call.
    groups_.append(Group(source_, group, GroupName(*source_, kind_, group)));
  }
}

const char* Source::KindName() const {
  // Any kind other than an icon file reads as MODULE.
  return kind_ == TESVAROV_KIND_ICON_FILE ? "ICON_FILE" : "MODULE";
}

py::object Source::kind() const { return py::handle(kindEnum).attr(KindName()); }

py::object Source::Resolved() {
  struct Copied {
    tesvarov_resolution resolution{};
    std::optional<std::string> file, prefix, windowsPath;
  };
  // The strings are copied inside the call, while the shared lock holds Close off, rather than
  // read through the pointers afterwards.
  const Copied copied = source_->Run([](tesvarov_source* handle) {
    Copied copy;
    // A failed call leaves the resolution zeroed and no strings.
    if (tesvarov_source_resolution(handle, &copy.resolution) != TESVAROV_OK) return copy;
    const auto text = [](const char* value) {
      return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    copy.file = text(copy.resolution.file);
    copy.prefix = text(copy.resolution.prefix);
    copy.windowsPath = text(copy.resolution.windows_path);
    return copy;
  });
  const tesvarov_resolution& resolution = copied.resolution;
  const char* kind = nullptr;
  switch (resolution.kind) {
    case TESVAROV_RESOLVED_LINK:
      kind = "link";
      break;
    case TESVAROV_RESOLVED_INTERNET_SHORTCUT:
      kind = "internet shortcut";
      break;
    case TESVAROV_RESOLVED_LOCATION:
      kind = "location";
      break;
    case TESVAROV_RESOLVED_INSTALLER:
      kind = "installer";
      break;
    case TESVAROV_RESOLVED_FILE:
    // A file read as itself, and any kind this switch does not name, give None.
    default:
      return py::none();
  }
  const py::module_ os = py::module_::import("os");
  // os.fsdecode turns the file system's bytes back into str, the reverse of os.fsencode.
  const auto pathOrNone = [&os](const std::optional<std::string>& text) -> py::object {
    if (!text) return py::none();
    return os.attr("fsdecode")(py::bytes(*text));
  };
  py::dict resolved;
  resolved["kind"] = kind;
  resolved["file"] = pathOrNone(copied.file);
  resolved["prefix"] = pathOrNone(copied.prefix);
  resolved["windows_path"] = pathOrNone(copied.windowsPath);
  // index and group are None unless the resolution marks them present.
  resolved["index"] =
      resolution.has_index != 0 ? py::object(py::int_(resolution.index)) : py::none();
  resolved["group"] =
      resolution.has_group != 0 ? py::object(py::int_(resolution.group)) : py::none();
  return resolved;
}

// The C call takes group before size, the reverse of the Python signature.
py::bytes Source::BestPng(uint32_t size, std::size_t group) {
  return LibraryBytes(*source_, [size, group](tesvarov_source* handle, uint8_t** bytes,
                                              std::size_t* byteCount, tesvarov_failure* failure) {
    return tesvarov_best_png(handle, group, size, bytes, byteCount, failure);
  });
}

py::tuple Source::BestRgba(uint32_t size, std::size_t group) {
  return LibraryRgba(
      *source_, [size, group](tesvarov_source* handle, uint8_t** pixels, uint32_t* width,
                              uint32_t* height, tesvarov_failure* failure) {
        return tesvarov_best_rgba(handle, group, size, pixels, width, height, failure);
      });
}

std::string Source::Describe() const {
  const std::size_t count = groups_.size();
  // Reads, for example, <tesvarov.Source MODULE, 1 group> or <tesvarov.Source ICON_FILE, 3 groups,
  // closed>.
  return std::string("<tesvarov.Source ") + KindName() + ", " + std::to_string(count) +
         (count == 1 ? " group" : " groups") + (closed() ? ", closed>" : ">");
}

void DefineSourceClasses(py::module_& module) {
  // Enum's functional API numbers a tuple of names from 1, so MODULE is 1 and ICON_FILE is 2.
  const py::object kinds = py::module_::import("enum").attr("Enum")(
      "Kind", py::make_tuple("MODULE", "ICON_FILE"), py::arg("module") = "tesvarov");
  kinds.attr("__doc__") = "What a source is: a module (PE or NE) or an icon file.";
  // kindEnum takes a reference of its own, so it stays valid after `kinds` goes out of scope.
  kindEnum = kinds.inc_ref().ptr();
  module.add_object("Kind", kinds);

  // Properties read the info the Image holds; only bytes and rgba call the library.
  py::class_<Image>(module, "Image", "One image of a group, as the source describes it.")
      .def_property_readonly("width", [](const Image& image) { return image.info().width; })
      .def_property_readonly("height", [](const Image& image) { return image.info().height; })
      .def_property_readonly("bits_per_pixel",
                             [](const Image& image) { return image.info().bits_per_pixel; })
      .def_property_readonly("is_png", [](const Image& image) { return image.info().is_png != 0; })
      .def_property_readonly(
          "size",
          [](const Image& image) {
            return py::make_tuple(image.info().width, image.info().height);
          },
          "(width, height) in pixels, as in Pillow.")
      .def_property_readonly(
          "byte_count", [](const Image& image) { return image.info().size; },
          "The number of bytes the source stores for the image.")
      .def_property_readonly("index", &Image::index)
      .def("bytes", &Image::Bytes, "The image as the source stores it: a DIB or a PNG file.")
      .def("rgba", &Image::Rgba,
           "The image drawn: (width, height, bytes), 4 bytes a pixel (RGBA, not premultiplied), "
           "rows from the top.")
      .def("__repr__", &Image::Describe);
  // Called once Image is registered with the module.
  DefineImageHashes(module);

  py::class_<Group>(module, "Group", "An icon group: a name and its images.")
      .def_property_readonly("index", &Group::index)
      .def_property_readonly("name", &Group::name,
                             "An int identifier, a str, or None for an icon file's one group.")
      .def_property_readonly("images", &Group::Images)
      .def("ico", &Group::Ico, "The group as the bytes of an .ico file.")
      .def("bmp", &Group::Bmp, "The group's first image as the bytes of a .bmp file.")
      .def("__repr__", &Group::Describe);
  DefineGroupHashes(module);

  py::class_<Source>(module, "Source", "An open icon file or module; also a context manager.")
      .def_property_readonly("kind", &Source::kind, "tesvarov.Kind.MODULE or .ICON_FILE.")
      .def_property_readonly("groups", &Source::groups,
                             "The icon groups, in the order the Windows loader enumerates them.")
      .def_property_readonly("closed", &Source::closed)
      .def_property_readonly("resolved", &Source::Resolved,
                             "For a shortcut (.lnk, .url) or a location \"path,index\": a dict "
                             "of kind, file (the file read), prefix (the Wine prefix), "
                             "windows_path, index and group (the group the index names, from "
                             "0, or None); None for a file read as itself.")
      .def("best_png", &Source::BestPng, py::arg("size"), py::arg("group") = 0,
           "The group's best image for size pixels, scaled down to fit, as PNG bytes.")
      .def("best_rgba", &Source::BestRgba, py::arg("size"), py::arg("group") = 0,
           "The same as (width, height, RGBA bytes), for PIL.Image.frombuffer.")
      .def("close", &Source::Close)
      .def("__enter__", [](py::object self) { return self; })
      .def("__exit__",
           [](Source& source, const py::args&) {
             // Closing again is harmless, so leaving a with-block after close() works; returning
             // False lets an exception raised in the block propagate.
             source.Close();
             return false;
           })
      .def("__repr__", &Source::Describe);
  DefineSourceVersionAndHash(module);
}

}  // namespace tesvarov::python
