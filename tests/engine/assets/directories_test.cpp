/*
 * Tests the asset directory settings, the extra-folder flag, and path splitting, joining and
 * comparing, each inside a fresh sandbox folder. The setters store a trailing backslash and refuse
 * null or over-long values. QxExtraHasFiles is computed when the extra directory is set, not when
 * it is asked.
 */
#include <sys/stat.h>

#include "asset_sandbox.h"

namespace {

class Directories : public assets_test::AssetSandbox {};

// The longest accepted value has kQxDirectoryMax - 1 characters, so with the added backslash the
// stored value has kQxDirectoryMax characters.
TEST_F(Directories, DirectorySettersKeepOrAddTheTrailingBackslash) {
  const std::string longest(kQxDirectoryMax - 1, 'd');
  struct Case {
    const char* given;
    std::string stored;
  } cases[] = {
      {".\\texture", ".\\texture\\"},
      {".\\texture\\", ".\\texture\\"},
      {"", ".\\"},
      {longest.c_str(), longest + "\\"},
  };
  for (const Case& c : cases) {
    QxDirSetTexture(c.given);
    EXPECT_EQ(QxDirGetTexture(), c.stored) << c.given;
  }
  QxDirSetImage(".\\image");
  QxDirSetWaves(".\\waves\\");
  EXPECT_EQ(QxDirGetImage(), ".\\image\\");
  EXPECT_EQ(QxDirGetWaves(), ".\\waves\\");
}

TEST_F(Directories, OverLongOrNullDirectoryLeavesTheSettingUnchanged) {
  QxDirSetTexture(".\\texture");
  const std::string tooLong(kQxDirectoryMax, 'd');  // the backslash would make it 128
  QxDirSetTexture(tooLong.c_str());
  EXPECT_EQ(QxDirGetTexture(), ".\\texture\\");
  QxDirSetTexture(nullptr);
  EXPECT_EQ(QxDirGetTexture(), ".\\texture\\");
}

// A missing folder and a plain writable subdirectory both give 0. A read-only subdirectory (mode
// 0555) and any file both give 1.
TEST_F(Directories, OverrideFlagCountsEverythingButPlainSubdirectories) {
  QxDirSetExtra(".\\extra");
  EXPECT_EQ(QxExtraHasFiles(), 0) << "missing directory";

  makeFolder("extra/sub");
  QxDirSetExtra(".\\extra");
  EXPECT_EQ(QxExtraHasFiles(), 0) << "only a plain subdirectory";

  ASSERT_EQ(::chmod("extra/sub", 0555), 0);
  QxDirSetExtra(".\\EXTRA");  // case-blind, like every data name
  EXPECT_EQ(QxExtraHasFiles(), 1) << "a read-only subdirectory";
  ASSERT_EQ(::chmod("extra/sub", 0755), 0);
  QxDirSetExtra(".\\extra");
  EXPECT_EQ(QxExtraHasFiles(), 0);

  write("extra/stone.bmp", {1});
  EXPECT_EQ(QxExtraHasFiles(), 0) << "the flag changes only when the directory is set again";
  QxDirSetExtra(".\\extra");
  EXPECT_EQ(QxExtraHasFiles(), 1);
}

// The extension starts at the first dot: "stone.v2.lbt" splits into "stone" and ".v2.lbt".
// QxPathJoin must return each path unchanged.
TEST(AssetPaths, SplitTakesDriveDirectoryBaseAndExtensionAtTheFirstDot) {
  struct Case {
    const char* path;
    QxPathParts parts;
  } cases[] = {
      {"stone", {"", "", "stone", ""}},
      {".\\image\\map.qxo", {"", ".\\image\\", "map", ".qxo"}},
      {"c:\\data\\stone.v2.lbt", {"c:", "\\data\\", "stone", ".v2.lbt"}},
      {"c:stone.bmp", {"c:", "", "stone", ".bmp"}},
      {"a/b.lbi", {"", "", "a/b", ".lbi"}},  // only "\" separates directories
      {"folder\\", {"", "folder\\", "", ""}},
      {"", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const QxPathParts parts = QxPathSplit(c.path);
    EXPECT_EQ(parts.drive, c.parts.drive) << c.path;
    EXPECT_EQ(parts.directory, c.parts.directory) << c.path;
    EXPECT_EQ(parts.base, c.parts.base) << c.path;
    EXPECT_EQ(parts.extension, c.parts.extension) << c.path;
    EXPECT_EQ(QxPathJoin(parts), c.path);
  }
}

TEST(AssetPaths, ExtensionsCompareCaseBlindOnlyWhenAsked) {
  EXPECT_EQ(QxExtEquals(".lbt", ".LBT", 1), 1);
  EXPECT_EQ(QxExtEquals(".lbt", ".LBT", 0), 0);
  EXPECT_EQ(QxExtEquals(".lbt", ".lbt", 0), 1);
  EXPECT_EQ(QxExtEquals(".lbt", ".lb", 1), 0);
  std::string name = "Stone\xA4\x40.LBT";
  QxNameToLower(name);
  EXPECT_EQ(name, "stone\xA4\x40.lbt");  // bytes outside A-Z stay
}

// The file is written as "Texture/Stone.LBT" but is found under the lower-case backslash name; a
// folder name and an empty name both give 0.
TEST_F(Directories, FileExistsIsCaseBlindAndRefusesFoldersAndEmptyNames) {
  write("Texture/Stone.LBT", {1});
  EXPECT_EQ(QxFileExists(".\\texture\\stone.lbt"), 1);
  EXPECT_EQ(QxFileExists(".\\texture\\stone.bmp"), 0);
  EXPECT_EQ(QxFileExists(".\\texture"), 0);
  EXPECT_EQ(QxFileExists(""), 0);
}

}  // namespace
