/*
 * Adds version and hash methods to the Image, Group and Source classes that DefineSourceClasses
 * registered, and registers tesvarov.Version. Each function borrows the already-registered class
 * from the module, so these must run after DefineSourceClasses. Every library call goes through
 * RunChecked on the shared OpenSource. Results become hexadecimal text or a Version object filled
 * field by field.
 */
#include "python/version_and_hashes.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

#include "python/library_buffer.h"
#include "python/library_text.h"
#include "python/source_objects.h"

namespace py = pybind11;

namespace tesvarov::python {
namespace {

// A module's version resource as Python sees it: texts (str or None) and
// numbers.
struct Version {
  // Kept as Python objects so each text can be a str or None, as VersionText returns.
  py::object name, fileDescription, productName, companyName, fileVersion, productVersion;
  py::object fixedFileVersion, fixedProductVersion;  // (major, minor, build, revision) or None
  // Copied from tesvarov_version_numbers; they stay zero until VersionOf sets them.
  uint16_t language = 0;
  uint16_t codePage = 0;
};

py::object VersionText(OpenSource& source, tesvarov_version_field field) {
  // Stays null when the library sets no text, which becomes None below.
  char* text = nullptr;
  source.RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
    return tesvarov_version_text(handle, field, &text, failure);
  });
  // Made before the null check so the returned text is held on both return paths.
  const LibraryBuffer<char> held(text);
  if (text == nullptr) return py::none();
  return TextOf(text);
}

py::object Numbers(const uint16_t (&parts)[4]) {
  return py::make_tuple(parts[0], parts[1], parts[2], parts[3]);
}

py::object VersionOf(Source& source) {
  OpenSource& open = source.source();
  tesvarov_version_numbers numbers{};
  open.RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
    return tesvarov_version_numbers_of(handle, &numbers, failure);
  });
  // Without a version resource, the six text queries are skipped entirely.
  if (numbers.has_version == 0) return py::none();
  Version version;
  version.name = VersionText(open, TESVAROV_VERSION_DISPLAY_NAME);
  version.fileDescription = VersionText(open, TESVAROV_VERSION_FILE_DESCRIPTION);
  version.productName = VersionText(open, TESVAROV_VERSION_PRODUCT_NAME);
  version.companyName = VersionText(open, TESVAROV_VERSION_COMPANY_NAME);
  version.fileVersion = VersionText(open, TESVAROV_VERSION_FILE_VERSION);
  version.productVersion = VersionText(open, TESVAROV_VERSION_PRODUCT_VERSION);
  // The fixed numbers are tested separately from has_version; without them, both tuples become
  // None.
  version.fixedFileVersion = numbers.has_fixed ? Numbers(numbers.file_version) : py::none();
  version.fixedProductVersion = numbers.has_fixed ? Numbers(numbers.product_version) : py::none();
  version.language = numbers.language;
  version.codePage = numbers.code_page;
  // The cast needs Version registered with pybind11, which DefineSourceVersionAndHash does before
  // it adds version().
  return py::cast(std::move(version));
}

std::string HexOf(const std::array<uint8_t, 32>& digest) {
  std::string text;
  // Three chars hold two hex digits and the NUL snprintf writes; a byte 0x0a appends "0a", so 32
  // bytes give 64 characters.
  char pair[3];
  for (uint8_t byte : digest) {
    (void)std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

std::string DhashText(uint64_t hash) {
  // Sixteen digits plus the NUL; a hash of 0x1f prints as 000000000000001f, zero-padded to full
  // width.
  char text[17];
  (void)std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

}  // namespace

void DefineImageHashes(py::module_& module) {
  // Borrows the class object registered under the name Image; module.attr raises if it is not
  // there yet.
  auto images = py::reinterpret_borrow<py::class_<Image>>(module.attr("Image"));
  images
      .def(
          "sha256",
          [](const Image& image) {
            // Zero-filled first; the library call writes the 32 digest bytes into it.
            std::array<uint8_t, 32> digest{};
            image.source().RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
              return tesvarov_image_sha256(handle, image.group(), image.index(), digest.data(),
                                           failure);
            });
            return HexOf(digest);
          },
          "SHA-256 of the image's bytes as the source stores them, in hexadecimal.")
      .def(
          "dhash",
          [](const Image& image) {
            uint64_t hash = 0;
            image.source().RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
              return tesvarov_image_dhash(handle, image.group(), image.index(), &hash, failure);
            });
            return DhashText(hash);
          },
          "The image's difference hash as the triage tools compute an icon's: 16 hexadecimal "
          "digits.");
}

void DefineGroupHashes(py::module_& module) {
  auto groups = py::reinterpret_borrow<py::class_<Group>>(module.attr("Group"));
  groups.def(
      "sha256",
      [](const Group& group) {
        std::array<uint8_t, 32> digest{};
        group.source().RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
          return tesvarov_group_sha256(handle, group.index(), digest.data(), failure);
        });
        return HexOf(digest);
      },
      "SHA-256 of the group's .ico file (the bytes of ico()), in hexadecimal.");
}

void DefineSourceVersionAndHash(py::module_& module) {
  py::class_<Version>(module, "Version",
                      "A module's own name and version, in the string table Windows' shell shows "
                      "a user of this system's language.")
      .def_readonly("name", &Version::name,
                    "The program's name: the file description, else the product name, or None.")
      .def_readonly("file_description", &Version::fileDescription)
      .def_readonly("product_name", &Version::productName)
      .def_readonly("company_name", &Version::companyName)
      .def_readonly("file_version", &Version::fileVersion)
      .def_readonly("product_version", &Version::productVersion)
      .def_readonly("fixed_file_version", &Version::fixedFileVersion,
                    "(major, minor, build, revision) from VS_FIXEDFILEINFO, or None.")
      .def_readonly("fixed_product_version", &Version::fixedProductVersion)
      .def_readonly("language", &Version::language, "The chosen table's language identifier.")
      .def_readonly("code_page", &Version::codePage)
      .def("__repr__", [](const Version& version) {
        // Shows only the name's repr, such as <tesvarov.Version None> when the module has no name
        // text.
        return "<tesvarov.Version " + py::repr(version.name).cast<std::string>() + ">";
      });

  auto sources = py::reinterpret_borrow<py::class_<Source>>(module.attr("Source"));
  sources
      .def("version", &VersionOf,
           "The module's version resource as a tesvarov.Version, or None when it has none (an "
           "icon file never has).")
      .def(
          "main_icon_dhash",
          [](Source& source) {
            uint64_t hash = 0;
            source.source().RunChecked([&](tesvarov_source* handle, tesvarov_failure* failure) {
              // nullptr: the call's third output is not wanted here.
              return tesvarov_main_icon_dhash(handle, &hash, nullptr, failure);
            });
            return DhashText(hash);
          },
          "The difference hash of the first group's largest image, as VirusTotal's main_icon "
          "dhash and CAPE's icon_dhash: 16 hexadecimal digits.");
}

}  // namespace tesvarov::python
