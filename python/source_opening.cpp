#include "python/source_opening.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <tesvarov/tesvarov.h>

#include "python/failures.h"

namespace py = pybind11;

namespace tesvarov::python {
namespace {

// Opens with the GIL released; raises the library's failure.
template <typename Open>
SourceHandle OpenUnlocked(Open&& open) {
  tesvarov_source* opened = nullptr;
  tesvarov_failure failure{};
  tesvarov_status status = TESVAROV_OK;
  {
    py::gil_scoped_release unlocked;
    status = open(&opened, &failure);
  }
  SourceHandle handle(opened);
  Check(status, failure);
  return handle;
}

std::shared_ptr<OpenSource> OpenPath(const py::bytes& encoded) {
  const std::string path = encoded;
  if (path.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  SourceHandle handle = OpenUnlocked([&](tesvarov_source** source, tesvarov_failure* failure) {
    return tesvarov_open_path(path.c_str(), source, failure);
  });
  return std::make_shared<OpenSource>(std::move(handle), HeldInput{});
}

std::shared_ptr<OpenSource> OpenContent(const py::object& content) {
  auto bytes = std::make_unique<BufferExport>(content);
  const void* data = bytes->data();
  const std::size_t size = bytes->size();
  SourceHandle handle = OpenUnlocked([&](tesvarov_source** source, tesvarov_failure* failure) {
    return tesvarov_open_memory(data, size, nullptr, source, failure);
  });
  return std::make_shared<OpenSource>(std::move(handle),
                                      HeldInput{content, std::move(bytes), nullptr});
}

std::shared_ptr<OpenSource> OpenFileObject(const py::object& file) {
  const int given = py::int_(file.attr("fileno")()).cast<int>();
  HeldInput input{file, nullptr, std::make_unique<DuplicatedDescriptor>(given)};
  const int descriptor = input.descriptor->get();
  if (descriptor < 0) {
    const auto code = static_cast<uint32_t>(input.descriptor->error());
    RaiseFailure(TESVAROV_CANNOT_OPEN, {TESVAROV_CANNOT_OPEN, code, 0});
  }
  std::string name;
  const py::object fileName = py::getattr(file, "name", py::none());
  if (py::isinstance<py::str>(fileName) || py::isinstance<py::bytes>(fileName)) {
    name = py::module_::import("os").attr("fsencode")(fileName).cast<std::string>();
  }
  const char* namePointer =
      name.empty() || name.find('\0') != std::string::npos ? nullptr : name.c_str();
  SourceHandle handle = OpenUnlocked([&](tesvarov_source** source, tesvarov_failure* failure) {
    return tesvarov_open_fd(descriptor, namePointer, source, failure);
  });
  return std::make_shared<OpenSource>(std::move(handle), std::move(input));
}

bool HoldsNul(const py::bytes& bytes) {
  const std::string_view view = bytes;
  return view.find('\0') != std::string_view::npos;
}

}  // namespace

std::shared_ptr<OpenSource> OpenAnySource(const py::object& given) {
  if (py::isinstance<py::str>(given) || py::hasattr(given, "__fspath__")) {
    return OpenPath(py::module_::import("os").attr("fsencode")(given));
  }
  if (py::isinstance<py::bytes>(given)) {
    const auto bytes = py::reinterpret_borrow<py::bytes>(given);
    return HoldsNul(bytes) ? OpenContent(given) : OpenPath(bytes);
  }
  if (PyObject_CheckBuffer(given.ptr()) != 0) return OpenContent(given);
  if (py::hasattr(given, "fileno")) return OpenFileObject(given);
  throw py::type_error(
      "tesvarov.open takes a path (str, bytes or os.PathLike), a file object or the "
      "content as bytes, bytearray or memoryview, not " +
      py::str(py::type::handle_of(given).attr("__name__")).cast<std::string>());
}

}  // namespace tesvarov::python
