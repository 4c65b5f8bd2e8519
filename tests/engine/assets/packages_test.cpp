#include <cstring>

#include "asset_sandbox.h"
#include "engine/core/qx_unloadable.h"
#include "engine_session.h"
#include "tools/formats/qxo_writer.h"

namespace {

using formats::QxoMember;

std::vector<std::uint8_t> packageMemberBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A package whose members hold their own names as data, so a hit shows which member it was.
std::vector<std::uint8_t> packageOf(std::initializer_list<const char*> names) {
  std::vector<QxoMember> members;
  for (const char* name : names) members.push_back({name, packageMemberBytes(name)});
  return formats::qxoPackage(members);
}

class Packages : public assets_test::AssetSandbox {
 protected:
  // The member a lookup finds, read at the position the lookup left the file at; "" when none.
  std::string find(int slot, std::string_view name, int kind, std::string* extension = nullptr) {
    std::string found;
    const int index = QxPackageFind(slot, name, found, kind);
    if (extension) *extension = found;
    if (index < 0) return "";
    const auto member = QxPackageMember(slot, index);
    EXPECT_TRUE(member);
    std::string data(member ? member->size() : 0, '\0');
    EXPECT_EQ(std::fread(data.data(), 1, data.size(), QxPackageFile(slot)), data.size());
    return data;
  }
};

TEST_F(Packages, OpenerAddsQxoUnlessPresentAndFallsBackToTheKindsDirectory) {
  write("image/map.qxo", packageOf({"map.bmp"}));
  write("Pack.QXO", packageOf({"a.bmp"}));
  write("pack.dat.qxo", packageOf({"b.bmp"}));
  write("Texture/Scene1.qxo", packageOf({"c.bmp"}));
  QxDirSetTexture(".\\texture");
  struct Case {
    int slot;
    const char* name;
    const char* member;
  } cases[] = {
      {kQxPackageImage, ".\\image\\map.qxo", "map.bmp"},
      {kQxPackageImage, "pack", "a.bmp"},       // gains ".qxo"; the file's case does not matter
      {kQxPackageImage, "PACK.QXO", "a.bmp"},   // opens unchanged
      {kQxPackageImage, "pack.dat", "b.bmp"},   // gains ".qxo" after its own extension
      {kQxPackageTexture, "scene1", "c.bmp"},   // not here, so from the texture directory
  };
  for (const Case& c : cases) {
    QxPackageOpen(c.slot, c.name, c.slot);
    EXPECT_EQ(find(c.slot, c.member, kQxAssetImage), c.member) << c.name;
  }
  QxPackageOpenImage("Pack.qxo");
  EXPECT_EQ(QxPackageGetImageName(), "Pack.qxo");
  QxPackageOpenImage("scene1");  // the image directory has no such package
  EXPECT_EQ(QxPackageFile(kQxPackageImage), nullptr);
  EXPECT_EQ(QxPackageGetImageName(), "");
}

TEST_F(Packages, NullNameClosesAndReopeningReplaces) {
  write("one.qxo", packageOf({"one.lbt"}));
  write("two.qxo", packageOf({"two.lbt"}));
  QxPackageOpenTexture("one");
  ASSERT_EQ(find(kQxPackageTexture, "one", kQxAssetTexture), "one.lbt");
  QxPackageOpenTexture("two");
  EXPECT_EQ(find(kQxPackageTexture, "one", kQxAssetTexture), "");
  EXPECT_EQ(find(kQxPackageTexture, "two", kQxAssetTexture), "two.lbt");
  QxPackageOpenTexture(nullptr);
  EXPECT_EQ(QxPackageFile(kQxPackageTexture), nullptr);
  EXPECT_EQ(find(kQxPackageTexture, "two", kQxAssetTexture), "");
}

// The text of the error box that names a file.
std::string unloadableFileBox(const char* path) { return std::string("Error to load ") + path + "!"; }

// A lookup as a loader makes it: the package, and when it finds nothing (no loose file is
// there either), the failed lookup told.
std::string lookUp(int slot, std::string_view name) {
  std::string extension;
  if (QxPackageFind(slot, name, extension, kQxAssetTexture) >= 0) return extension;
  QxPackageTellFailedLookup(slot, name);
  return "";
}

// The bytes of a package with a word of its header or directory changed.
std::vector<std::uint8_t> withWord(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t word) {
  std::memcpy(&bytes[at], &word, sizeof word);
  return bytes;
}

// A damaged header leaves the slot closed: lookups fall back to loose files, and those the
// package defeats tell it, once a run.
TEST_F(Packages, DamagedHeadersLeaveTheSlotClosedAndAreToldAtTheFirstLookupOnceARun) {
  testing_support::MessageBoxCapture told;
  QxDirSetTexture(".\\texture");
  const std::vector<std::uint8_t> good = packageOf({"a.lbt", "b.lbt"});
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"magic in capitals", withWord(good, 0, 0x204F5851)},
      {"byte 4 not 0", withWord(good, 4, 1)},
      {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 10)},
  };
  for (const Case& c : cases) {
    write("texture/bad.qxo", c.bytes);
    QxPackageOpenTexture("bad");
    EXPECT_EQ(QxPackageFile(kQxPackageTexture), nullptr) << c.why;
    EXPECT_EQ(lookUp(kQxPackageTexture, "a"), "") << c.why;
    EXPECT_EQ(lookUp(kQxPackageTexture, "b"), "") << c.why;
    ASSERT_EQ(told.boxes.size(), 1u) << c.why;  // named by the path it opened
    EXPECT_EQ(told.boxes[0].text, unloadableFileBox("texture\\bad.qxo")) << c.why;
  }
  write("good.qxo", good);
  QxPackageOpenTexture("good");
  EXPECT_EQ(lookUp(kQxPackageTexture, "b"), ".lbt");
  EXPECT_EQ(lookUp(kQxPackageTexture, "c"), "");  // a name a whole package lacks is the name's
  ASSERT_EQ(told.boxes.size(), 2u);
  EXPECT_EQ(told.boxes.back().text, unloadableFileBox("texture\\c"));
}

