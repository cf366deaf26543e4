// Any bytes through the C API's memory source and every call on what opens:
// the groups' names, each image's description, bytes and pixels, the group as
// .ico and BMP bytes, and the best image as pixels and PNG. Every buffer is
// read to its last byte (the sanitizers see one that is shorter than it says),
// answers must agree with each other, and the .ico bytes must open again as
// an icon file with the group's images.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_finding.h"
#include "tesvarov/tesvarov.h"

namespace {

// Enough groups and images to reach every call; a module with thousands of
// groups adds nothing but time.
constexpr size_t kMostGroups = 4;
constexpr size_t kMostImages = 8;

uint32_t Touch(const uint8_t* bytes, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum += bytes[i];
  return sum;
}

// A call's failure: a status the header names, and a record that agrees.
void CheckFailure(tesvarov_status status, const tesvarov_failure& failure, const char* call) {
  if (status == TESVAROV_OK || status > TESVAROV_UNSUPPORTED || failure.status != status) {
    tesvarov::fuzz::ReportIfFinding(std::string(call) + " answered " + std::to_string(status) +
                                    " with a failure of " + std::to_string(failure.status));
  }
  char* text = tesvarov_failure_text(&failure);
  if (text == nullptr || std::strlen(text) == 0) {
    tesvarov::fuzz::ReportIfFinding(std::string(call) + ": no words for the failure");
  }
  tesvarov_free(text);
}

void CheckImage(tesvarov_source* source, size_t group, size_t image) {
  tesvarov_failure failure{};
  tesvarov_image_info info{};
  if (tesvarov_image_info_of(source, group, image, &info, &failure) != TESVAROV_OK) {
    tesvarov::fuzz::ReportIfFinding("no description of an image that was counted");
  }
  uint8_t* bytes = nullptr;
  size_t size = 0;
  if (tesvarov_image_bytes(source, group, image, &bytes, &size, &failure) != TESVAROV_OK ||
      size != info.size) {
    tesvarov::fuzz::ReportIfFinding("an image's bytes are not the size its description gives");
  }
  Touch(bytes, size);
  tesvarov_free(bytes);

  uint8_t* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  const tesvarov_status drawn =
      tesvarov_image_rgba(source, group, image, &pixels, &width, &height, &failure);
  if (drawn == TESVAROV_OK) {
    if (width == 0 || height == 0) tesvarov::fuzz::ReportIfFinding("an image drawn empty");
    Touch(pixels, size_t{width} * height * 4);
  } else {
    CheckFailure(drawn, failure, "tesvarov_image_rgba");
  }
  tesvarov_free(pixels);
}

// The .ico bytes open again as an icon file holding `count` images.
void CheckIco(const uint8_t* ico, size_t size, size_t count) {
  tesvarov_source* again = nullptr;
  tesvarov_failure failure{};
  size_t reread = 0;
  if (tesvarov_open_memory(ico, size, "group.ico", &again, &failure) != TESVAROV_OK ||
      tesvarov_source_kind(again) != TESVAROV_KIND_ICON_FILE ||
      tesvarov_image_count(again, 0, &reread, &failure) != TESVAROV_OK || reread != count) {
    tesvarov::fuzz::ReportIfFinding("the group's .ico bytes do not open as its images");
  }
  tesvarov_close(again);
}

void CheckBest(tesvarov_source* source, size_t group, uint32_t box) {
  tesvarov_failure failure{};
  uint8_t* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  const tesvarov_status drawn =
      tesvarov_best_rgba(source, group, box, &pixels, &width, &height, &failure);
  if (drawn == TESVAROV_OK) {
    if (width == 0 || height == 0 || width > box || height > box) {
      tesvarov::fuzz::ReportIfFinding("the best image does not fit its box");
    }
    Touch(pixels, size_t{width} * height * 4);
  } else {
    CheckFailure(drawn, failure, "tesvarov_best_rgba");
  }
  tesvarov_free(pixels);

  uint8_t* png = nullptr;
  size_t size = 0;
  const tesvarov_status encoded = tesvarov_best_png(source, group, box, &png, &size, &failure);
  if ((encoded == TESVAROV_OK) != (drawn == TESVAROV_OK)) {
    tesvarov::fuzz::ReportIfFinding("the best image as PNG and as pixels disagree");
  }
  if (encoded == TESVAROV_OK && (size < 8 || std::memcmp(png, "\x89PNG", 4) != 0)) {
    tesvarov::fuzz::ReportIfFinding("the best image's PNG bytes are not a PNG file");
  }
  Touch(png, size);
  tesvarov_free(png);
}

void CheckGroup(tesvarov_source* source, size_t group, uint32_t box) {
  uint16_t id = 0;
  const char* text = nullptr;
  if (tesvarov_group_name(source, group, &id, &text) != TESVAROV_OK) {
    tesvarov::fuzz::ReportIfFinding("a group below the count has no name");
  }
  if (text != nullptr) Touch(reinterpret_cast<const uint8_t*>(text), std::strlen(text));

  tesvarov_failure failure{};
  size_t count = 0;
  const tesvarov_status counted = tesvarov_image_count(source, group, &count, &failure);
  uint8_t* ico = nullptr;
  size_t size = 0;
  const tesvarov_status written = tesvarov_group_ico(source, group, &ico, &size, &failure);
  if (counted != TESVAROV_OK) {
    // A group that cannot be read fails every call alike.
    CheckFailure(counted, failure, "tesvarov_image_count");
    if (written != counted) tesvarov::fuzz::ReportIfFinding("a broken group wrote an .ico");
    tesvarov_free(ico);
    return;
  }
  if (written == TESVAROV_OK) {
    CheckIco(ico, size, count);
  } else {
    CheckFailure(written, failure, "tesvarov_group_ico");
  }
  tesvarov_free(ico);

  for (size_t image = 0; image < count && image < kMostImages; ++image) {
    CheckImage(source, group, image);
  }
  uint8_t* bmp = nullptr;
  const tesvarov_status bitmap = tesvarov_group_bmp(source, group, &bmp, &size, &failure);
  if (bitmap == TESVAROV_OK) {
    if (size < 14 || bmp[0] != 'B' || bmp[1] != 'M') {
      tesvarov::fuzz::ReportIfFinding("the BMP bytes are not a bitmap file");
    }
    Touch(bmp, size);
  } else {
    CheckFailure(bitmap, failure, "tesvarov_group_bmp");
  }
  tesvarov_free(bmp);
  CheckBest(source, group, box);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tesvarov_source* source = nullptr;
  tesvarov_failure failure{};
  const tesvarov_status opened = tesvarov_open_memory(data, size, "fuzzed", &source, &failure);
  if (opened != TESVAROV_OK) {
    if (source != nullptr) tesvarov::fuzz::ReportIfFinding("a failed open handed out a source");
    CheckFailure(opened, failure, "tesvarov_open_memory");
    return 0;
  }
  const size_t groups = tesvarov_group_count(source);
  if (groups == 0) tesvarov::fuzz::ReportIfFinding("a source opened with no group");
  // The box the best image is drawn for, from a byte mutations reach.
  const uint32_t box = size > 0 ? 1U + data[size - 1] % 64U : 32U;
  for (size_t group = 0; group < groups && group < kMostGroups; ++group) {
    CheckGroup(source, group, box);
  }
  tesvarov_close(source);
  return 0;
}
