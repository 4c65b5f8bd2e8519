#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "asset_sandbox.h"

namespace {

class DiskProbes : public assets_test::AssetSandbox {
 protected:
  void SetUp() override {
    AssetSandbox::SetUp();
    QxDirSetTexture(".\\texture");
    QxDirSetImage(".\\image");
    QxDirSetModel(".\\model");
    QxDirSetExtra(".\\extra");
  }
  // The path a finder answers, or "" when it finds nothing.
  static std::string found(int (*finder)(std::string&, std::string_view), std::string_view name) {
    std::string path;
    return finder(path, name) ? path : "";
  }
};

TEST_F(DiskProbes, BareNamesTryTheOverrideThenTheKindsDirectoryInExtensionOrder) {
  struct Case {
    std::vector<const char*> files;  // on disk, in mixed case
    const char* texture;
    const char* image;
  } cases[] = {
      {{"Texture/Stone.BMP", "Texture/stone.lbm"}, ".\\texture\\stone.bmp", ""},
      {{"texture/stone.lbm", "Extra/STONE.BMP"}, ".\\extra\\stone.bmp", ".\\extra\\stone.bmp"},
      {{"texture/stone.lbt", "extra/stone.lbm"}, ".\\extra\\stone.lbm", ""},
      {{"image/stone.bmp", "image/stone.lbi"}, "", ".\\image\\stone.lbi"},
      {{"image/stone.lbt"}, "", ""},  // 2D images on disk are .lbi or .bmp, never .lbt
  };
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    for (const char* file : c.files) write(file, {1});
    EXPECT_EQ(found(QxFindTextureFile, "stone"), c.texture) << c.files.front();
    EXPECT_EQ(found(QxFindImageFile, "stone"), c.image) << c.files.front();
  }
}

TEST_F(DiskProbes, FrameNumbersGiveTheListAnswerWhenTheListExists) {
  write("texture/fire.lst", {1});
  write("texture/fire03.bmp", {1});
  write("image/smoke.lsi", {1});
  write("texture/wave.lbm", {1});
  write("texture/wave.lst", {1});
  EXPECT_EQ(found(QxFindTextureFile, "fire03"), ".\\texture\\fire03.lst") << "the list wins over a loose frame";
  EXPECT_EQ(found(QxFindLbmFile, "fire03"), ".\\texture\\fire03.lst");
  EXPECT_EQ(found(QxFindImageFile, "smoke12"), ".\\image\\smoke12.lsi");
  EXPECT_EQ(found(QxFindImageFile, "fire03"), "");
  EXPECT_EQ(found(QxFindLbmFile, "wave"), ".\\texture\\wave.lbm") << "no digits, no list";
  write("texture/f.lst", {1});
  EXPECT_EQ(found(QxFindTextureFile, "f07"), ".\\texture\\f07.lst");
  write("texture/.lst", {1});
  write("texture/07.lbt", {1});
  EXPECT_EQ(found(QxFindTextureFile, "07"), ".\\texture\\07.lbt") << "a stem needs a base of three characters";
}

TEST_F(DiskProbes, PlacedAndExtendedNamesAreProbedWhereTheyPoint) {
  write("models/ship.qx3", {1});
  write("model/ship.lb3", {1});
  write("extra/boat.qx3", {1});
  write("model/boat.qx3", {1});
  write("model/rock.lb3", {1});
  EXPECT_EQ(found(QxFindModelFile, ".\\MODELS\\SHIP.QX3"), ".\\MODELS\\SHIP.QX3") << "an existing name as it is";
  EXPECT_EQ(found(QxFindModelFile, ".\\models\\ship"), ".\\models\\ship.qx3") << "only in its own directory";
  EXPECT_EQ(found(QxFindModelFile, "ship"), ".\\model\\ship.lb3");
  EXPECT_EQ(found(QxFindModelFile, "boat.qx3"), ".\\extra\\boat.qx3");
  EXPECT_EQ(found(QxFindModelFile, "rock.lb3"), ".\\model\\rock.lb3");
  EXPECT_EQ(found(QxFindModelFile, ".\\elsewhere\\rock.lb3"), "") << "an extension and a directory: as is or not at all";
}

