/*
 * Checks the icon engine against what raw bytes say, for input that may be malformed on purpose.
 * Each Check function works out from the file or resource bytes alone whether the engine must
 * accept or refuse, and with which failure, then compares that with the engine's answer. It
 * returns an empty string when they agree and otherwise one sentence naming the first
 * disagreement. CheckImage is applied to every image of each accepted set. Written files are read
 * back through the same platform and again through the engine's own reader.
 */
#include "tests/support/hostile_input_checks.h"

#include <cstring>
#include <optional>

#include "formats/byte_store.h"
#include "formats/byte_view.h"
#include "formats/dib_layout.h"
#include "formats/icon_group_directory.h"
#include "iconengine/bmp_file_writer.h"
#include "iconengine/extract_file_icon.h"
#include "iconengine/ico_file_reader.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/failure_text.h"
#include "platform/resource_names.h"
#include "platform/source.h"

namespace tesvarov::testing {
namespace {

// Fields of bytes that the checks read independently of the engine; a
// field that is not there reads as 0.
uint16_t Le16At(std::span<const uint8_t> bytes, uint64_t offset) {
  return formats::ByteView(bytes).Le16(offset).value_or(0);
}
uint32_t Le32At(std::span<const uint8_t> bytes, uint64_t offset) {
  return formats::ByteView(bytes).Le32(offset).value_or(0);
}

std::string ImageText(uint32_t index, const std::string& what) {
  return "image " + std::to_string(index) + ": " + what;
}

// Copies the image's block so that a later comparison can tell whether a call changed the image.
std::vector<uint8_t> BytesOf(const IconImage& image) {
  return std::vector<uint8_t>(image.bits.data(), image.bits.data() + image.byteCount);
}

// Comparing the lengths first keeps memcmp within both sides, and an empty expected block skips
// memcmp entirely.
bool SameBytes(const IconImage& image, std::span<const uint8_t> expected) {
  return image.byteCount == expected.size() &&
         (expected.empty() ||
          std::memcmp(image.bits.data(), expected.data(), expected.size()) == 0);
}

// The image's bytes as the .ico writer puts them in a file.
std::vector<uint8_t> AsWrittenToIco(const IconImage& image) {
  std::vector<uint8_t> bytes = BytesOf(image);
  // Only a DIB block long enough to hold biSizeImage has that field zeroed; PNG images and shorter
  // blocks are kept as they are.
  if (!image.isPng && bytes.size() >= formats::kBiSizeImageOffset + 4) {
    std::memset(bytes.data() + formats::kBiSizeImageOffset, 0, 4);
  }
  return bytes;
}

// Stops at the first image with a problem and puts that image's index in front of the text.
std::string CheckSetImages(const IconImageSet& set) {
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    std::string problem = CheckImage(set.images[i]);
    if (!problem.empty()) return ImageText(i, problem);
  }
  return {};
}

bool NamesDiffer(const platform::ResourceName& a, const platform::ResourceName& b) {
  return !(a == b);
}

}  // namespace

bool ReadBackFile(platform::Platform& system, const std::string& path,
                  std::vector<uint8_t>* bytes) {
  // Cleared first, so a failed open or size query leaves it empty; a failed read leaves it at the
  // file's size.
  bytes->clear();
  platform::Result<platform::FileHandle> file = system.OpenForReading(path.c_str());
  if (!file) return false;
  const platform::Result<uint64_t> size = (*file)->Size();
  // A file whose size is unknown or above 0xFFFFFFFF counts as not opening, so no larger buffer is
  // allocated.
  if (!size || *size > 0xFFFFFFFFU) return false;
  bytes->resize(static_cast<size_t>(*size));
  return platform::ReadExactlyAt(**file, 0, *bytes).ok();
}

