// Eight threads list every module and icon file fixture at the same time,
// each in an order of its own, and each must get exactly what one thread
// alone gets: a call keeps its state in its source, and the system's
// platform is shared by all. Under ThreadSanitizer (the tsan preset) a data
// race fails the run even where the results agree.
//
// Every fixture is read by path through the command's platform, whose
// reads let each other in, and from memory. Modules are read by path
// through the program's platform too; its icon files are held alone on
// Windows (share mode 0), where a second opener at the same time is
// refused by design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <latch>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "iconengine/icon_group_listing.h"
#include "platform/platform.h"
#include "platform/source.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

constexpr unsigned kThreads = 8;

struct Fixture {
  std::string path;
  testing::Bytes bytes;
  bool module = false;  // all but icon files
};

// Every file of the module and icon file fixtures, with its bytes.
std::vector<Fixture> LoadFixtures() {
  std::vector<Fixture> fixtures;
  for (const char* folder : {"module", "ico"}) {
    for (const std::string& name : testing::FolderEntries(testing::FixturePath(folder))) {
      const std::string path = testing::FixturePath(std::string(folder) + "/" + name);
      if (name == "stamp" || std::filesystem::is_directory(path)) continue;
      Fixture fixture{path, testing::ReadFileBytes(path)};
      const platform::Result<SourceKind> kind =
          SourceKindByContent(platform::MemorySource(fixture.bytes, path));
      fixture.module = !(kind && *kind == SourceKind::kIconFile);
      fixtures.push_back(std::move(fixture));
    }
  }
  return fixtures;
}

// FNV-1a: enough to tell images apart.
uint64_t Hash(std::span<const uint8_t> bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ULL;
  return hash;
}

std::string FailureText(const std::optional<platform::Failure>& failure) {
  if (!failure) return "-";
  return std::to_string(static_cast<int>(failure->kind)) + "/" +
         std::to_string(failure->systemCode) + "/" + std::to_string(failure->detail);
}

// All that a listing says: its kind and failure, and every group's label
// and failure with each image's size, depth, byte count and a hash of
// its bytes.
std::string Digest(const IconGroupListing& listing) {
  std::string digest = "kind " + std::to_string(static_cast<int>(listing.kind)) + " failure " +
                       FailureText(listing.failure) + "\n";
  for (const ListedGroup& group : listing.groups) {
    digest += "group " + GroupLabel(group) + " failure " + FailureText(group.failure) + "\n";
    if (!group.set) continue;
    for (uint32_t i = 0; i < group.set->imageCount; ++i) {
      const IconImage& image = group.set->images[i];
      digest += "  " + std::to_string(image.width) + "x" + std::to_string(image.height) + " " +
                std::to_string(image.bitsPerPixel) + " bpp " + std::to_string(image.byteCount) +
                " bytes " + (image.isPng ? "png " : "dib ") +
                std::to_string(Hash(image.View().bytes())) + "\n";
    }
  }
  return digest;
}

// The digest of every source's listing, by source: each file by path on
// the command's platform and from memory, each module by path on the
// program's platform too.
using Listings = std::map<std::string, std::string>;

Listings ListInOrder(const std::vector<Fixture>& fixtures, const std::vector<size_t>& order) {
  const ListingOptions options{.kindRule = KindRule::kByContent};
  Listings listings;
  for (size_t index : order) {
    const Fixture& fixture = fixtures[index];
    listings[fixture.path + " by path"] = Digest(ListIconGroups(
        platform::PathSource(platform::Utf8SystemPlatform(), fixture.path), options));
    if (fixture.module) {
      listings[fixture.path + " by path on the program's platform"] = Digest(
          ListIconGroups(platform::PathSource(platform::SystemPlatform(), fixture.path), options));
    }
    listings[fixture.path + " from memory"] =
        Digest(ListIconGroups(platform::MemorySource(fixture.bytes, fixture.path), options));
  }
  return listings;
}

// Thread t starts at its own eighth of the fixtures; odd threads go backwards.
std::vector<size_t> OrderOfThread(unsigned thread, size_t count) {
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = (i + thread * count / kThreads) % count;
  if (thread % 2 == 1) std::reverse(order.begin(), order.end());
  return order;
}

TEST(ConcurrentListing, EveryThreadListsEveryFixtureAsOneThreadAloneDoes) {
  const std::vector<Fixture> fixtures = LoadFixtures();
  const auto modules = static_cast<size_t>(
      std::count_if(fixtures.begin(), fixtures.end(), [](const Fixture& f) { return f.module; }));
  const size_t iconFiles = fixtures.size() - modules;
  ASSERT_GE(modules, 10U);
  ASSERT_GE(iconFiles, 5U);

  const Listings alone = ListInOrder(fixtures, OrderOfThread(0, fixtures.size()));
  ASSERT_EQ(alone.size(), modules * 3 + iconFiles * 2);
  // Most sources hold images: a run that read none would compare nothing.
  const auto withImages = std::count_if(alone.begin(), alone.end(), [](const auto& listing) {
    return listing.second.find(" bpp ") != std::string::npos;
  });
  EXPECT_GE(static_cast<size_t>(withImages), alone.size() / 2);

  std::vector<Listings> byThread(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      byThread[t] = ListInOrder(fixtures, OrderOfThread(t, fixtures.size()));
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (unsigned t = 0; t < kThreads; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t));
    EXPECT_EQ(byThread[t], alone);
  }
}

}  // namespace
}  // namespace tesvarov::iconengine
