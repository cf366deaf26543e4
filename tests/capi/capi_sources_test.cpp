// Opening sources through the C API: the three kinds of source give the same
// answers, groups come with their names in the loader's order, and every
// failure comes with its status, the system's code and words for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/text/code_page_text.h"
#else
#include <unistd.h>
#endif

#include "iconengine/icon_group_listing.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/source.h"
#include "tests/capi/capi_handles.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::testing {
namespace {

// Everything the API says of a source, one line per group and image, and
// every group's .ico bytes.
struct Described {
  std::string text;
  std::vector<Bytes> icos;
};

std::string GroupNameOf(const tesvarov_source* source, size_t group) {
  uint16_t id = 0xFFFF;
  const char* text = nullptr;
  if (tesvarov_group_name(source, group, &id, &text) != TESVAROV_OK) return "(no name)";
  if (text != nullptr) return text;
  return id != 0 ? "#" + std::to_string(id) : "-";
}

Described Describe(tesvarov_source* source) {
  Described described;
  std::string& text = described.text;
  text = "kind " + std::to_string(tesvarov_source_kind(source)) + "\n";
  for (size_t group = 0; group < tesvarov_group_count(source); ++group) {
    size_t count = 0;
    tesvarov_failure failure{};
    const tesvarov_status counted = tesvarov_image_count(source, group, &count, &failure);
    text += GroupNameOf(source, group) + ": status " + std::to_string(counted) + ", " +
            std::to_string(count) + " images\n";
    for (size_t image = 0; image < count; ++image) {
      tesvarov_image_info info{};
      EXPECT_EQ(tesvarov_image_info_of(source, group, image, &info, nullptr), TESVAROV_OK);
      text += "  " + std::to_string(info.width) + "x" + std::to_string(info.height) + " " +
              std::to_string(info.bits_per_pixel) + "bpp " + (info.is_png != 0 ? "PNG " : "DIB ") +
              std::to_string(info.size) + "\n";
    }
    uint8_t* ico = nullptr;
    size_t size = 0;
    if (tesvarov_group_ico(source, group, &ico, &size, nullptr) == TESVAROV_OK) {
      described.icos.push_back(Take(ico, size));
    }
  }
  return described;
}

TEST(CApiSources, PathMemoryAndDescriptorGiveTheSameAnswers) {
  for (const char* fixture :
       {"module/three-groups-x64.dll", "module/library.icl", "module/png-group-x86.dll",
        "module/latin-name-x86.dll", "ico/modern-im.ico", "ico/palette4.ico",
        "module/missing-icon-x64.dll"}) {
    SCOPED_TRACE(fixture);
    const std::string path = FixturePath(fixture);
    OpenedFile byPath(path, OpenedBy::kPath);
    ASSERT_EQ(byPath.opened().status, TESVAROV_OK);
    const Described expected = Describe(byPath.source());
    for (const OpenedBy way : WaysBesidesThePath()) {
      SCOPED_TRACE(NameOf(way));
      OpenedFile other(path, way);
      ASSERT_EQ(other.opened().status, TESVAROV_OK);
      const Described described = Describe(other.source());
      EXPECT_EQ(described.text, expected.text);
      EXPECT_EQ(described.icos, expected.icos);
    }
  }
}

TEST(CApiSources, GroupsComeInTheLoadersOrderWithTheirNames) {
  const struct {
    const char* fixture;
    tesvarov_kind kind;
    std::vector<std::string> names;
  } cases[] = {
      {"module/three-groups-x64.dll", TESVAROV_KIND_MODULE, {"ALPHA", "ZETA", "#4"}},
      {"module/three-groups-x86.dll", TESVAROV_KIND_MODULE, {"ALPHA", "ZETA", "#4"}},
      {"module/library.icl", TESVAROV_KIND_MODULE, {"BIRD", "#2", "#1"}},
      {"module/one-group-x86.exe", TESVAROV_KIND_MODULE, {"#1"}},
      // Text names are UTF-8 whatever the code page.
      {"module/latin-name-x64.dll", TESVAROV_KIND_MODULE, {"\xC3\x84PFEL"}},  // ÄPFEL
      {"ico/rgba32.ico", TESVAROV_KIND_ICON_FILE, {"-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const Opened opened = OpenPath(FixturePath(c.fixture));
    ASSERT_EQ(opened.status, TESVAROV_OK);
    EXPECT_EQ(opened.failure.status, TESVAROV_OK);
    EXPECT_EQ(tesvarov_source_kind(opened.source.get()), c.kind);
    ASSERT_EQ(tesvarov_group_count(opened.source.get()), c.names.size());
    for (size_t group = 0; group < c.names.size(); ++group) {
      EXPECT_EQ(GroupNameOf(opened.source.get(), group), c.names[group]);
    }
  }
}

// Writes a copy of a fixture at a UTF-8 path, through the system's wide
// calls on Windows.
void CopyFixtureTo(const char* fixture, const std::string& path) {
  const Bytes bytes = ReadFileBytes(FixturePath(fixture));
  platform::Result<platform::FileHandle> file =
      platform::Utf8SystemPlatform().CreateNewForWriting(path.c_str());
  ASSERT_TRUE(file.ok()) << path;
  ASSERT_TRUE((*file)->Write(bytes).ok()) << path;
}

// Folders below `top` too deep for the file calls of tests (MAX_PATH), with
// one file at the bottom: removed with the object through the wide calls'
// long form, so that the next run finds its scratch folder removable.
class DeepFolders {
 public:
  DeepFolders(std::string top, std::string deepest, std::string file)
      : top_(std::move(top)), deepest_(std::move(deepest)), file_(std::move(file)) {}
  DeepFolders(const DeepFolders&) = delete;
  DeepFolders& operator=(const DeepFolders&) = delete;
  ~DeepFolders() {
    static_cast<void>(platform::Utf8SystemPlatform().RemoveFile(file_.c_str()));
    for (std::string folder = deepest_; folder.size() > top_.size();
         folder.resize(folder.find_last_of("/\\"))) {
#ifdef _WIN32
      RemoveDirectoryW((L"\\\\?\\" + platform::win32::WideFromCodePage(folder, CP_UTF8)).c_str());
#else
      rmdir(folder.c_str());
#endif
    }
  }

 private:
  std::string top_;
  std::string deepest_;
  std::string file_;
};

// Paths are UTF-8 on every system, whatever Windows' code page (1252 has Ä
// under another byte, and no Chinese), and may be longer than MAX_PATH.
TEST(CApiSources, PathsAreUtf8OfAnyLength) {
  const std::string scratch = ScratchDir();
  std::string deep = scratch;
  for (char level = 'a'; level < 'f'; ++level) deep = JoinPath(deep, std::string(60, level));
  ASSERT_TRUE(platform::MakeFolders(platform::TextEncoding::kUtf8, deep).ok());
  const DeepFolders removed(scratch, deep, JoinPath(deep, "three-groups.dll"));
  const struct {
    const char* label;
    std::string path;
    const char* fixture;
    std::vector<std::string> names;
  } cases[] = {
      {"Chinese",
       JoinPath(scratch, "\xE5\x9B\xBE\xE6\xA0\x87.dll"),  // 图标.dll
       "module/latin-name-x64.dll",
       {"\xC3\x84PFEL"}},
      {"Latin beyond ASCII",
       JoinPath(scratch, "\xC3\x84pfel.ico"),  // Äpfel.ico
       "ico/rgba32.ico",
       {"-"}},
      {"longer than MAX_PATH",
       JoinPath(deep, "three-groups.dll"),
       "module/three-groups-x64.dll",
       {"ALPHA", "ZETA", "#4"}},
  };
  ASSERT_GT(cases[2].path.size(), 260U);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CopyFixtureTo(c.fixture, c.path);
    const Opened opened = OpenPath(c.path);
    ASSERT_EQ(opened.status, TESVAROV_OK);
    ASSERT_EQ(tesvarov_group_count(opened.source.get()), c.names.size());
    for (size_t group = 0; group < c.names.size(); ++group) {
      EXPECT_EQ(GroupNameOf(opened.source.get(), group), c.names[group]);
    }
    size_t count = 0;
    EXPECT_EQ(tesvarov_image_count(opened.source.get(), 0, &count, nullptr), TESVAROV_OK);
    EXPECT_GE(count, 1U);
    EXPECT_EQ(OpenPath(c.path + ".missing").status, TESVAROV_NOT_FOUND);
  }
  // Bytes that are not UTF-8 (Äpfel.ico in code page 1252) name no file.
  const Opened notUtf8 = OpenPath(JoinPath(scratch, "\xC4pfel.ico"));
  EXPECT_EQ(notUtf8.status, TESVAROV_NOT_FOUND);
#ifdef _WIN32
  EXPECT_EQ(notUtf8.failure.system_code, uint32_t{ERROR_NO_UNICODE_TRANSLATION});
#endif
  for (const auto& c : cases) {
    EXPECT_TRUE(platform::Utf8SystemPlatform().RemoveFile(c.path.c_str()).ok()) << c.label;
  }
}

#ifdef _WIN32
// A HANDLE is borrowed: the source reads it, and the caller still holds it
// open, and closes it, after the source is closed.
TEST(CApiSources, AHandleIsReadAndLeftToItsOwner) {
  const std::string path = FixturePath("module/three-groups-x64.dll");
  SystemHandle handle(path);
  ASSERT_NE(handle.get(), INVALID_HANDLE_VALUE);
  tesvarov_source* opened = nullptr;
  tesvarov_failure failure{};
  ASSERT_EQ(tesvarov_open_handle(handle.get(), "by handle", &opened, &failure), TESVAROV_OK);
  SourcePtr source(opened);
  uint8_t* bytes = nullptr;
  size_t size = 0;
  ASSERT_EQ(tesvarov_best_png(source.get(), 0, 32, &bytes, &size, &failure), TESVAROV_OK);
  EXPECT_GT(Take(bytes, size).size(), 8U);
  source.reset();
  LARGE_INTEGER length{};
  EXPECT_TRUE(GetFileSizeEx(handle.get(), &length));
  EXPECT_EQ(static_cast<size_t>(length.QuadPart), ReadFileBytes(path).size());
  EXPECT_TRUE(handle.Close()) << "the handle was closed by the library";

  // Not a handle at all, and a handle closed already.
  const void* const none[] = {nullptr, INVALID_HANDLE_VALUE};
  for (const void* value : none) {
    EXPECT_EQ(tesvarov_open_handle(const_cast<void*>(value), nullptr, &opened, &failure),
              TESVAROV_INVALID_ARGUMENT);
    EXPECT_EQ(opened, nullptr);
  }
  SystemHandle closed(path);
  void* const stale = closed.get();
  ASSERT_TRUE(closed.Close());
  EXPECT_EQ(tesvarov_open_handle(stale, nullptr, &opened, &failure), TESVAROV_CANNOT_OPEN);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(failure.system_code, uint32_t{ERROR_INVALID_HANDLE});
}
#else
TEST(CApiSources, AHandleIsWindowsAlone) {
  tesvarov_source* opened = nullptr;
  tesvarov_failure failure{};
  int descriptor = 0;
  EXPECT_EQ(tesvarov_open_handle(&descriptor, "x", &opened, &failure), TESVAROV_UNSUPPORTED);
  EXPECT_EQ(failure.status, TESVAROV_UNSUPPORTED);
  EXPECT_EQ(opened, nullptr);
}
#endif

// A text name's bytes stay valid until the source is closed, and either
// output of tesvarov_group_name may be left out.
TEST(CApiSources, GroupNamesLiveWithTheSource) {
  const Opened opened = OpenPath(FixturePath("module/three-groups-x64.dll"));
  ASSERT_EQ(opened.status, TESVAROV_OK);
  const char* first = nullptr;
  ASSERT_EQ(tesvarov_group_name(opened.source.get(), 0, nullptr, &first), TESVAROV_OK);
  uint16_t id = 0;
  ASSERT_EQ(tesvarov_group_name(opened.source.get(), 2, &id, nullptr), TESVAROV_OK);
  EXPECT_EQ(id, 4);
  size_t count = 0;
  ASSERT_EQ(tesvarov_image_count(opened.source.get(), 1, &count, nullptr), TESVAROV_OK);
  EXPECT_STREQ(first, "ALPHA");
}

// The library's reads let each other in, and the command's: a file that
// they hold open opens again. On Linux no reader holds a file against any
// other, so a file the program's platform holds opens too.
TEST(CApiSources, AFileOtherReadersHoldOpens) {
  const std::string module = FixturePath("module/three-groups-x64.dll");
  const std::string icons = FixturePath("ico/rgba32.ico");
  const Opened first = OpenPath(module);  // a module stays open with its source
  ASSERT_EQ(first.status, TESVAROV_OK);
  const platform::Result<platform::FileHandle> byCommand =
      platform::Utf8SystemPlatform().OpenForReading(icons.c_str());
  ASSERT_TRUE(byCommand.ok());
  std::vector<std::string> held = {module, icons};
#ifndef _WIN32
  const std::string byProgram = JoinPath(ScratchDir(), "held.ico");
  WriteFileBytes(byProgram, ReadFileBytes(icons));
  const platform::Result<platform::FileHandle> programHolder =
      platform::SystemPlatform().OpenForReading(byProgram.c_str());
  ASSERT_TRUE(programHolder.ok());
  held.push_back(byProgram);
#endif
  for (const std::string& path : held) {
    SCOPED_TRACE(path);
    const Opened second = OpenPath(path);
    EXPECT_EQ(second.status, TESVAROV_OK);
    EXPECT_GE(tesvarov_group_count(second.source.get()), 1U);
  }
}

// A file the engine itself cannot read gives the engine's failure, with its
// system code, as the API's status.
tesvarov_failure EngineFailureAsSeen(const std::string& path) {
  const iconengine::IconGroupListing listing =
      iconengine::ListIconGroups(platform::PathSource(platform::SystemPlatform(), path));
  if (!listing.failure) return tesvarov_failure{};
  return tesvarov_failure{TESVAROV_OK, listing.failure->systemCode, 0};
}

TEST(CApiSources, FailuresToOpenSayWhy) {
  const std::string scratch = ScratchDir();
  const std::string text = JoinPath(scratch, "notes.exe");
  WriteFileBytes(text, Bytes{'M', 'Z', ' ', 'b', 'u', 't', '\n'});
  const std::string module = FixturePath("module/one-group-x64.dll");
  Bytes cut = ReadFileBytes(module);
  cut.resize(300);
  const std::string cutPath = JoinPath(scratch, "cut.dll");
  WriteFileBytes(cutPath, cut);
#ifdef _WIN32
  // The Windows program holds an icon file alone (share mode 0).
  const std::string held = JoinPath(scratch, "held.ico");
  WriteFileBytes(held, ReadFileBytes(FixturePath("ico/rgba32.ico")));
  const platform::Result<platform::FileHandle> holder =
      platform::SystemPlatform().OpenForReading(held.c_str());
  ASSERT_TRUE(holder.ok());
#endif

  const struct {
    const char* label;
    std::string path;
    tesvarov_status status;
  } cases[] = {
      {"missing", JoinPath(scratch, "missing.exe"), TESVAROV_NOT_FOUND},
      {"folder", scratch, TESVAROV_IS_FOLDER},
#ifdef _WIN32
      {"in use", held, TESVAROV_IN_USE},
#endif
      {"text", text, TESVAROV_NOT_AN_ICON_SOURCE},
#ifdef _WIN32
      // The system's loader maps what there is and finds no resources.
      {"module cut short", cutPath, TESVAROV_NO_ICON},
#else
      {"module cut short", cutPath, TESVAROV_TRUNCATED},
#endif
      {"module without icons", FixturePath("module/no-icon-x64.dll"), TESVAROV_NO_ICON},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Opened opened = OpenPath(c.path);
    EXPECT_EQ(opened.status, c.status);
    EXPECT_EQ(opened.failure.status, c.status);
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_EQ(opened.failure.system_code, EngineFailureAsSeen(c.path).system_code);
    EXPECT_EQ(opened.failure.detail, 0U);
  }
  // Where the system names the cause, the code is the system's own.
#ifdef _WIN32
  EXPECT_EQ(OpenPath(JoinPath(scratch, "missing.exe")).failure.system_code, 2U);  // not found
  EXPECT_EQ(OpenPath(held).failure.system_code, 32U);  // ERROR_SHARING_VIOLATION
#else
  EXPECT_EQ(OpenPath(JoinPath(scratch, "missing.exe")).failure.system_code, uint32_t{ENOENT});
#endif
  // Bytes of neither kind, in memory; none at all.
  EXPECT_EQ(OpenMemory(Bytes{'M', 'Z'}).status, TESVAROV_NOT_AN_ICON_SOURCE);
  EXPECT_EQ(OpenMemory(Bytes{}).status, TESVAROV_NOT_AN_ICON_SOURCE);
}

TEST(CApiSources, ADescriptorThatIsNotOpenFailsWithTheSystemsCode) {
  CrtDescriptor descriptor(FixturePath("ico/rgba32.ico"));
  ASSERT_GE(descriptor.get(), 0);
  const int number = descriptor.get();
  descriptor.Close();
  tesvarov_source* source = nullptr;
  tesvarov_failure failure{};
  EXPECT_EQ(tesvarov_open_fd(number, nullptr, &source, &failure), TESVAROV_CANNOT_OPEN);
  EXPECT_EQ(source, nullptr);
  EXPECT_NE(failure.system_code, 0U);
#ifndef _WIN32
  EXPECT_EQ(failure.system_code, uint32_t{EBADF});
#endif
}

TEST(CApiSources, NullAndOutOfRangeArgumentsAreRefused) {
  const Opened opened = OpenPath(FixturePath("module/three-groups-x64.dll"));
  ASSERT_EQ(opened.status, TESVAROV_OK);
  tesvarov_source* source = opened.source.get();
  tesvarov_source* out = nullptr;
  tesvarov_failure failure{};
  uint8_t* bytes = nullptr;
  size_t size = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  size_t count = 0;
  tesvarov_image_info info{};
  const uint8_t some[] = {0, 0, 1, 0};
  const struct {
    const char* call;
    tesvarov_status status;
  } cases[] = {
      {"open_path null path", tesvarov_open_path(nullptr, &out, &failure)},
      {"open_path null out", tesvarov_open_path("x.ico", nullptr, &failure)},
      {"open_memory null bytes", tesvarov_open_memory(nullptr, 4, nullptr, &out, &failure)},
      {"open_memory null out", tesvarov_open_memory(some, 4, nullptr, nullptr, &failure)},
      {"open_fd negative", tesvarov_open_fd(-1, nullptr, &out, &failure)},
      {"open_handle null out", tesvarov_open_handle(nullptr, nullptr, nullptr, &failure)},
      {"group_name null source", tesvarov_group_name(nullptr, 0, nullptr, nullptr)},
      {"group_name beyond", tesvarov_group_name(source, 3, nullptr, nullptr)},
      {"image_count null source", tesvarov_image_count(nullptr, 0, &count, &failure)},
      {"image_count beyond", tesvarov_image_count(source, 3, &count, &failure)},
      {"image_count null count", tesvarov_image_count(source, 0, nullptr, &failure)},
      {"image_info beyond", tesvarov_image_info_of(source, 0, 1, &info, &failure)},
      {"image_info null info", tesvarov_image_info_of(source, 0, 0, nullptr, &failure)},
      {"image_bytes null size", tesvarov_image_bytes(source, 0, 0, &bytes, nullptr, &failure)},
      {"image_rgba null width",
       tesvarov_image_rgba(source, 0, 0, &bytes, nullptr, &height, &failure)},
      {"group_ico beyond", tesvarov_group_ico(source, 3, &bytes, &size, &failure)},
      {"group_ico null bytes", tesvarov_group_ico(source, 0, nullptr, &size, &failure)},
      {"group_bmp beyond", tesvarov_group_bmp(source, 9, &bytes, &size, &failure)},
      {"best_rgba size 0", tesvarov_best_rgba(source, 0, 0, &bytes, &width, &height, &failure)},
      {"best_rgba null source",
       tesvarov_best_rgba(nullptr, 0, 32, &bytes, &width, &height, &failure)},
      {"best_png size 0", tesvarov_best_png(source, 0, 0, &bytes, &size, &failure)},
      {"best_png null count", tesvarov_best_png(source, 0, 32, &bytes, nullptr, &failure)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(c.status, TESVAROV_INVALID_ARGUMENT);
  }
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(failure.status, TESVAROV_INVALID_ARGUMENT);
  // Calls that cannot fail answer nothing for no source; closing none and
  // freeing nothing are allowed.
  EXPECT_EQ(tesvarov_group_count(nullptr), 0U);
  EXPECT_EQ(static_cast<int>(tesvarov_source_kind(nullptr)), 0);
  tesvarov_close(nullptr);
  tesvarov_free(nullptr);
  // A failure not given is not written.
  EXPECT_EQ(tesvarov_image_count(source, 7, &count, nullptr), TESVAROV_INVALID_ARGUMENT);
}

TEST(CApiTexts, VersionStatusesAndFailuresHaveWords) {
  EXPECT_STREQ(tesvarov_version(), "1.1.0");
  EXPECT_STREQ(tesvarov_status_text(TESVAROV_IN_USE), "the file is in use by another program");
  // Every status has words of its own, and an unknown one has words too.
  std::vector<std::string> seen;
  for (int status = TESVAROV_OK; status <= TESVAROV_BROKEN_INSTALLER; ++status) {
    const std::string words = tesvarov_status_text(static_cast<tesvarov_status>(status));
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), words), 0) << words;
    seen.push_back(words);
  }
  const int unknown = TESVAROV_BROKEN_INSTALLER + 1;
  EXPECT_STREQ(tesvarov_status_text(static_cast<tesvarov_status>(unknown)), "an unknown failure");

