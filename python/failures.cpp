/*
 * Turns a library status and its failure record into a raised Python exception of a class built at
 * import. DefineFailureClasses must run first: it creates tesvarov.Error and, from the kind table,
 * one subclass per kind, and stores them in errorClass and kindClasses. RaiseFailure maps the
 * status through the status table to a kind and builds the exception with the library's words as
 * its message. It sets status, system_code and detail on the exception and throws it to pybind11.
 * A status missing from the table raises tesvarov.Error itself, with a name made from its number.
 */
#include "python/failures.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>

#include "python/library_buffer.h"
#include "python/library_text.h"

namespace py = pybind11;

namespace tesvarov::python {
namespace {

// Each kind indexes both the kind table and kindClasses, so these names must follow the table's
// rows in order; kCount sizes both and, as a parent, stands for tesvarov.Error.
enum class Kind : std::size_t {
  kInvalidArgument,
  kUnreadable,
  kFileNotFound,
  kAccessDenied,
  kIsAFolder,
  kOutOfMemory,
  kNotAnIconSource,
  kMalformed,
  kNoIcon,
  kNoImage,
  kCannotDraw,
  kUnsupported,
  kCount
};

struct KindClass {
  const char* name;
  const char* doc;
  Kind parent;        // kCount: tesvarov.Error itself
  PyObject* builtIn;  // a built-in exception it also is, or null
  int defaultErrno;   // the errno of the kind when the system gave none, or 0
};

// A file that cannot be read is an OSError, as Python's open() raises it:
// FileNotFoundError, PermissionError and IsADirectoryError where the kind
// is one of those, a plain OSError for the others. Parents come first.
const std::array<KindClass, static_cast<std::size_t>(Kind::kCount)> kKindClasses = {{
    {"InvalidArgument", "An argument the library refuses: a size of 0, a group beyond the count.",
     Kind::kCount, PyExc_ValueError, 0},
    {"Unreadable",
     "The file cannot be read: not found, access denied, in use, a folder, a refused read. "
     "Also an OSError, with errno, strerror (the library's words) and filename.",
     Kind::kCount, PyExc_OSError, 0},
    {"FileNotFound", "No file of that name; also a FileNotFoundError.", Kind::kUnreadable,
     PyExc_FileNotFoundError, ENOENT},
    {"AccessDenied", "The file may not be read; also a PermissionError.", Kind::kUnreadable,
     PyExc_PermissionError, EACCES},
    {"IsAFolder", "A folder, not a file; also an IsADirectoryError.", Kind::kUnreadable,
     PyExc_IsADirectoryError, EISDIR},
    {"OutOfMemory", "The library ran out of memory.", Kind::kCount, PyExc_MemoryError, 0},
    {"NotAnIconSource", "Neither an icon file nor a module.", Kind::kCount, nullptr, 0},
    {"Malformed",
     "Bytes that break their own layout: truncated, a bad signature or header, a looping "
     "resource directory, too large, an image the group names but the module lacks.",
     Kind::kCount, nullptr, 0},
    {"NoIcon", "A module without icon groups.", Kind::kCount, nullptr, 0},
    {"NoImage", "A group without images, or none fit for what was asked.", Kind::kCount, nullptr,
     0},
    {"CannotDraw", "An image that cannot be drawn or encoded as PNG.", Kind::kCount, nullptr, 0},
    {"Unsupported", "Not offered by this build of the library.", Kind::kCount, nullptr, 0},
}};

// Maps each status to the name shown in `status` and to the kind whose class is raised; several
// statuses share a kind: truncated and bad_signature, for one, both raise Malformed.
struct StatusName {
  tesvarov_status status;
  const char* name;
  Kind kind;
};

const StatusName kStatusNames[] = {
    {TESVAROV_INVALID_ARGUMENT, "invalid_argument", Kind::kInvalidArgument},
    {TESVAROV_CANNOT_OPEN, "cannot_open", Kind::kUnreadable},
    {TESVAROV_NOT_FOUND, "not_found", Kind::kFileNotFound},
    {TESVAROV_ACCESS_DENIED, "access_denied", Kind::kAccessDenied},
    {TESVAROV_IN_USE, "in_use", Kind::kUnreadable},
    {TESVAROV_IS_FOLDER, "is_folder", Kind::kIsAFolder},
    {TESVAROV_READ_FAILED, "read_failed", Kind::kUnreadable},
    {TESVAROV_OUT_OF_MEMORY, "out_of_memory", Kind::kOutOfMemory},
    {TESVAROV_NOT_AN_ICON_SOURCE, "not_an_icon_source", Kind::kNotAnIconSource},
    {TESVAROV_TRUNCATED, "truncated", Kind::kMalformed},
    {TESVAROV_BAD_SIGNATURE, "bad_signature", Kind::kMalformed},
    {TESVAROV_BAD_HEADER, "bad_header", Kind::kMalformed},
    {TESVAROV_DIRECTORY_LOOP, "directory_loop", Kind::kMalformed},
    {TESVAROV_TOO_LARGE, "too_large", Kind::kMalformed},
    {TESVAROV_NO_ICON, "no_icon", Kind::kNoIcon},
    {TESVAROV_NO_SUCH_RESOURCE, "no_such_resource", Kind::kMalformed},
    {TESVAROV_NO_IMAGE, "no_image", Kind::kNoImage},
    {TESVAROV_CANNOT_DRAW, "cannot_draw", Kind::kCannotDraw},
    {TESVAROV_NO_PNG_LIBRARY, "no_png_library", Kind::kCannotDraw},
    {TESVAROV_CANNOT_ENCODE, "cannot_encode", Kind::kCannotDraw},
    {TESVAROV_UNSUPPORTED, "unsupported", Kind::kUnsupported},
    {TESVAROV_WRITE_FAILED, "write_failed", Kind::kUnreadable},
    {TESVAROV_LINK_TO_LINK, "link_to_link", Kind::kNotAnIconSource},
    {TESVAROV_NO_WINE_PREFIX, "no_wine_prefix", Kind::kFileNotFound},
    {TESVAROV_NAMES_NO_ICON, "names_no_icon", Kind::kNotAnIconSource},
    {TESVAROV_NO_ICON_TABLE, "no_icon_table", Kind::kNoIcon},
    {TESVAROV_BROKEN_INSTALLER, "broken_installer", Kind::kMalformed},
};

// The classes live as long as the module, which an interpreter never
// unloads; the module's attributes hold the references.
PyObject* errorClass = nullptr;
// Filled in table order, so a parent's slot is read only after its own row has run; in the table,
// Unreadable comes before its three children.
std::array<PyObject*, static_cast<std::size_t>(Kind::kCount)> kindClasses{};

// The returned pointer is borrowed and kept alive by the module's attribute; a null from Python
// leaves its error set, which error_already_set picks up.
PyObject* NewClass(py::module_& module, const char* name, const char* doc, PyObject* bases) {
  const std::string qualified = std::string("tesvarov.") + name;
  PyObject* created = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases, nullptr);
  if (created == nullptr) throw py::error_already_set();
  module.add_object(name, py::handle(created));  // the module takes the new reference
  return created;
}

}  // namespace

