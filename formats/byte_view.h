// A read-only view of untrusted bytes: every read names an offset and either
// gives a value or says that it does not fit. Nothing reads past the end,
// and offsets are taken wide so that a caller's sum cannot wrap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tesvarov::formats {

class ByteView {
 public:
  constexpr ByteView() = default;
  constexpr explicit ByteView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  constexpr uint64_t size() const { return bytes_.size(); }
  constexpr bool empty() const { return bytes_.empty(); }
  constexpr std::span<const uint8_t> bytes() const { return bytes_; }

  // True when [offset, offset + count) lies in the view.
  constexpr bool Holds(uint64_t offset, uint64_t count) const {
    return offset <= size() && count <= size() - offset;
  }

  std::optional<uint8_t> U8(uint64_t offset) const {
    if (!Holds(offset, 1)) return std::nullopt;
    return At(offset);
  }
  std::optional<uint16_t> Le16(uint64_t offset) const {
    if (!Holds(offset, 2)) return std::nullopt;
    return static_cast<uint16_t>(At(offset) | (At(offset + 1) << 8));
  }
  std::optional<uint32_t> Le32(uint64_t offset) const {
    if (!Holds(offset, 4)) return std::nullopt;
    const uint8_t* at = &At(offset);
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
  }
  std::optional<int32_t> LeI32(uint64_t offset) const {
    const std::optional<uint32_t> value = Le32(offset);
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
  }
  std::optional<uint32_t> Be32(uint64_t offset) const {
    if (!Holds(offset, 4)) return std::nullopt;
    const uint8_t* at = &At(offset);
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | static_cast<uint32_t>(at[3]);
  }

  // Exactly `count` bytes from `offset`, or none when they are not all here.
  std::optional<ByteView> Sub(uint64_t offset, uint64_t count) const {
    if (!Holds(offset, count)) return std::nullopt;
    return ByteView(bytes_.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
  }
  // Everything from `offset` on, or none when `offset` lies past the end.
  std::optional<ByteView> From(uint64_t offset) const {
    if (offset > size()) return std::nullopt;
    return ByteView(bytes_.subspan(static_cast<size_t>(offset)));
  }
  // The first `count` bytes, or all of them when there are fewer.
  ByteView Prefix(uint64_t count) const {
    return ByteView(bytes_.first(static_cast<size_t>(count < size() ? count : size())));
  }

  // True when the bytes at `offset` are exactly `expected`.
  bool Matches(uint64_t offset, std::span<const uint8_t> expected) const {
    if (!Holds(offset, expected.size())) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (At(offset + i) != expected[i]) return false;
    }
    return true;
  }
  bool Matches(uint64_t offset, std::string_view expected) const {
    if (!Holds(offset, expected.size())) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (At(offset + i) != static_cast<uint8_t>(expected[i])) return false;
    }
    return true;
  }

 private:
  // Only after Holds(): the offset is then below size(), which fits size_t,
  // and the bytes the caller reads from the address are in the view.
  const uint8_t& At(uint64_t offset) const { return bytes_[static_cast<size_t>(offset)]; }

  std::span<const uint8_t> bytes_;
};

}  // namespace tesvarov::formats