std::string CheckImage(const IconImage& image) {
  if (image.bits.size() != image.byteCount) return "byteCount differs from the block's size";
  // The offsets must rise in order and stay inside the block: xorBits ≤ andBits ≤ byteCount.
  if (image.xorBits > image.andBits || image.andBits > image.byteCount) {
    return "XOR or AND rows outside the image";
  }
  if (image.isPng) {
    // With xorBits at byteCount, andBits is forced there too, so a PNG image has neither XOR nor
    // AND rows and is never complete.
    if (image.xorBits != image.byteCount || image.isComplete) return "a PNG image with DIB rows";
    return {};
  }
  // The header is read again from the bytes, independently of the fields the reader stored.
  const formats::BitmapInfoHeader header = formats::ReadBitmapInfoHeader(image.View());
  if (header.biSize != image.header.biSize || header.biWidth != image.header.biWidth ||
      header.biHeight != image.header.biHeight || header.biPlanes != image.header.biPlanes ||
      header.biBitCount != image.header.biBitCount || header.biClrUsed != image.header.biClrUsed) {
    return "header fields differ from the image's bytes";
  }
  // An icon DIB's height covers its XOR and AND rows together, so the image is half as tall:
  // biHeight 64 gives height 32. Bits per pixel is planes times bit count, for example 1 × 32.
  if (image.width != header.biWidth || image.height != header.biHeight / 2 ||
      image.bitsPerPixel != static_cast<uint32_t>(header.biPlanes) * header.biBitCount) {
    return "width, height or bits per pixel not derived from the header";
  }
  if (image.isComplete) {
    const uint64_t xorStart = formats::DibXorBits(header);
    // Computed as a signed 64-bit value, so a negative length is caught below instead of wrapping.
    const int64_t xorLength = static_cast<int64_t>(formats::DibBytesPerLine(header)) * image.height;
    // For example, 32 rows of 128 bytes put andBits 4096 bytes after xorBits.
    if (image.byteCount < formats::kBitmapInfoHeaderSize || xorLength < 0 ||
        image.xorBits != xorStart ||
        static_cast<int64_t>(image.andBits) != static_cast<int64_t>(xorStart) + xorLength) {
      return "an image called complete whose rows do not fit it";
    }
  }
  return {};
}

std::string CheckIcoFileRead(std::span<const uint8_t> file,
                             const platform::Result<iconengine::IconImageSetPtr>& read) {
  // Why a malformed file must be refused: no header, a header of another
  // kind, or a directory or image beyond the file's end.
  std::optional<platform::FailureKind> refusal;
  // Reasons are tested in this order: the 6-byte header, then its 0 and 1 words, then the
  // directory, then each image's bounds.
  if (file.size() < 6) {
    refusal = platform::FailureKind::kTruncated;
  } else if (Le16At(file, 0) != 0 || Le16At(file, 2) != 1) {
    refusal = platform::FailureKind::kBadSignature;
  }
  const uint32_t count = refusal ? 0 : Le16At(file, 4);
  // Each entry takes 16 bytes after the header, so two images need at least 6 + 32 = 38 bytes.
  if (!refusal && 6 + 16ULL * count > file.size()) refusal = platform::FailureKind::kTruncated;
  for (uint32_t i = 0; !refusal && i < count; ++i) {
    const uint64_t entry = 6 + 16 * uint64_t{i};
    const uint32_t byteCount = Le32At(file, entry + 8);
    const uint32_t offset = Le32At(file, entry + 12);
    // Added in 64 bits, so an offset near 0xFFFFFFFF plus a byte count cannot wrap round to a
    // small value.
    if (uint64_t{offset} + byteCount > file.size()) refusal = platform::FailureKind::kTruncated;
  }
  if (refusal) {
    if (read) return "a malformed .ico file was accepted";
    if (read.failure().kind != *refusal &&
        read.failure().kind != platform::FailureKind::kOutOfMemory) {
      return std::string("a malformed .ico file was refused as one that ") +
             platform::FailureKindText(read.failure().kind) + ", not one that " +
             platform::FailureKindText(*refusal);
    }
    return {};
  }
  if (!read) {
    return std::string("a well-formed .ico file was refused: it ") +
           platform::FailureKindText(read.failure().kind);
  }
  // From here on the file is well formed, so each entry's slice taken below lies inside it.
  const IconImageSet* set = read->get();
  if (set->imageCount != count) return "image count differs from the header's";
  // A set read from a file must carry no module name.
  if (set->moduleFileName[0] != '\0') return "a set read from a file names a module";
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t entry = 6 + 16 * uint64_t{i};
    if (!SameBytes(set->images[i],
                   file.subspan(Le32At(file, entry + 12), Le32At(file, entry + 8)))) {
      return ImageText(i, "bytes differ from those the entry names");
    }
  }
  return CheckSetImages(*set);
}