// A directory whose count runs into its members' data or past the file's end lists the names
// before the data: their lookups find them, but no member is given (the loader tells the
// package). A member the directory places outside the file is found and not given either, while
// the package's whole members are; so are those of a directory counting fewer than it holds.
TEST_F(Packages, DamagedDirectoriesListWhatLiesBeforeTheDataAndGiveOnlyWholeMembers) {
  const std::vector<std::uint8_t> good = packageOf({"a.lbt", "b.lbt", "c.lbt"});
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> given;  // of "a", "b", "c": the member's bytes; "-" found, not given; "" not found
  } cases[] = {
      {"count 0xffff", withWord(good, 12, 0xFFFF), {"-", "-", "-"}},
      {"count near 2^32", withWord(good, 12, 0xFFFFFFFF), {"-", "-", "-"}},
      {"count one more, into the first member", withWord(good, 12, 4), {"-", "-", "-"}},
      {"entry 1 placed into the directory", withWord(good, 16 + 44 + 36, 40), {"-", "", ""}},
      {"entry 1 far beyond the end", withWord(good, 16 + 44 + 36, 0xF0000000), {"a.lbt", "-", "c.lbt"}},
      {"entry 1 reaching past the end", withWord(good, 16 + 44 + 40, 0xFF), {"a.lbt", "-", "c.lbt"}},
      {"count made smaller", withWord(good, 12, 2), {"a.lbt", "b.lbt", ""}},
  };
  for (const Case& c : cases) {
    write("bad.qxo", c.bytes);
    QxPackageOpenTexture("bad");
    ASSERT_NE(QxPackageFile(kQxPackageTexture), nullptr) << c.why;
    const char* names[] = {"a", "b", "c"};
    for (std::size_t i = 0; i < 3; ++i) {
      std::string extension;
      const int index = QxPackageFind(kQxPackageTexture, names[i], extension, kQxAssetTexture);
      const auto member = QxPackageMember(kQxPackageTexture, index);
      std::string given = index < 0 ? "" : "-";
      if (member) {
        given.assign(member->size(), '\0');
        EXPECT_TRUE(member->read(0, given.data(), given.size()));
      }
      EXPECT_EQ(given, c.given[i]) << c.why << ": " << names[i];
    }
  }
}

