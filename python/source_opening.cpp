/*
 * Turns the argument of tesvarov.open into a shared OpenSource. OpenAnySource picks one opener by
 * the argument's kind. Each opener prepares plain C strings or a buffer while holding the GIL,
 * then calls the library through OpenUnlocked with the GIL released. The resulting OpenSource
 * keeps the library handle together with the input that must stay alive while the source is open
 * (exported buffer, duplicated descriptor, file object) and the filename that failures report.
 */
#include "python/source_opening.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <tesvarov/tesvarov.h>

#include "python/failures.h"

namespace py = pybind11;

namespace tesvarov::python {
namespace {

// Opens with the GIL released; raises the library's failure.
template <typename Open>
SourceHandle OpenUnlocked(Open&& open, const py::object& filename) {
  tesvarov_source* opened = nullptr;
  tesvarov_failure failure{};
  tesvarov_status status = TESVAROV_OK;
  {
    // Nothing inside the lambda may touch Python objects while the GIL is released, which is why
    // callers encode paths and export buffers beforehand.
    py::gil_scoped_release unlocked;
    status = open(&opened, &failure);
  }
  // Wrapped before Check so that whatever the library handed back is already owned by SourceHandle
  // when Check raises.
  SourceHandle handle(opened);
  Check(status, failure, filename);
  return handle;
}

std::shared_ptr<OpenSource> OpenPath(const py::object& given, const py::object& prefixGiven) {
  const py::module_ os = py::module_::import("os");
  const py::object filename = os.attr("fspath")(given);
  // fspath accepts str, bytes or os.PathLike; fsencode then gives the bytes the filesystem uses,
  // while filename keeps the fspath result for error messages.
  const std::string path = os.attr("fsencode")(filename).cast<std::string>();
  // A NUL would end the C string early, so it is refused here rather than passed on.
  if (path.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  std::optional<std::string> prefix;
  if (!prefixGiven.is_none()) {
    prefix = os.attr("fsencode")(os.attr("fspath")(prefixGiven)).cast<std::string>();
    if (prefix->find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  }
  SourceHandle handle = OpenUnlocked(
      [&](tesvarov_source** source, tesvarov_failure* failure) {
        return tesvarov_open_path_in_prefix(path.c_str(), prefix ? prefix->c_str() : nullptr,
                                            source, failure);
      },
      filename);
  return std::make_shared<OpenSource>(std::move(handle), HeldInput{}, filename);
}

// The export lives in a unique_ptr so data stays at the same address when it moves into HeldInput;
// content is kept beside it, so the Python object lives as long as the source.
std::shared_ptr<OpenSource> OpenContent(const py::object& content, const py::object& filename) {
  auto bytes = std::make_unique<BufferExport>(content);
  const void* data = bytes->data();
  const std::size_t size = bytes->size();
  SourceHandle handle = OpenUnlocked(
      [&](tesvarov_source** source, tesvarov_failure* failure) {
        return tesvarov_open_memory(data, size, nullptr, source, failure);
      },
      filename);
  return std::make_shared<OpenSource>(std::move(handle),
                                      HeldInput{content, std::move(bytes), nullptr}, filename);
}

// A file object's name, when it has one that names a file (str or bytes).
py::object FileName(const py::object& file) {
  py::object name = py::getattr(file, "name", py::none());
  if (py::isinstance<py::str>(name) || py::isinstance<py::bytes>(name)) return name;
  return py::none();
}

std::shared_ptr<OpenSource> OpenDescriptor(const py::object& file, int given) {
  const py::object filename = FileName(file);
  HeldInput input{file, nullptr, std::make_unique<DuplicatedDescriptor>(given)};
  const int descriptor = input.descriptor->get();
  // A negative value means the duplicate could not be made; its error code becomes a
  // TESVAROV_CANNOT_OPEN failure.
  if (descriptor < 0) {
    const auto code = static_cast<uint32_t>(input.descriptor->error());
    RaiseFailure(TESVAROV_CANNOT_OPEN, {TESVAROV_CANNOT_OPEN, code, 0}, filename);
  }
  std::string name;
  if (!filename.is_none()) {
    name = py::module_::import("os").attr("fsencode")(filename).cast<std::string>();
  }
  // Unlike a path, an empty name or one holding a NUL is not an error: the library is then given
  // no name.
  const char* namePointer =
      name.empty() || name.find('\0') != std::string::npos ? nullptr : name.c_str();
  SourceHandle handle = OpenUnlocked(
      [&](tesvarov_source** source, tesvarov_failure* failure) {
        return tesvarov_open_fd(descriptor, namePointer, source, failure);
      },
      filename);
  return std::make_shared<OpenSource>(std::move(handle), std::move(input), filename);
}

// The descriptor of a file object that has a real one: not an io.BytesIO,
// and fileno() answers (io.UnsupportedOperation, an OSError, says it has none).
std::optional<int> DescriptorOf(const py::object& file) {
  if (!py::hasattr(file, "fileno")) return std::nullopt;
  if (py::isinstance(file, py::module_::import("io").attr("BytesIO"))) return std::nullopt;
  try {
    return py::int_(file.attr("fileno")()).cast<int>();
  } catch (py::error_already_set& refusal) {
    // io.UnsupportedOperation derives from OSError, so a file object without a real descriptor
    // falls through to read(); other exceptions propagate.
    if (refusal.matches(PyExc_OSError)) return std::nullopt;
    throw;
  }
}

std::string TypeName(const py::handle& object) {
  return py::str(py::type::handle_of(object).attr("__name__")).cast<std::string>();
}

}  // namespace

std::shared_ptr<OpenSource> OpenAnySource(const py::object& given, const py::object& data,
                                          const py::object& prefix) {
  // Checks run in this order: prefix only with a path, then data= alone, then a path, a real
  // descriptor, read(), and a bare buffer. Bytes count as a path, so open(b'x.ico') opens that
  // file, while a bytearray or memoryview reaches the buffer check below.
  if (!prefix.is_none() && !(py::isinstance<py::str>(given) || py::isinstance<py::bytes>(given) ||
                             py::hasattr(given, "__fspath__"))) {
    throw py::type_error("tesvarov.open takes prefix= with a path alone");
  }
  if (!data.is_none()) {
    if (!given.is_none()) throw py::type_error("tesvarov.open takes a source or data=, not both");
    return OpenContent(data, py::none());
  }
  if (py::isinstance<py::str>(given) || py::isinstance<py::bytes>(given) ||
      py::hasattr(given, "__fspath__")) {
    return OpenPath(given, prefix);
  }
  if (const std::optional<int> descriptor = DescriptorOf(given)) {
    return OpenDescriptor(given, *descriptor);
  }
  if (py::hasattr(given, "read")) {
    const py::object content = given.attr("read")();
    // A text-mode file's read() gives a str, which has no buffer, so this raises with str as the
    // type name.
    if (PyObject_CheckBuffer(content.ptr()) == 0) {
      throw py::type_error("tesvarov.open needs a binary file object: read() gave " +
                           TypeName(content));
    }
    return OpenContent(content, FileName(given));
  }
  if (PyObject_CheckBuffer(given.ptr()) != 0) {
    throw py::type_error("tesvarov.open takes content as data=" + TypeName(given) +
                         "(...), not as the source: only str, bytes and os.PathLike are paths");
  }
  throw py::type_error(
      "tesvarov.open takes a path (str, bytes or os.PathLike), a binary file object or "
      "data=bytes, not " +
      TypeName(given));
}

}  // namespace tesvarov::python