std::string CheckIcoFileOf(platform::Platform& system, const IconImageSet& set,
                           const std::string& path) {
  std::vector<uint8_t> file;
  if (!ReadBackFile(system, path, &file)) return "the written .ico does not open";
  // The expected size is the header, the directory and then each image: two images of 1000 and
  // 2000 bytes give 6 + 32 + 3000 = 3038.
  uint64_t expectedSize = 6 + 16ULL * set.imageCount;
  for (uint32_t i = 0; i < set.imageCount; ++i) expectedSize += set.images[i].byteCount;
  if (file.size() != expectedSize) return "the written .ico has the wrong length";
  if (Le16At(file, 0) != 0 || Le16At(file, 2) != 1 || Le16At(file, 4) != set.imageCount) {
    return "the written .ico has a wrong header";
  }
  // Images must follow the directory back to back in set order, so each entry's offset is the
  // previous offset plus its byte count.
  uint32_t offset = 6 + 16 * set.imageCount;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    const IconImage& image = set.images[i];
    const std::span<const uint8_t> entry = std::span<const uint8_t>(file).subspan(6 + 16 * i, 16);
    // Only the low byte of width and height is kept, so 256 is stored as 0.
    if (entry[0] != static_cast<uint8_t>(image.width) ||
        entry[1] != static_cast<uint8_t>(image.height) || Le32At(entry, 8) != image.byteCount ||
        Le32At(entry, 12) != offset) {
      return ImageText(i, "wrong directory entry");
    }
    // Planes and bit count are compared only for DIB images; a PNG image's entry is not checked
    // there.
    if (!image.isPng && (Le16At(entry, 4) != image.header.biPlanes ||
                         Le16At(entry, 6) != image.header.biBitCount)) {
      return ImageText(i, "wrong planes or bit count in its entry");
    }
    offset += image.byteCount;
  }

  platform::Result<iconengine::IconImageSetPtr> read =
      iconengine::ReadIcoFile(platform::PathSource(system, path));
  if (!read) return "the written .ico does not read back";
  const iconengine::IconImageSetPtr& reread = *read;
  if (reread->imageCount != set.imageCount) return "the written .ico reads back another count";
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    // Each image read back is compared with its bytes as written to an .ico, with biSizeImage
    // zeroed for DIB images.
    if (!SameBytes(reread->images[i], AsWrittenToIco(set.images[i]))) {
      return ImageText(i, "reads back with other bytes");
    }
  }
  return CheckSetImages(*reread);
}

std::string CheckIcoRewrite(platform::Platform& system, IconImageSet& set,
                            const std::string& targetPath) {
  std::vector<std::vector<uint8_t>> before;
  // Takes a snapshot first, because writing must leave the set's images unchanged.
  for (uint32_t i = 0; i < set.imageCount; ++i) before.push_back(BytesOf(set.images[i]));
  if (const platform::Status written = iconengine::WriteIcoFile(system, set, targetPath.c_str());
      !written) {
    return std::string("the set was not written: it ") +
           platform::FailureKindText(written.failure().kind);
  }
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    if (!SameBytes(set.images[i], before[i])) return ImageText(i, "changed by writing it");
  }
  return CheckIcoFileOf(system, set, targetPath);
}

std::string CheckBmpFileOf(platform::Platform& system, const IconImage& image,
                           const std::string& path) {
  std::vector<uint8_t> file;
  if (!ReadBackFile(system, path, &file)) return "the .bmp does not open";
  // 54 is the 14-byte file header plus a 40-byte info header, the least a .bmp can hold.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return "the .bmp has no file header";
  if (Le32At(file, 2) != file.size()) return "bfSize differs from the .bmp's length";
  // The file must end where the image's AND rows would begin, so the mask is left out. bfOffBits
  // at offset 10 points at the XOR rows, 14 bytes further on than in the image.
  if (file.size() != 14ULL + image.andBits || Le32At(file, 10) != 14ULL + image.xorBits) {
    return "the .bmp's rows are not where its header says";
  }
  // Behind the file header: the image's own header with biHeight halved,
  // its colour table and its XOR rows, as the image holds them.
  std::vector<uint8_t> expected(image.bits.data(), image.bits.data() + image.andBits);
  // An icon's biHeight of 64 becomes 32 in the .bmp.
  formats::PutLe32(expected, formats::kBiHeightOffset,
                   static_cast<uint32_t>(image.header.biHeight / 2));
  // expected.size() is andBits, which the length check above has already matched to the file, so
  // both sides hold that many bytes.
  if (std::memcmp(file.data() + 14, expected.data(), expected.size()) != 0) {
    return "the .bmp's bitmap differs from the image's header, table and XOR rows";
  }
  return {};
}