// A package the game asks for that is not there is told by the lookups it defeats, once a run;
// one opened while files are optional (a scene's textures may lie loose) is not, and the lookup
// names what it looked for unless that is optional too.
TEST_F(Packages, AMissingPackageIsToldWhereTheGameNeedsIt) {
  testing_support::MessageBoxCapture told;
  QxDirSetImage(".\\image");
  QxPackageOpenImage(".\\image\\ui.qxo");
  EXPECT_EQ(lookUp(kQxPackageImage, "cell"), "");
  EXPECT_EQ(lookUp(kQxPackageImage, "icon"), "");
  ASSERT_EQ(told.boxes.size(), 1u);
  EXPECT_EQ(told.boxes[0].text, unloadableFileBox("image\\ui.qxo"));
  QxPackageOpenImage("panel");  // a bare name is looked for in the kind's directory too
  lookUp(kQxPackageImage, "cell");
  ASSERT_EQ(told.boxes.size(), 2u);
  EXPECT_EQ(told.boxes[1].text, unloadableFileBox("image\\panel.qxo"));
  {
    const QxOptionalFiles tried;
    QxPackageOpenTexture("a00");
    lookUp(kQxPackageTexture, "stone");
    QxPackageOpenImage(".\\image\\ui.qxo");
    lookUp(kQxPackageImage, "cell");
  }
  EXPECT_EQ(told.boxes.size(), 2u);
  lookUp(kQxPackageTexture, "stone");
  ASSERT_EQ(told.boxes.size(), 3u);
  EXPECT_EQ(told.boxes[2].text, unloadableFileBox("stone"));
}

TEST_F(Packages, BareNamesFollowTheExtensionPriorityOfEachKind) {
  struct Case {
    int kind;
    std::vector<const char*> extensions;  // in priority order
  } cases[] = {
      {kQxAssetTexture, {".lbt", ".bmp", ".lbm"}},  {kQxAssetImage, {".lbt", ".lbi", ".bmp"}},
      {kQxAssetModel, {".lb3", ".qx3"}},            {kQxAssetCreature, {".lbc", ".qxc"}},
      {kQxAssetCreatureSet, {".lss", ".lsk"}},      {kQxAssetModelAlso, {".lb3", ".qx3"}},
      {kQxAssetLmt, {".lmt"}},                      {kQxAssetLbm, {".lbm"}},
  };
  for (const Case& c : cases) {
    // Drop the best extension one at a time: the next one in line must win each time.
    for (std::size_t first = 0; first < c.extensions.size(); ++first) {
      std::vector<QxoMember> members{{"stone.xyz", {}}};
      for (std::size_t i = first; i < c.extensions.size(); ++i)
        members.push_back({std::string("stone") + c.extensions[i], packageMemberBytes(c.extensions[i])});
      write("p.qxo", formats::qxoPackage(members));
      QxPackageOpen(kQxPackageModel, "p", kQxPackageModel);
      std::string extension;
      EXPECT_EQ(find(kQxPackageModel, "STONE", c.kind, &extension), c.extensions[first]) << "kind " << c.kind;
      EXPECT_EQ(extension, c.extensions[first]);
    }
  }
}

TEST_F(Packages, RecognisedExtensionFindsOnlyThatMember) {
  write("p.qxo", packageOf({"stone.lbt", "stone.bmp", "stone.lbm", "sub\\rock.lbt", "rock.lbt"}));
  QxPackageOpenTexture("p");
  std::string extension;
  EXPECT_EQ(find(kQxPackageTexture, "Stone.BMP", kQxAssetTexture, &extension), "stone.bmp");
  EXPECT_EQ(extension, ".bmp");
  EXPECT_EQ(find(kQxPackageTexture, "stone.lbi", kQxAssetTexture, &extension), "stone.lbt")
      << "an extension the kind does not know counts as none";
  EXPECT_EQ(find(kQxPackageTexture, "stone.lbm", kQxAssetLbm), "stone.lbm");
  EXPECT_EQ(find(kQxPackageTexture, "stone.bmp", kQxAssetLbm, &extension), "stone.lbm");
  EXPECT_EQ(extension, ".lbm");
  EXPECT_EQ(find(kQxPackageTexture, "Pebble.BMP", kQxAssetTexture, &extension), "");
  EXPECT_EQ(extension, ".bmp") << "a miss leaves the lowered extension of the name";
  // With an extension the directory is part of the name; without one it is dropped.
  EXPECT_EQ(find(kQxPackageTexture, "SUB\\Rock.LBT", kQxAssetTexture), "sub\\rock.lbt");
  EXPECT_EQ(find(kQxPackageTexture, "other\\rock", kQxAssetTexture), "rock.lbt");
}