TEST_F(DiskProbes, NamesAndJoinedPathsBeyondTheLimitAreNotFound) {
  // ".\" components pad a name without changing the file it names.
  auto padded = [](std::size_t length, const std::string& tail) {
    std::string name;
    while (name.size() + tail.size() < length) name += ".\\";
    return name + tail;
  };
  write("texture/stone.lbt", {1});
  EXPECT_EQ(found(QxFindTextureFile, padded(kQxPathMax - 1, "texture\\stone.lbt")).empty(), false);
  EXPECT_EQ(found(QxFindTextureFile, padded(kQxPathMax + 1, "texture\\stone.lbt")), "");

  const std::string base(130, 'n');
  write("texture/" + base + ".lbt", {1});
  EXPECT_EQ(found(QxFindTextureFile, base), ".\\texture\\" + base + ".lbt");
  const std::string longDirectory = padded(kQxDirectoryMax - 1, "texture\\");
  QxDirSetTexture(longDirectory.c_str());
  ASSERT_EQ(QxDirGetTexture(), longDirectory);
  EXPECT_EQ(found(QxFindTextureFile, "stone"), longDirectory + "stone.lbt");
  EXPECT_EQ(found(QxFindTextureFile, base), "") << "directory and name together exceed the limit";
}

// Names read from data files are found only inside the working folder and the data
// directories: an absolute name, one climbing out with "..\" or a link leading out finds nothing.
TEST_F(DiskProbes, NamesLeavingTheDataFoldersAreNotFound) {
  const auto outside = std::filesystem::current_path().parent_path() / ("calvadrine-outside-" + std::to_string(::getpid()));
  std::filesystem::create_directories(outside);
  ASSERT_TRUE(formats::saveBytes((outside / "stone.lbt").string(), {1}));
  ASSERT_TRUE(formats::saveBytes((outside / "rock.qx3").string(), {1}));
  makeFolder("texture");
  std::filesystem::create_symlink(outside / "stone.lbt", "texture/linked.lbt");
  const std::string climbing = "..\\" + outside.filename().string() + "\\";
  for (const std::string& name : {climbing + "stone.lbt", climbing + "stone", (outside / "stone.lbt").string(),
                                  std::string("..\\texture\\..\\") + climbing + "stone.lbt", std::string("linked")}) {
    EXPECT_EQ(found(QxFindTextureFile, name), "") << name;
    EXPECT_EQ(found(QxFindLbmFile, name), "") << name;
    EXPECT_EQ(found(QxFindImageFile, name), "") << name;
  }
  EXPECT_EQ(found(QxFindModelFile, climbing + "rock.qx3"), "");
  EXPECT_EQ(found(QxFindModelFile, climbing + "rock"), "");

  // A data directory set outside the working folder is one of the data folders.
  QxDirSetTexture(outside.string().c_str());
  EXPECT_EQ(found(QxFindTextureFile, "stone"), outside.string() + "\\stone.lbt");
  std::filesystem::remove_all(outside);
}

// A name from a data file is checked against the data folders before the disk is looked at,
// and only a regular file counts: a file outside is never opened (its watch sees no opening),
// and a pipe named as a texture is not found, so that loading it cannot block.
TEST_F(DiskProbes, NamesAreCheckedBeforeTheFileIsLookedAtAndOnlyRegularFilesCount) {
  const auto outside = std::filesystem::current_path().parent_path() / ("calvadrine-outside-" + std::to_string(::getpid()));
  std::filesystem::create_directories(outside);
  ASSERT_TRUE(formats::saveBytes((outside / "esc.bmp").string(), {1}));
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (outside / "esc.bmp").c_str(), IN_OPEN), 0);
  const std::string escape = outside.filename().string() + "\\esc.bmp";
  for (const std::string& name : {"..\\" + escape, "../" + outside.filename().string() + "/esc.bmp",
                                  (outside / "esc.bmp").string(), std::string("/etc/hostname")})
    EXPECT_EQ(found(QxFindTextureFile, name), "") << name;
  char event[sizeof(inotify_event) + 256];
  EXPECT_LT(::read(watch, event, sizeof event), 0) << "a file outside the data folders was opened";
  ::close(watch);
  std::filesystem::remove_all(outside);

  makeFolder("texture");
  ASSERT_EQ(::mkfifo("texture/pipe.bmp", 0600), 0);
  // Held open for reading and writing, so that a faulty probe that opens the pipe answers
  // instead of waiting for a writer.
  const int pipe = ::open("texture/pipe.bmp", O_RDWR | O_NONBLOCK);
  ASSERT_GE(pipe, 0);
  EXPECT_EQ(found(QxFindTextureFile, "pipe"), "");
  EXPECT_EQ(found(QxFindTextureFile, ".\\texture\\pipe.bmp"), "");
  EXPECT_EQ(QxFileExists(".\\texture\\pipe.bmp"), 0);
  ::close(pipe);
}

}  // namespace