std::string CheckBmpWrite(platform::Platform& system, IconImage& image,
                          const std::string& targetPath) {
  const std::vector<uint8_t> before = BytesOf(image);
  // The write happens before any check, so the image's bytes are compared even when writing
  // failed.
  const platform::Status written = iconengine::WriteBmpFile(system, targetPath.c_str(), image);
  if (!SameBytes(image, before)) return "the image was changed by writing it";
  if (!written) {
    // A refusal is right only for an image that IsWritableAsBitmap rejects, only as
    // kNotWritableAsBmp, and only when no target file is left.
    if (iconengine::IsWritableAsBitmap(image)) return "a writable image was not written as a .bmp";
    if (written.failure().kind != platform::FailureKind::kNotWritableAsBmp) {
      return "an image unfit for a .bmp was refused for another reason";
    }
    std::vector<uint8_t> file;
    return ReadBackFile(system, targetPath, &file) ? "a refused .bmp left a target behind"
                                                   : std::string();
  }
  if (!iconengine::IsWritableAsBitmap(image)) return "an image unfit for a .bmp was written";
  return CheckBmpFileOf(system, image, targetPath);
}

std::string CheckModuleGroupRead(platform::Module& module, const platform::ResourceName& name,
                                 const platform::Result<iconengine::IconImageSetPtr>& read) {
  using formats::kGroupEntrySize;
  using formats::kGroupHeaderSize;
  // Why the group cannot be read, as the module's own answers say.
  std::optional<platform::Failure> refusal;
  const platform::Result<std::span<const uint8_t>> loaded =
      module.LoadResourceBytes(platform::ResourceType::kGroupIcon, name);
  // Uses an empty span when loading failed, so header reads on it return 0.
  const std::span<const uint8_t> group = loaded ? *loaded : std::span<const uint8_t>();
  if (!loaded) {
    refusal = loaded.failure();
  } else if (group.size() < kGroupHeaderSize) {
    refusal = platform::FailureOf(platform::FailureKind::kTruncated);
  }
  // readable stays true only while the group and each icon it names load. The first failure is
  // kept as the expected refusal.
  bool readable = !refusal;
  // A group that states more entries than it holds gives the whole entries.
  uint32_t count = readable ? Le16At(group, 4) : 0;
  // With room for 2.5 entries and a stated count of 5, count becomes 2.
  if (readable && (group.size() - kGroupHeaderSize) / kGroupEntrySize < count) {
    count = static_cast<uint32_t>((group.size() - kGroupHeaderSize) / kGroupEntrySize);
  }
  // An NE module's resources may end in alignment padding: there the
  // engine takes the entry's byte count instead when that holds the whole
  // image, so an image is its RT_ICON or the first byte count bytes of it.
  const bool mayTrim = module.CountsInAlignmentUnits();
  std::vector<std::span<const uint8_t>> icons;
  std::vector<std::span<const uint8_t>> trimmed;
  uint64_t total = 0;
  uint64_t least = 0;
  for (uint32_t i = 0; readable && i < count; ++i) {
    const uint64_t entry = kGroupHeaderSize + kGroupEntrySize * uint64_t{i};
    const platform::Result<std::span<const uint8_t>> iconLoaded = module.LoadResourceBytes(
        platform::ResourceType::kIcon, platform::ResourceName::FromId(Le16At(group, entry + 12)));
    readable = iconLoaded.ok();
    if (!iconLoaded) refusal = iconLoaded.failure();
    const std::span<const uint8_t> icon = iconLoaded ? *iconLoaded : std::span<const uint8_t>();
    const uint32_t byteCount = Le32At(group, entry + 8);
    icons.push_back(icon);
    // trimmed equals the whole icon unless the module counts in alignment units and the entry's
    // byte count is shorter.
    trimmed.push_back(mayTrim && byteCount < icon.size() ? icon.first(byteCount) : icon);
    // total sums the whole icons and least the trimmed ones, so least never exceeds total.
    total += icon.size();
    least += trimmed.back().size();
  }
  // One group brings at most so many image bytes, however often it names
  // one large icon. Between the trimmed and the whole sizes either answer
  // may be right.
  if (readable && least > iconengine::kLargestGroupBytes) {
    readable = false;
    refusal = platform::FailureOf(platform::FailureKind::kTooLarge);
  }
  if (!readable) {
    if (read) return "an unreadable icon group was accepted";
    // An image beyond the group's byte limit may stop the read before a
    // later lookup fails.
    const bool overLimit = total > iconengine::kLargestGroupBytes &&
                           read.failure().kind == platform::FailureKind::kTooLarge;
    // Whole failures are compared here, not only their kinds.
    if (read.failure() != *refusal && !overLimit) {
      return std::string("an unreadable icon group was refused as one that ") +
             platform::FailureKindText(read.failure().kind) + ", not one that " +
             platform::FailureKindText(refusal->kind);
    }
    return {};
  }
  if (!read) {
    // A readable group whose whole icons pass the limit may still be refused as too large.
    if (total > iconengine::kLargestGroupBytes &&
        read.failure().kind == platform::FailureKind::kTooLarge) {
      return {};
    }
    return std::string("a whole icon group was refused: it ") +
           platform::FailureKindText(read.failure().kind);
  }
  const IconImageSet* set = read->get();
  if (set->imageCount != count) return "image count differs from the group's";
  // A set read from a module must carry no .ico file name.
  if (set->icoFileName[0] != '\0') return "a set read from a module names an .ico file";
  for (uint32_t i = 0; i < count; ++i) {
    // For each image, either the whole RT_ICON or its trimmed start is accepted.
    if (!SameBytes(set->images[i], icons[i]) && !SameBytes(set->images[i], trimmed[i])) {
      return ImageText(i, "differs from its RT_ICON");
    }
  }
  return CheckSetImages(*set);
}

