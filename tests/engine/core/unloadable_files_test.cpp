#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "engine_session.h"
#include "temp_folder.h"

using testing_support::EngineSession;
using testing_support::MessageBoxCapture;

namespace {

std::vector<std::string> texts(const MessageBoxCapture& told) {
  std::vector<std::string> shown;
  for (const auto& box : told.boxes) shown.push_back(box.text);
  return shown;
}

// A file the game goes on without is told the first time a run meets it, whatever reads it
// after; a file that refuses what the player asked is told at each ask; a new run tells anew.
TEST(UnloadableFiles, AFileGoneWithoutIsToldOnceARunARefusalEachTime) {
  std::vector<std::string> firstRun;
  {
    EngineSession engine;
    ASSERT_TRUE(engine.started);
    MessageBoxCapture told;
    QxTellUnloadableFileOnce("texture\\stone.lbt");
    QxTellUnloadableFileOnce(".\\texture\\stone.lbt");  // the same file, by another path
    QxTellUnloadableFileOnce("Texture\\STONE.LBT");       // and in another case
    QxTellUnloadableFileOnce("models\\rock.qx3", "(M01)");
    QxTellUnloadableFileOnce("models\\rock.qx3", "(M01)");
    QxTellUnloadableFile("scenes\\a013.SB");
    QxTellUnloadableFile("scenes\\a013.SB");
    {
      const QxOptionalFiles optional;
      QxTellMissingFileOnce("image\\aimer");  // looked for and done without: untold
    }
    QxTellMissingFileOnce("image\\aimer");
    QxTellMissingFileOnce("image\\aimer");
    firstRun = texts(told);
  }
  EXPECT_EQ(firstRun, (std::vector<std::string>{"Error to load texture\\stone.lbt!",
                                                   "Error to load models\\rock.qx3!(M01)",
                                                   "Error to load scenes\\a013.SB!", "Error to load scenes\\a013.SB!",
                                                   "Error to load image\\aimer!"}));
  EngineSession nextRun;
  MessageBoxCapture told;
  QxTellUnloadableFileOnce("texture\\stone.lbt");
  EXPECT_EQ(texts(told), std::vector<std::string>{"Error to load texture\\stone.lbt!"});
}

// The box names a file as the data folder spells it where it is there, and as asked where it
// is not; the working folder's own path is dropped either way.
TEST(UnloadableFiles, AFileIsNamedAsTheDataFolderSpellsIt) {
  testing_support::TempFolder folder(true);
  folder.write("save/GhSave00.bmp", {1});
  EngineSession engine;
  ASSERT_TRUE(engine.started);
  MessageBoxCapture told;
  QxTellUnloadableFile(".\\save\\GHSave00.bmp");
  QxTellUnloadableFile((folder.path / "SAVE").string() + "\\ghsave00.BMP");
  QxTellUnloadableFile("save\\GHSave01.bmp");
  QxTellUnloadableFileOnce("Save\\ghsave00.bmp", "(M01)");
  EXPECT_EQ(texts(told),
            (std::vector<std::string>{"Error to load save\\GhSave00.bmp!", "Error to load save\\GhSave00.bmp!",
                                      "Error to load save\\GHSave01.bmp!", "Error to load save\\GhSave00.bmp!(M01)"}));
}

// Held back by a scope that shows only the first file of one picture, a file is not yet told:
// the next time it is met on its own, it is.
TEST(UnloadableFiles, AFileHeldBackByAScopeIsToldWhenMetAgain) {
  EngineSession engine;
  ASSERT_TRUE(engine.started);
  MessageBoxCapture told;
  {
    const QxOnlyFirstFileTold onePicture;
    QxTellUnloadableFileOnce("image\\frame0");
    QxTellUnloadableFileOnce("image\\frame1");
  }
  QxTellUnloadableFileOnce("image\\frame1");
  EXPECT_EQ(texts(told), (std::vector<std::string>{"Error to load image\\frame0!", "Error to load image\\frame1!"}));
}

}  // namespace
