// tesvarov.Source, Group and Image: the typed view of an open source. A
// Group and an Image share their Source's open source, so they stay usable
// while it is open, whatever becomes of the Source object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <pybind11/pybind11.h>
#include <tesvarov/tesvarov.h>

#include "python/open_source.h"

namespace tesvarov::python {

class Image {
 public:
  Image(std::shared_ptr<OpenSource> source, std::size_t group, std::size_t index,
        const tesvarov_image_info& info);

  const tesvarov_image_info& info() const { return info_; }
  std::size_t index() const { return index_; }
  std::size_t group() const { return group_; }
  OpenSource& source() const { return *source_; }
  // The image as the source stores it: a DIB with its mask, or a PNG file.
  pybind11::bytes Bytes();
  // (width, height, RGBA bytes), rows from the top.
  pybind11::tuple Rgba();
  std::string Describe() const;

 private:
  std::shared_ptr<OpenSource> source_;
  std::size_t group_;
  std::size_t index_;
  tesvarov_image_info info_;
};

class Group {
 public:
  Group(std::shared_ptr<OpenSource> source, std::size_t index, pybind11::object name);

  std::size_t index() const { return index_; }
  OpenSource& source() const { return *source_; }
  // An int, a str, or None for an icon file's one group.
  const pybind11::object& name() const { return name_; }
  // Read at the first call; a group that cannot be read raises here.
  pybind11::list Images();
  pybind11::bytes Ico();
  pybind11::bytes Bmp();
  std::string Describe() const;

 private:
  std::shared_ptr<OpenSource> source_;
  std::size_t index_;
  pybind11::object name_;
  std::optional<pybind11::list> images_;
};

class Source {
 public:
  explicit Source(std::shared_ptr<OpenSource> source);

  // A member of tesvarov.Kind.
  pybind11::object kind() const;
  const pybind11::list& groups() const { return groups_; }
  pybind11::bytes BestPng(uint32_t size, std::size_t group);
  pybind11::tuple BestRgba(uint32_t size, std::size_t group);
  // What a path resolved to, for a shortcut or a location; None for a file
  // read as itself.
  pybind11::object Resolved();
  void Close() { source_->Close(); }
  bool closed() const { return source_->closed(); }
  OpenSource& source() const { return *source_; }
  std::string Describe() const;
  // For calls defined beside the class (menu_icons.cpp).
  OpenSource& opened() { return *source_; }

 private:
  const char* KindName() const;

  std::shared_ptr<OpenSource> source_;
  tesvarov_kind kind_;
  pybind11::list groups_;
};

// Adds Source, Group and Image to the module.
void DefineSourceClasses(pybind11::module_& module);

}  // namespace tesvarov::python