std::string CheckModuleIconGroups(platform::Platform& system, const std::string& path,
                                  uint32_t groupLimit) {
  platform::Result<platform::ModuleHandle> opened = system.OpenModuleAsData(path.c_str());
  // A file that does not open as a module has no groups to check, so it passes.
  if (!opened) return {};
  platform::Module& module = **opened;
  const platform::Result<std::vector<platform::ResourceName>> listed =
      iconengine::ListIconGroupNames(module);
  const std::vector<platform::ResourceName> names =
      listed ? *listed : std::vector<platform::ResourceName>{};

  // Counting chooses the group of the wanted ordinal: try the last one.
  const auto wanted = static_cast<int32_t>(names.size() > 0 ? names.size() : 1);
  iconengine::ExtractionState state;
  const platform::Status counted = iconengine::CountIconGroups(module, wanted, &state);
  // Counting and listing must succeed or fail together, and fail with the same failure.
  if (counted.ok() != listed.ok() || (!counted && counted.failure() != listed.failure())) {
    return "the counting and the listing disagree on the directory";
  }
  // When the listing failed, names is empty, so the count must then be 0.
  if (state.groupCount != static_cast<int32_t>(names.size())) {
    return "counted " + std::to_string(state.groupCount) + " icon groups of " +
           std::to_string(names.size());
  }
  if (names.empty() != !state.chosenGroupName.has_value() ||
      (!names.empty() && NamesDiffer(*state.chosenGroupName, names.back()))) {
    return "the counting chose another group than the wanted one";
  }

  const platform::PathSource source(system, path);
  // Reading with no group name must fail.
  if (iconengine::ReadModuleIconGroup(source, nullptr)) return "a group read without a name";
  // At most groupLimit groups are read, first to last, and problems name the group counting from
  // 1.
  for (uint32_t i = 0; i < names.size() && i < groupLimit; ++i) {
    const platform::Result<iconengine::IconImageSetPtr> read =
        iconengine::ReadModuleIconGroup(source, &names[i]);
    std::string problem = CheckModuleGroupRead(module, names[i], read);
    if (!problem.empty()) return "group " + std::to_string(i + 1) + ": " + problem;
  }
  return {};
}

}  // namespace tesvarov::testing