  // The status's words, the drawing's reason, and the system's words where
  // the status says no more than that the system refused.
  const tesvarov_failure missing = OpenPath(JoinPath(ScratchDir(), "missing.ico")).failure;
  const BufferPtr missingText(reinterpret_cast<uint8_t*>(tesvarov_failure_text(&missing)));
  ASSERT_NE(missingText, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(missingText.get()), "the file does not exist");
#ifndef _WIN32
  const tesvarov_failure refused{TESVAROV_READ_FAILED, EIO, 0};
  const BufferPtr refusedText(reinterpret_cast<uint8_t*>(tesvarov_failure_text(&refused)));
  ASSERT_NE(refusedText, nullptr);
  EXPECT_EQ(reinterpret_cast<const char*>(refusedText.get()),
            std::string("the file cannot be read: ") + std::strerror(EIO));
#endif
  const tesvarov_failure cannotDraw{TESVAROV_CANNOT_DRAW, 0, 3};
  const BufferPtr drawText(reinterpret_cast<uint8_t*>(tesvarov_failure_text(&cannotDraw)));
  ASSERT_NE(drawText, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(drawText.get()),
               "the image cannot be drawn: the image's pixels are compressed in a way icons do "
               "not use");
  const BufferPtr noFailure(reinterpret_cast<uint8_t*>(tesvarov_failure_text(nullptr)));
  ASSERT_NE(noFailure, nullptr);
}

}  // namespace
}  // namespace tesvarov::testing