void DefineFailureClasses(py::module_& module) {
  errorClass = NewClass(module, "Error",
                        "Every failure of tesvarov. `status` names it (\"not_found\"), "
                        "`system_code` is the system's errno or 0, `detail` a finer reason "
                        "for images that cannot be drawn.",
                        PyExc_Exception);
  // Class-level defaults, so any instance reads None, 0 and 0 until RaiseFailure sets its own.
  py::handle error(errorClass);
  error.attr("status") = py::none();
  error.attr("system_code") = 0;
  error.attr("detail") = 0;
  for (std::size_t kind = 0; kind < kKindClasses.size(); ++kind) {
    const KindClass& entry = kKindClasses[kind];
    // FileNotFound, for one, gets the bases (Unreadable, FileNotFoundError), so it is caught as
    // either.
    const py::handle parent = entry.parent == Kind::kCount
                                  ? error
                                  : py::handle(kindClasses[static_cast<std::size_t>(entry.parent)]);
    py::tuple bases = entry.builtIn == nullptr ? py::make_tuple(parent)
                                               : py::make_tuple(parent, py::handle(entry.builtIn));
    kindClasses[kind] = NewClass(module, entry.name, entry.doc, bases.ptr());
  }
}

namespace {

// The exception's arguments. An OSError takes (errno, strerror, filename),
// so that str() reads as Python's own ("[Errno 2] the file does not exist:
// 'app.exe'") with the library's words as its strerror.
py::object NewException(PyObject* type, const KindClass* entry, const tesvarov_failure& failure,
                        const py::str& words, py::handle filename) {
  const bool isOsError = PyObject_IsSubclass(type, PyExc_OSError) == 1;
  // The system's errno comes first, then the kind's default: not_found with system_code 0 still
  // gets ENOENT, and a status outside the table gets 0.
  const int code = failure.system_code != 0 ? static_cast<int>(failure.system_code)
                   : entry != nullptr       ? entry->defaultErrno
                                            : 0;
  py::tuple arguments = py::make_tuple(words);
  // OSError reads errno and strerror from two arguments and filename from a third, which is passed
  // only when there is a filename.
  if (isOsError && code != 0) {
    arguments =
        filename.is_none() ? py::make_tuple(code, words) : py::make_tuple(code, words, filename);
  }
  py::object exception =
      py::reinterpret_steal<py::object>(PyObject_CallObject(type, arguments.ptr()));
  if (!exception) throw py::error_already_set();
  // Built from the words alone, the exception has no strerror or filename of its own, so both are
  // set by hand.
  if (isOsError && code == 0) {
    exception.attr("strerror") = words;
    exception.attr("filename") = filename;
  }
  return exception;
}

}  // namespace

void RaiseFailure(tesvarov_status status, const tesvarov_failure& given, py::handle filename) {
  // A copy, so that a record left at TESVAROV_OK can take the returned status.
  tesvarov_failure failure = given;
  if (failure.status == TESVAROV_OK) failure.status = status;

  PyObject* type = errorClass;
  const KindClass* entry = nullptr;
  std::string name = "status_" + std::to_string(static_cast<int>(failure.status));
  // The first row with this status decides the class, the kind row and the name.
  for (const StatusName& known : kStatusNames) {
    if (known.status == failure.status) {
      type = kindClasses[static_cast<std::size_t>(known.kind)];
      entry = &kKindClasses[static_cast<std::size_t>(known.kind)];
      name = known.name;
      break;
    }
  }

  // The library's description of this failure comes first and is freed with the buffer; when there
  // is none, the status's own text is used.
  const LibraryBuffer<char> text(tesvarov_failure_text(&failure));
  const char* message = text ? text.get() : tesvarov_status_text(failure.status);
  // A null filename handle becomes None, which NewException reads as no filename.
  py::object exception =
      NewException(type, entry, failure, TextOf(message), filename ? filename : py::none());
  exception.attr("status") = name;
  exception.attr("system_code") = failure.system_code;
  exception.attr("detail") = failure.detail;
  // The instance is set as the current error, and error_already_set fetches it, so pybind11 hands
  // this exact object to the caller.
  PyErr_SetObject(type, exception.ptr());
  throw py::error_already_set();
}

}  // namespace tesvarov::python