TEST_F(Packages, NamesLongerThan32CharactersAreNeverFound) {
  write("p.qxo", packageOf({"rock.lbt"}));
  QxPackageOpenTexture("p");
  const std::string folder(27, 'f');
  EXPECT_EQ(find(kQxPackageTexture, folder + "\\rock", kQxAssetTexture), "rock.lbt");  // 32 characters
  EXPECT_EQ(find(kQxPackageTexture, folder + "x\\rock", kQxAssetTexture), "");        // 33 characters
}

TEST_F(Packages, OverrideFilesHideMembersOfTheSameName) {
  write("p.qxo", packageOf({"stone.lbt", "stone.bmp", "leaf.lbi"}));
  write("extra/stone.bmp", {1});
  write("extra/leaf.bmp", {1});
  QxPackageOpenTexture("p");
  QxPackageOpenImage("p");
  EXPECT_EQ(find(kQxPackageTexture, "stone.bmp", kQxAssetTexture), "stone.bmp") << "flag not yet set";
  QxDirSetExtra(".\\extra");
  ASSERT_EQ(QxExtraHasFiles(), 1);
  EXPECT_EQ(find(kQxPackageTexture, "stone.bmp", kQxAssetTexture), "");
  EXPECT_EQ(find(kQxPackageTexture, "stone", kQxAssetTexture), "stone.lbt")
      << "a bare texture name probes only .lbt in the override directory";
  EXPECT_EQ(find(kQxPackageImage, "leaf", kQxAssetImage), "")
      << "a bare image name probes all three extensions there";
  write("extra/stone.lbt", {1});
  EXPECT_EQ(find(kQxPackageTexture, "stone", kQxAssetTexture), "");
}

TEST_F(Packages, LookupOrderIsPackageThenOverrideThenDataDirectory) {
  write("texture/stone.lbt", {1});
  write("texture/p.qxo", packageOf({"stone.bmp"}));
  QxDirSetTexture(".\\texture");
  QxDirSetExtra(".\\extra");
  QxPackageOpenTexture("p");
  // Where a loader takes a bare name from: the package first, else the disk probes.
  auto source = [this] {
    const std::string member = find(kQxPackageTexture, "stone", kQxAssetTexture);
    if (!member.empty()) return "package " + member;
    std::string path;
    return QxFindTextureFile(path, "stone") ? path : std::string("nowhere");
  };
  EXPECT_EQ(source(), "package stone.bmp") << "the package wins over a loose .lbt of higher priority";
  write("extra/stone.lbt", {1});
  QxDirSetExtra(".\\extra");
  EXPECT_EQ(source(), ".\\extra\\stone.lbt");
  QxPackageOpenTexture(nullptr);
  std::filesystem::remove("extra/stone.lbt");
  EXPECT_EQ(source(), ".\\texture\\stone.lbt");
}

TEST_F(Packages, SearchComparesUnsignedBytesOverTheSortedDirectory) {
  std::vector<std::string> names = {"a.lbt", "b.lbt", "z.lbt", "\xA4\x40.lbt", "\xB1\x41.lbt", "~.lbt", "m.lbt"};
  std::vector<QxoMember> members;
  for (const auto& name : names) members.push_back({name, packageMemberBytes(name)});
  write("p.qxo", formats::qxoPackage(members));
  QxPackageOpenTexture("p");
  for (const auto& name : names) EXPECT_EQ(find(kQxPackageTexture, name, kQxAssetTexture), name);
  EXPECT_EQ(find(kQxPackageTexture, "c.lbt", kQxAssetTexture), "");
  EXPECT_EQ(QxPackageSearch({}, "a.lbt"), -1);
}

TEST_F(Packages, EntryNamesAreCutToTheir31Characters) {
  const std::string name = std::string(27, 'x') + ".lmt";  // 31 characters
  auto bytes = packageOf({name.c_str()});
  bytes[16 + 4 + 31] = 'Z';  // the terminator overwritten: the field runs into the offset
  write("p.qxo", bytes);
  QxPackageOpenTexture("p");
  EXPECT_EQ(find(kQxPackageTexture, name, kQxAssetLmt), name);
}

}  // namespace
