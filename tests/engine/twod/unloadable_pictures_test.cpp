// Pictures the game cannot load are told where the engine reads them, through its one place: a
// loose picture missing or cut, a member of the image package cut inside it, a package whose
// directory counts fewer members than it holds or that is not there. The game goes on without
// them: each is told once a run, and a picture found another way is not told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/qx_images.h"
#include "engine/core/qx_unloadable.h"
#include "sprite_test_support.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/lsi_writer.h"
#include "tools/formats/qxo_writer.h"

namespace {

using namespace sprite_test;

class UnloadablePictures : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    makeFolder("image");
    QxDirSetImage(".\\image");
  }
  // Loads a picture as a sprite (of `frames` images, "%02d" after the name, when given); whether
  // it has pixels.
  bool load(const char* name, int frames = 0) {
    QxSpriteCreateBegin(0);
    QxSpriteCreateSetImage(name, frames, 0, 0);
    const QxSpriteHandle sprite = QxSpriteCreateEnd(0);
    const bool drawn = QxSpriteFrameLock(sprite, 0) != nullptr;
    if (drawn) QxSpriteFrameUnlock(sprite, 0);
    QxSpriteDestroy(sprite);
    return drawn;
  }
  std::vector<std::string> told() const {
    std::vector<std::string> texts;
    for (const auto& box : session->boxes.boxes) texts.push_back(box.text);
    return texts;
  }
  void forget() { session->boxes.boxes.clear(); }
  static std::vector<std::uint8_t> bitmap() { return formats::bmpImage(picture(8, 2, [](int, int) { return kRed; })); }
  static std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
  }
};

TEST_F(UnloadablePictures, ALoosePictureMissingOrCutIsToldOnceARun) {
  write("image/whole.bmp", bitmap());
  write("image/half.bmp", cut(bitmap()));
  EXPECT_TRUE(load("whole"));
  EXPECT_TRUE(told().empty());
  // A picture the caller can do without is not told missing; one that is there but cut still is.
  {
    const QxOptionalFiles canDoWithout;
    EXPECT_FALSE(load("gone"));
    EXPECT_FALSE(load("half"));
  }
  EXPECT_EQ(told(), std::vector<std::string>{"Error to load image\\half.bmp!"});
  forget();
  EXPECT_FALSE(load("half"));
  EXPECT_FALSE(load("gone"));
  EXPECT_FALSE(load("gone"));
  EXPECT_EQ(told(), std::vector<std::string>{"Error to load image\\gone!"});
  // The frames of one picture tell one box, however often it is loaded.
  forget();
  EXPECT_FALSE(load("strip", 3));
  EXPECT_FALSE(load("strip", 3));
  EXPECT_EQ(told(), std::vector<std::string>{"Error to load image\\strip00!"});
}

// A list entry that cannot be read is told by the file the search found: the list named without
// the entry's two digits, or the file itself when its name ends in none.
TEST_F(UnloadablePictures, AListEntryThatCannotBeReadIsToldByTheFileFound) {
  const std::vector<std::uint8_t> list = formats::lsiFile({picture(8, 2, [](int, int) { return kRed; })});
  for (const char* file : {"image/icons.lsi", "image/a.lsi"}) write(file, list);
  for (const char* name : {"icons09", "a.lsi", "icons.lsi"}) EXPECT_FALSE(load(name)) << name;
  EXPECT_EQ(told(), (std::vector<std::string>{"Error to load image\\icons.lsi!", "Error to load image\\a.lsi!"}));
}

// The file a picture is read from, as QxPictureFind names it, is the file its tell names: the
// image package for a member (by the file it was opened from), the list for a list's entry, else
// the loose file; a picture found nowhere names none.
TEST_F(UnloadablePictures, ThePictureFileIsTheFileItsTellNames) {
  const std::vector<std::uint8_t> whole = bitmap();
  write("image/ui.qxo", formats::qxoPackage({{"cell.bmp", cut(whole)}, {"logo.bmp", whole}}));
  QxPackageOpenImage("ui");  // found in the image directory
  write("image/icons.lsi", formats::lsiFile({picture(8, 2, [](int, int) { return kRed; })}));
  write("image/half.bmp", cut(whole));
  write("image/flat.lbi", cut(formats::lbiImage(picture(8, 2, [](int, int) { return kRed; }))));
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"cell", "image\\ui.qxo"},
               {"icons09", "image\\icons.lsi"},
               {"half", "image\\half.bmp"},
               {"flat", "image\\flat.lbi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forget();
    EXPECT_FALSE(load(c.name));
    EXPECT_EQ(told(), std::vector<std::string>{"Error to load " + std::string(c.file) + "!"});
    QxTellUnloadableFileOnce(QxPictureFind(c.name).file);  // the same file: told already this run
    EXPECT_EQ(told().size(), 1u) << QxPictureFind(c.name).file;
  }
  EXPECT_TRUE(load("logo"));
  EXPECT_EQ(QxPictureFind("logo").file, QxPictureFind("cell").file);
  EXPECT_EQ(QxPictureFind("whole").file, "");
  write("image/whole.bmp", whole);
  EXPECT_EQ(QxPictureFind("whole").file, ".\\image\\whole.bmp");
}

TEST_F(UnloadablePictures, APackageMemberCutInsideThePackageIsToldByThePackageOnceARun) {
  const std::vector<std::uint8_t> whole = bitmap();
  write("image/ui.qxo", formats::qxoPackage({{"cell.bmp", cut(whole)}, {"icon.bmp", cut(whole)}, {"logo.bmp", whole}}));
  QxPackageOpenImage(".\\image\\ui.qxo");
  EXPECT_TRUE(load("logo"));
  EXPECT_FALSE(load("cell"));
  EXPECT_FALSE(load("icon"));
  EXPECT_EQ(told(), std::vector<std::string>{"Error to load image\\ui.qxo!"});
  QxPackageOpenImage(".\\image\\ui.qxo");
  EXPECT_FALSE(load("icon"));
  EXPECT_EQ(told().size(), 1u);
}

TEST_F(UnloadablePictures, ADirectoryCountMadeSmallerIsToldByThePackageOnceARun) {
  std::vector<std::uint8_t> package =
      formats::qxoPackage({{"cell.bmp", bitmap()}, {"icon.bmp", bitmap()}, {"logo.bmp", bitmap()}});
  package[12] = 1;  // only "cell.bmp" listed
  write("image/ui.qxo", package);
  QxPackageOpenImage(".\\image\\ui.qxo");
  EXPECT_TRUE(load("cell"));
  EXPECT_TRUE(told().empty());
  EXPECT_FALSE(load("icon"));
  EXPECT_FALSE(load("logo"));
  EXPECT_EQ(told(), std::vector<std::string>{"Error to load image\\ui.qxo!"});
  QxPackageOpenImage(".\\image\\ui.qxo");
  EXPECT_FALSE(load("logo"));
  EXPECT_EQ(told().size(), 1u);
}

TEST_F(UnloadablePictures, AMissingPackageIsToldWhereItsPicturesAreNotFoundElsewhere) {
  write("image/logo.bmp", bitmap());
  QxPackageOpenImage(".\\image\\ui.qxo");
  EXPECT_TRUE(load("logo"));  // found loose: the package is not missed
  EXPECT_TRUE(told().empty());
  EXPECT_FALSE(load("cell"));
  EXPECT_FALSE(load("icon"));
  EXPECT_EQ(told(), std::vector<std::string>{"Error to load image\\ui.qxo!"});
}

}  // namespace