namespace tesvarov::testing {
namespace {

// The icon groups of a module in the loader's order; none when it does not
// open as a module.
std::vector<platform::ResourceName> IconGroupNames(platform::Platform& system,
                                                   const std::string& path) {
  // Lists through platform::ListResourceNames directly, not through iconengine's listing.
  platform::Result<platform::ModuleHandle> module = system.OpenModuleAsData(path.c_str());
  if (!module) return {};
  platform::Result<std::vector<platform::ResourceName>> names =
      platform::ListResourceNames(**module, platform::ResourceType::kGroupIcon);
  return names ? std::move(*names) : std::vector<platform::ResourceName>{};
}

// A failed read becomes null, and its failure is dropped.
iconengine::IconImageSetPtr SetOrNull(platform::Result<iconengine::IconImageSetPtr> read) {
  return read ? std::move(*read) : nullptr;
}

// What one extraction to `target` must have left there: the set as an .ico
// file, its first image as a .bmp file, or nothing when there is nothing
// (fit) to write.
std::string CheckTarget(platform::Platform& system, const IconImageSet* set,
                        const std::string& target, bool asBmp, bool reportedWritten) {
  std::vector<uint8_t> file;
  const bool exists = ReadBackFile(system, target, &file);
  // The target must exist exactly when the report says it was written.
  if (exists != reportedWritten) return "the report and the target disagree";
  // A .bmp needs a set with at least one image whose first image is fit for a bitmap; an .ico
  // needs only a set.
  const bool writable =
      set != nullptr &&
      (!asBmp || (set->imageCount > 0 && iconengine::IsWritableAsBitmap(set->images[0])));
  if (!writable) return exists ? "a target was written from nothing to write" : std::string();
  if (!exists) return "nothing was written from a readable source";
  return asBmp ? CheckBmpFileOf(system, set->images[0], target)
               : CheckIcoFileOf(system, *set, target);
}

}  // namespace

std::string CheckExtraction(platform::Platform& system, const ExtractionPaths& paths) {
  std::vector<uint8_t> source;
  // The source bytes are kept so that the end can show no extraction changed them.
  if (!ReadBackFile(system, paths.source, &source)) return "the source does not open";
  const platform::PathSource input(system, paths.source);
  const std::string kind = input.LowerCaseKind();
  const bool isIco = kind == "ico";

  // What the readers make of the source on their own: the group count, and
  // the first and last icon.
  iconengine::IconImageSetPtr first;
  iconengine::IconImageSetPtr last;
  // An .ico file counts as one group; for a module the count is replaced by its listed groups.
  int32_t groups = 1;
  if (isIco) {
    first = SetOrNull(iconengine::ReadIcoFile(input));
  } else {
    const std::vector<platform::ResourceName> names = IconGroupNames(system, paths.source);
    groups = static_cast<int32_t>(names.size());
    // Each set is read only when the target that needs it was asked for.
    if (!names.empty() && !paths.icoTarget.empty()) {
      first = SetOrNull(iconengine::ReadModuleIconGroup(input, &names.front()));
    }
    if (!names.empty() && !paths.bmpTarget.empty()) {
      last = SetOrNull(iconengine::ReadModuleIconGroup(input, &names.back()));
    }
  }
  // An .ico has one group, which is both the first and the last.
  const IconImageSet* lastSet = isIco ? first.get() : last.get();
  const auto answered = [groups](const char* target, int32_t result) {
    return std::string("the extraction to ") + target + " answered " + std::to_string(result) +
           " for " + std::to_string(groups) + " groups";
  };

  iconengine::ExtractionReport report;
  if (!paths.icoTarget.empty()) {
    // Asking for group 1 must write the first group as an .ico. Each extraction must answer the
    // group count, for example 3 for a module with three groups.
    const int32_t result = iconengine::ExtractFileIcon(system, paths.source.c_str(), 0,
                                                       paths.icoTarget.c_str(), 1, &report);
    if (result != groups) return answered(".ico", result);
    std::string problem =
        CheckTarget(system, first.get(), paths.icoTarget, false, report.targetWritten);
    if (!problem.empty()) return "the .ico target: " + problem;
  }

  if (!paths.bmpTarget.empty()) {
    // Asking for the last group, say 3 of 3, must write its first image as a .bmp. With no groups,
    // 0 is asked for and nothing may be written.
    const int32_t result = iconengine::ExtractFileIcon(system, paths.source.c_str(), 0,
                                                       paths.bmpTarget.c_str(), groups, &report);
    if (result != groups) return answered(".bmp", result);
    std::string problem = CheckTarget(system, groups > 0 ? lastSet : nullptr, paths.bmpTarget, true,
                                      report.targetWritten);
    if (!problem.empty()) return "the .bmp target: " + problem;
  }

  if (!paths.beyondTarget.empty()) {
    // Asking for one past the last, say 4 of 3, must answer 0 and leave no target.
    const int32_t result = iconengine::ExtractFileIcon(
        system, paths.source.c_str(), 0, paths.beyondTarget.c_str(), groups + 1, &report);
    std::vector<uint8_t> file;
    if (result != 0 || ReadBackFile(system, paths.beyondTarget, &file)) {
      return "a group beyond the last one was extracted";
    }
  }

  std::vector<uint8_t> after;
  // Reads the source again: every extraction must have left it byte for byte as it was.
  if (!ReadBackFile(system, paths.source, &after) || after != source)
    return "the source was changed";
  return {};
}

}  // namespace tesvarov::testing
