/*
 * Tests the platform's file-name layer, which takes names written with backslashes or slashes in
 * any letter case and finds, spells, checks, opens and lists the entries they match on disk. SetUp
 * builds a fresh tree under the temporary folder, with one nested file and one top-level text
 * file, and TearDown deletes it. name() joins the tree's root and a relative name with a
 * backslash, so each test passes names in the program's own form. Each component is expected to
 * take its on-disk spelling, and a name with any missing component gets nothing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and remove_all first clears a tree left by a run
    // that stopped early.
    root = fs::temp_directory_path() / ("calvadrine-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Texture" / "Sub");
    std::ofstream(root / "Texture" / "Sub" / "Stone.LBI") << "x";
    std::ofstream(root / "readme.txt") << "hello";
  }
  void TearDown() override { fs::remove_all(root); }
  // Only the part after the root goes through the case-blind matching; the root keeps its real
  // spelling.
  std::string name(const std::string& relative) const { return root.string() + "\\" + relative; }

  fs::path root;
};

TEST_F(Files, EveryComponentMatchesCaseBlind) {
  const auto expected = (root / "Texture" / "Sub" / "Stone.LBI").string();
  EXPECT_EQ(platform::resolvePath(name("texture\\SUB\\stone.lbi")), expected);
  EXPECT_EQ(platform::resolvePath(name("TEXTURE/sub/Stone.LBI")), expected);
  EXPECT_EQ(platform::resolvePath(name("texture\\.\\sub\\stone.lbi")), expected);
  // A single missing component fails the whole name, and so does a file used as a folder.
  EXPECT_EQ(platform::resolvePath(name("texture\\missing\\stone.lbi")), std::nullopt);
  EXPECT_EQ(platform::resolvePath(name("texture\\sub\\stone.lbi\\more")), std::nullopt);
}

// The spelling on disk keeps the separators, dots and root as given and takes each existing
// entry's own name; a name whose file is not there has none.
TEST_F(Files, TheSpellingOnDiskNamesEachEntryAsItIsNamed) {
  const std::string spelledRoot = root.string() + "\\";
  EXPECT_EQ(platform::spellingOnDisk(name("texture\\SUB\\stone.lbi")), spelledRoot + "Texture\\Sub\\Stone.LBI");
  // Mixed and doubled separators and a dot component are copied as given, while each named entry
  // takes its disk spelling.
  EXPECT_EQ(platform::spellingOnDisk(name("TEXTURE/.\\sub//STONE.lbi")), spelledRoot + "Texture/.\\Sub//Stone.LBI");
  EXPECT_EQ(platform::spellingOnDisk(name("texture\\..\\README.txt")), spelledRoot + "Texture\\..\\readme.txt");
  EXPECT_EQ(platform::spellingOnDisk(name("texture")), spelledRoot + "Texture");
  EXPECT_EQ(platform::spellingOnDisk(name("texture\\sub\\missing.lbi")), std::nullopt);
  EXPECT_EQ(platform::spellingOnDisk(name("texture\\sub\\stone.lbi\\more")), std::nullopt);
}

TEST_F(Files, InsideAFolderMeansAfterResolvingDotsAndLinks) {
  const std::string folder = name("TEXTURE");
  EXPECT_TRUE(platform::dataNameInside(folder, name("texture\\sub\\stone.lbi")));
  EXPECT_TRUE(platform::dataNameInside(folder, folder));
  EXPECT_FALSE(platform::dataNameInside(folder, name("readme.txt")));
  // The dots resolve to the root's text file, so the name is outside the folder even though it
  // begins inside it.
  EXPECT_FALSE(platform::dataNameInside(folder, name("texture\\..\\readme.txt")));
  // A missing entry counts as outside.
  EXPECT_FALSE(platform::dataNameInside(folder, name("texture\\missing.lbi")));
  // The link sits inside the folder but resolves to the root's text file, so it is outside.
  fs::create_symlink(root / "readme.txt", root / "Texture" / "link.txt");
  EXPECT_FALSE(platform::dataNameInside(folder, name("texture\\link.txt")));
}

TEST_F(Files, OpenReadsThroughTheResolverAndWritesKeepNewNames) {
  std::FILE* file = platform::openFile(name("README.TXT"), "rb");
  ASSERT_NE(file, nullptr);
  char text[6] = {};
  EXPECT_EQ(std::fread(text, 1, 5, file), 5u);
  std::fclose(file);
  EXPECT_STREQ(text, "hello");

  EXPECT_EQ(platform::openFile(name("absent.txt"), "rb"), nullptr);
  // Writing through a case-blind folder name keeps the folder's disk spelling and creates the new
  // file exactly as spelled.
  std::FILE* written = platform::openFile(name("TEXTURE\\New.Sav"), "wb");
  ASSERT_NE(written, nullptr);
  std::fclose(written);
  EXPECT_TRUE(fs::exists(root / "Texture" / "New.Sav"));
  // The cache notices the new file.
  EXPECT_EQ(platform::resolvePath(name("texture\\new.sav")), (root / "Texture" / "New.Sav").string());
}

TEST_F(Files, ListingGivesNamesKindsAndSizes) {
  // The dot-dot lands on the root, which holds exactly one folder and one file.
  const auto entries = platform::listDirectory(name("TEXTURE\\.."));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Texture");
  EXPECT_TRUE(entries[0].directory);
  EXPECT_EQ(entries[1].name, "readme.txt");
  EXPECT_EQ(entries[1].size, 5u);
  // A folder that does not exist lists as empty, not as an error.
  EXPECT_TRUE(platform::listDirectory(name("nowhere")).empty());
}

}  // namespace
