/*
 * Checks how a module's icon groups are named and counted. Each parameterized test runs against
 * x86 and x64 builds of the same fixture modules, and a few tests use fixed-format modules.
 * OpenFixture turns an open failure into a null handle, and GroupNames turns a listing failure
 * into an empty list, so a test fails through its own assertion instead of dereferencing a bad
 * result. The expected order puts text names before integer identifiers, with each name listed
 * once whatever its languages. CountIconGroups fills an ExtractionState that one test reuses
 * across calls, so a later count must replace every field an earlier count set.
 */
#include "iconengine/icon_group_enumeration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/resource_names.h"
#include "tests/support/system_text.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using platform::ResourceName;

platform::ModuleHandle OpenFixture(const std::string& name) {
  platform::Result<platform::ModuleHandle> module =
      platform::SystemPlatform().OpenModuleAsData(testing::FixturePath("module/" + name).c_str());
  // A failed open yields nullptr, and each test stops on that with ASSERT_TRUE before any
  // dereference.
  return module ? std::move(*module) : nullptr;
}

std::vector<ResourceName> GroupNames(platform::Module& module) {
  platform::Result<std::vector<ResourceName>> names =
      platform::ListResourceNames(module, platform::ResourceType::kGroupIcon);
  // The EXPECT records a failed listing, and the empty vector returned then also fails the
  // caller's comparison.
  EXPECT_TRUE(names.ok());
  return names ? *names : std::vector<ResourceName>{};
}

class IconGroupEnumeration : public ::testing::TestWithParam<std::string> {};

TEST_P(IconGroupEnumeration, TextNamesComeFirstThenIdentifiersAsStored) {
  platform::ModuleHandle module = OpenFixture("three-groups-" + GetParam() + ".dll");
  ASSERT_TRUE(module);
  // Text names come before the identifier 4; within each kind the order is the fixture's stored
  // order.
  const std::vector<ResourceName> expected = {
      ResourceName::FromText("ALPHA"), ResourceName::FromText("ZETA"), ResourceName::FromId(4)};
  EXPECT_EQ(GroupNames(*module), expected);
}

TEST_P(IconGroupEnumeration, TextNameBeyondAsciiComesAsSystemText) {
  platform::ModuleHandle module = OpenFixture("latin-name-" + GetParam() + ".dll");
  ASSERT_TRUE(module);
  const std::vector<ResourceName> expected = {
      ResourceName::FromText(testing::SystemTextFromUtf8("\xC3\x84PFEL").c_str())};
  EXPECT_EQ(GroupNames(*module), expected);
}

TEST_P(IconGroupEnumeration, CountsEveryGroupAndKeepsTheWantedOne) {
  platform::ModuleHandle module = OpenFixture("three-groups-" + GetParam() + ".dll");
  ASSERT_TRUE(module);
  const struct {
    int32_t wanted;
    std::optional<ResourceName> chosen;
  } cases[] = {{1, ResourceName::FromText("ALPHA")},
               {2, ResourceName::FromText("ZETA")},
               {3, ResourceName::FromId(4)},
               {4, std::nullopt},
               {0, std::nullopt}};
  for (const auto& c : cases) {
    ExtractionState state;
    EXPECT_TRUE(CountIconGroups(*module, c.wanted, &state).ok());
    EXPECT_EQ(state.groupCount, 3) << c.wanted;
    EXPECT_EQ(state.wantedGroup, c.wanted);
    EXPECT_EQ(state.chosenGroupName, c.chosen) << c.wanted;
  }
}

TEST_P(IconGroupEnumeration, ModuleWithoutIconsCountsNoGroupAndForgetsTheLastCount) {
  platform::ModuleHandle withGroups = OpenFixture("three-groups-" + GetParam() + ".dll");
  platform::ModuleHandle module = OpenFixture("no-icon-" + GetParam() + ".dll");
  ASSERT_TRUE(withGroups);
  ASSERT_TRUE(module);
  ExtractionState state;
  // This first count leaves groupCount at 3 in state, so the second call must clear it and the
  // chosen name rather than keep stale values.
  ASSERT_TRUE(CountIconGroups(*withGroups, 1, &state).ok());
  ASSERT_EQ(state.groupCount, 3);
  const platform::Status counted = CountIconGroups(*module, 1, &state);
  ASSERT_FALSE(counted.ok());
  // The count reports kNoIconGroups, while the plain listing below reports kNoResources for the
  // same module.
  EXPECT_EQ(counted.failure().kind, platform::FailureKind::kNoIconGroups);
  EXPECT_EQ(state.groupCount, 0);
  EXPECT_FALSE(state.chosenGroupName.has_value());
  const platform::Result<std::vector<ResourceName>> names =
      platform::ListResourceNames(*module, platform::ResourceType::kGroupIcon);
  ASSERT_FALSE(names.ok());
  EXPECT_EQ(names.failure().kind, platform::FailureKind::kNoResources);
}

TEST_P(IconGroupEnumeration, SameNameInTwoLanguagesIsOneGroup) {
  platform::ModuleHandle module = OpenFixture("two-languages-" + GetParam() + ".dll");
  ASSERT_TRUE(module);
  // A group stored in two languages appears once, not once per language.
  const std::vector<ResourceName> expected = {ResourceName::FromId(1), ResourceName::FromId(2),
                                              ResourceName::FromId(3)};
  EXPECT_EQ(GroupNames(*module), expected);
}

INSTANTIATE_TEST_SUITE_P(Machines, IconGroupEnumeration, ::testing::Values("x86", "x64"));

TEST(IconGroupEnumerationOtherFormats, Arm64ModuleOpensAsData) {
  platform::ModuleHandle module = OpenFixture("one-group-arm64.dll");
  ASSERT_TRUE(module);
  EXPECT_EQ(GroupNames(*module), std::vector<ResourceName>{ResourceName::FromId(1)});
}

TEST(IconGroupEnumerationOtherFormats, NeLibraryGivesTextNamesFirst) {
  platform::ModuleHandle module = OpenFixture("library.icl");
  ASSERT_TRUE(module);
  const std::vector<ResourceName> expected = {ResourceName::FromText("BIRD"),
                                              ResourceName::FromId(2), ResourceName::FromId(1)};
  EXPECT_EQ(GroupNames(*module), expected);
}

TEST(IconGroupEnumerationOtherFormats, VisitorCanStopTheEnumeration) {
  platform::ModuleHandle module = OpenFixture("three-groups-x64.dll");
  ASSERT_TRUE(module);
  int visits = 0;
  auto stopAtFirst = [](const ResourceName&, void* context) {
    ++*static_cast<int*>(context);
    // Returning false stops the enumeration after this first visit, and EnumerateNames still
    // reports success.
    return false;
  };
  EXPECT_TRUE(
      module->EnumerateNames(platform::ResourceType::kGroupIcon, stopAtFirst, &visits).ok());
  EXPECT_EQ(visits, 1);
}

}  // namespace
}  // namespace tesvarov::iconengine
