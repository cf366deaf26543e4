/*
 * Renders an icon group listing as text or as JSON. The text form has one line per group, numbered
 * from 1, with its label and either its failure or its images. The JSON form gives each group's
 * number, name, identifier, readability and failure, with SHA-256 digests of the group and of each
 * image. At document level it adds the source, its kind, its version information, the main icon's
 * difference hash and any resolution.
 */
#include "cli/group_listing_output.h"

#include <nlohmann/json.hpp>

#include "cli/failure_messages.h"
#include "hashing/difference_hash.h"
#include "hashing/icon_hashes.h"
#include "platform/failure_text.h"

namespace tesvarov::cli {
namespace {

const char* FormatOf(const iconengine::IconImage& image) { return image.isPng ? "PNG" : "DIB"; }

// For example "32x32 32bpp PNG 1024 bytes".
std::string DescribeImage(const iconengine::IconImage& image) {
  return std::to_string(image.width) + "x" + std::to_string(image.height) + " " +
         std::to_string(image.bitsPerPixel) + "bpp " + FormatOf(image) + " " +
         Counted(image.byteCount, "byte", "bytes");
}

// What a source read through a shortcut or a location resolved to.
nlohmann::ordered_json ResolutionAsJson(const resolving::Resolution& resolution) {
  nlohmann::ordered_json resolved;
  resolved["kind"] = resolving::ResolvedKindName(resolution.kind);
  resolved["file"] = resolution.file;
  resolved["fileKind"] = resolving::ResolvedKindName(resolution.targetKind);
  // null where none took part
  const auto textOrNull = [](const std::string& text) {
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
  };
  resolved["prefix"] = textOrNull(resolution.prefix);
  resolved["windowsPath"] = textOrNull(resolution.windowsPath);
  if (resolution.index) {
    const resolving::IconIndex index = *resolution.index;
    resolved["index"] = index.value;
    nlohmann::ordered_json group;
    // A resource-id index gives "id". Any other index counts from 0, so index 0 is group "number"
    // 1, computed in int64 so that the largest value cannot overflow.
    if (index.IsResourceId()) {
      group["id"] = index.ResourceId();
    } else {
      group["number"] = int64_t{index.value} + 1;
    }
    resolved["group"] = std::move(group);
  }
  return resolved;
}

// The digest's hexadecimal digits; null, with why beside it under
// `failureKey`, when it cannot be had.
void PutHash(nlohmann::ordered_json& object, const char* key, const char* failureKey,
             const platform::Result<hashing::Sha256Digest>& digest) {
  if (digest) {
    object[key] = hashing::HexText(*digest);
  } else {
    object[key] = nullptr;
    object[failureKey] = platform::FailureText(digest.failure());
  }
}

// A missing text becomes JSON null rather than a missing key.
nlohmann::ordered_json OptionalText(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

nlohmann::ordered_json VersionAsJson(const iconengine::VersionInfo& version) {
  nlohmann::ordered_json object;
  object["name"] = OptionalText(version.DisplayName());
  object["fileDescription"] = OptionalText(version.fileDescription);
  object["productName"] = OptionalText(version.productName);
  object["companyName"] = OptionalText(version.companyName);
  object["fileVersion"] = OptionalText(version.fileVersion);
  object["productVersion"] = OptionalText(version.productVersion);
  // An empty table is written as null.
  object["table"] = version.table.empty() ? nlohmann::ordered_json(nullptr)
                                          : nlohmann::ordered_json(version.table);
  object["fixedFileVersion"] =
      version.fixedFileVersion
          ? nlohmann::ordered_json(iconengine::VersionText(*version.fixedFileVersion))
          : nlohmann::ordered_json(nullptr);
  object["fixedProductVersion"] =
      version.fixedProductVersion
          ? nlohmann::ordered_json(iconengine::VersionText(*version.fixedProductVersion))
          : nlohmann::ordered_json(nullptr);
  return object;
}

// The first group's largest image's difference hash: null without a
// readable first group, and why when that image cannot be drawn.
void PutMainIconHash(nlohmann::ordered_json& document,
                     const iconengine::IconGroupListing& listing) {
  // Set to null first so that the key is in every document and keeps its place, since ordered_json
  // keeps insertion order.
  document["mainIconDhash"] = nullptr;
  if (listing.groups.empty() || listing.groups.front().set == nullptr) return;
  const platform::Result<uint64_t> hash =
      hashing::MainIconDifferenceHash(*listing.groups.front().set);
  if (hash) {
    document["mainIconDhash"] = hashing::DifferenceHashText(*hash);
  } else {
    document["mainIconDhashFailure"] = platform::FailureText(hash.failure());
  }
}

}  // namespace

std::string ListingAsText(const iconengine::IconGroupListing& listing) {
  std::string text;
  // Lines look like "2 <label>: 2 images: 16x16 …, 32x32 …"; a group without a set shows its
  // failure text instead.
  for (size_t index = 0; index < listing.groups.size(); ++index) {
    const iconengine::ListedGroup& group = listing.groups[index];
    text += std::to_string(index + 1) + " " + iconengine::GroupLabel(group) + ": ";
    const iconengine::IconImageSet* set = group.set.get();
    if (set == nullptr) {
      text += platform::FailureText(*group.failure) + "\n";
      continue;
    }
    text += Counted(set->imageCount, "image", "images");
    for (uint32_t i = 0; i < set->imageCount; ++i) {
      text += (i == 0 ? ": " : ", ") + DescribeImage(set->images[i]);
    }
    text += '\n';
  }
  return text;
}

std::string ListingAsJson(const std::string& source, const iconengine::IconGroupListing& listing,
                          const resolving::Resolution* resolution) {
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (size_t index = 0; index < listing.groups.size(); ++index) {
    const iconengine::ListedGroup& listed = listing.groups[index];
    nlohmann::ordered_json group;
    group["number"] = index + 1;
    // The single group of an icon file has no name, so it is written as null.
    if (listed.fromIconFile) {
      group["name"] = nullptr;
    } else {
      group["name"] = iconengine::GroupLabel(listed);
      // "id" is present only for identifier names.
      if (listed.name.isInteger) group["id"] = listed.name.id;
    }
    group["readable"] = listed.set != nullptr;
    if (listed.failure) group["failure"] = platform::FailureText(*listed.failure);
    if (listed.set) {
      PutHash(group, "sha256", "sha256Failure", hashing::GroupIcoSha256(*listed.set));
    }
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    if (listed.set) {
      for (uint32_t i = 0; i < listed.set->imageCount; ++i) {
        const iconengine::IconImage& image = listed.set->images[i];
        nlohmann::ordered_json described = {{"width", image.width},
                                            {"height", image.height},
                                            {"bitsPerPixel", image.bitsPerPixel},
                                            {"format", FormatOf(image)},
                                            {"bytes", image.byteCount}};
        PutHash(described, "sha256", "sha256Failure", hashing::ImageSha256(image));
        images.push_back(std::move(described));
      }
    }
    group["images"] = std::move(images);
    groups.push_back(std::move(group));
  }
  nlohmann::ordered_json document;
  document["source"] = source;
  // The document's keys come out in the order they are set here: source, kind, version,
  // versionFailure, the hash keys, resolved and groups.
  document["kind"] = listing.kind == iconengine::SourceKind::kIconFile ? "icon file" : "module";
  document["version"] = listing.version ? VersionAsJson(*listing.version) : nullptr;
  if (listing.versionFailure) {
    document["versionFailure"] = platform::FailureText(*listing.versionFailure);
  }
  PutMainIconHash(document, listing);
  if (resolution != nullptr) document["resolved"] = ResolutionAsJson(*resolution);
  document["groups"] = std::move(groups);
  // Names and paths that are not UTF-8 are shown with replacement characters
  // rather than refused.
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tesvarov::cli
