// The dialogue box: starting entries, layouts of the three kinds, typing with its mark-up,
// widths and wraps, waiting and continuing, timing, and a presented bottom box.
#include "game/cutscene/dialog_player.h"

#include "dialog_fixture.h"
#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "platform/headless/headless.h"
#include "reference_image.h"

namespace game {
namespace {

using DialogPlayerTest = dialog_test::DialogBoxTest<CDialogPlayer>;

int SpriteX(QxHandle sprite) {
  int x = 0;
  QxSpriteGetPosition(sprite, &x, nullptr);
  return x;
}
int SpriteY(QxHandle sprite) {
  int y = 0;
  QxSpriteGetPosition(sprite, nullptr, &y);
  return y;
}

TEST(DialogWidths, CharactersAdvanceByTheirShare) {
  const struct {
    const char* c;
    int width;
  } cases[] = {{"\xA4\x40", 18}, {"M", 12}, {"w", 12}, {"E", 10}, {"Q", 10}, {"i", 6},
               {"t", 6},         {"W", 14}, {"a", 9},  {" ", 9},  {":", 9}};
  for (const auto& c : cases) EXPECT_EQ(DialogCharWidth(c.c, 18), c.width) << c.c;
}

// Each refusal tells the file with the game's error box naming it, once for each time the file
// is opened: an entry the file lacks, an entry whose text lies outside the file, a file that is
// not there (told as it is opened; its lines are then refused without a word).
TEST_F(DialogPlayerTest, StartRefusesUnknownEntriesAndUnreadableTextsAndTellsTheFile) {
  Open({{"intro", "A:x#/"}});
  const auto told = [this] {
    std::vector<std::string> texts;
    for (const auto& shown : session.boxes.boxes) texts.push_back(shown.text);
    return texts;
  };
  const std::string dialog = "Error to load " + box->File().Path() + "!";
  EXPECT_EQ(box->Start("nothing", kDialogBottom, 0, 0), 0);
  EXPECT_FALSE(box->IsActive());
  EXPECT_EQ(box->Start("other", kDialogBottom, 0, 0), 0);
  EXPECT_EQ(box->Start("INTRO ", kDialogBottom, 0, 0), 1);
  EXPECT_TRUE(box->IsActive());
  EXPECT_EQ(told(), std::vector<std::string>{dialog});
  box->Open(box->File().Path());
  EXPECT_EQ(box->Start("nothing", kDialogBottom, 0, 0), 0);
  EXPECT_EQ(told(), std::vector<std::string>(2, dialog));

  formats::DialogFileFaults faults;
  faults.offsets = {{0, 9999}};
  CDialogPlayer broken(folder.write("broken.dlg", formats::dialogFile({{"intro", "A:x#/"}}, faults)));
  EXPECT_EQ(broken.Start("intro", kDialogBottom, 0, 0), 0);
  EXPECT_FALSE(broken.IsActive());
  ASSERT_EQ(told().size(), 3u);
  EXPECT_EQ(told().back(), "Error to load " + broken.File().Path() + "!");
  const std::string none = folder.path.string() + "/none.dlg";
  CDialogPlayer missing(none);
  EXPECT_EQ(missing.Start("intro", kDialogBottom, 0, 0), 0);
  EXPECT_EQ(told().size(), 4u);
  EXPECT_EQ(told().back(), "Error to load " + none + "!");
}

TEST_F(DialogPlayerTest, TheBottomBoxTypesSpeechesWithTheirMarkUp) {
  Open({{"intro", "Ann:Hi *you*$!#:x^y^#/"}});
  ASSERT_EQ(box->Start("intro", kDialogBottom, kDialogWaitForPlayer, 0), 1);
  EXPECT_EQ(box->Layout().rightLimit, 600);
  EXPECT_EQ(SpriteY(box->TextSprite()), 408);
  // "Ann" types at the margin; the colon after it sets the indent half a character on.
  for (int i = 0; i < 4; ++i) box->TypeNext();
  EXPECT_EQ(box->PenX(), 16 + 9 + 9 + 9 + 9);
  EXPECT_EQ(box->LineStartX(), 16 + 9 + 9 + 9 + 9);
  EXPECT_TRUE(box->TypeNext());  // "H"
  box->TypeNext();               // "i"
  box->TypeNext();               // " "
  const int beforeStar = box->PenX();
  box->TypeNext();  // "*" after the colon is drawn
  EXPECT_EQ(box->PenX(), beforeStar + 9);
  while (box->Colour()[0] != 100) box->TypeNext();  // "$"
  box->TypeNext();                                    // "!"
  box->TypeNext();                                    // "#"
  EXPECT_TRUE(box->Waiting());
  EXPECT_EQ(box->Colour(), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(box->Step(1), 1);  // waiting: nothing typed
  box->Continue();
  EXPECT_FALSE(box->Waiting());
  EXPECT_EQ(box->PenY(), 20);
  // A colon first on the line is not drawn and sets no indent.
  box->TypeNext();
  EXPECT_EQ(box->PenX(), 16);
  EXPECT_EQ(box->LineStartX(), 16);
  box->TypeNext();  // "x"
  box->TypeNext();  // "^"
  EXPECT_TRUE(box->Highlighted());
  box->Continue();  // types on to the end of the page ("#")
  EXPECT_TRUE(box->Waiting());
  box->Continue();
  box->Continue();  // "/" hides the box
  EXPECT_FALSE(box->IsActive());
  EXPECT_EQ(box->TypeNext(), 0);
}

TEST_F(DialogPlayerTest, APlaceholderNameIsInvisibleAndTakesTheSubstitute) {
  Open({{"intro", "*:Hi#/"}});
  ASSERT_EQ(box->Start("intro", kDialogBottom, 0, 0), 1);
  box->TypeNext();  // "*" before the colon is skipped
  EXPECT_EQ(box->PenX(), 16);
  ASSERT_EQ(box->Start("intro", kDialogBottom, 0, 0, "Bo"), 1);
  EXPECT_EQ(box->Chunks()->Text(), "Bo*:Hi#/");
}

TEST_F(DialogPlayerTest, WrapsNeverSplitAPairAndAFullPageWaits) {
  std::string text = "A:";
  for (int i = 0; i < 40; ++i) text += "\xA4\x40";
  Open({{"long", text + "#/"}});
  ASSERT_EQ(box->Start("long", kDialogBottom, 0, 0), 1);
  std::vector<int> lineStarts;
  while (!box->Waiting() && box->TypeNext()) {
    const int at = box->Chunks()->Tell();
    if (box->PenX() == box->LineStartX() && at <= 2 + 80) lineStarts.push_back(at);
  }
  ASSERT_FALSE(lineStarts.empty());
  for (int at : lineStarts) EXPECT_EQ((at - 2) % 2, 0) << at;  // always after a whole pair
  EXPECT_GT(box->PenY(), 20);

  // Lines past the bottom limit wait for the next page.
  std::string lines = "A:";
  for (int i = 0; i < 6; ++i) lines += "x\n";
  Open({{"lines", lines + "#/"}});
  ASSERT_EQ(box->Start("lines", kDialogBottom, 0, 0), 1);
  box->Continue();
  EXPECT_TRUE(box->Waiting());
  EXPECT_EQ(box->PenY(), kDialogBubbleTopMargin);
}

TEST_F(DialogPlayerTest, StepWaitsForTheTypingDelayAndAutoContinues) {
  Open({{"intro", "A:abcdef#B:gh#/"}});
  ASSERT_EQ(box->SetSpeed(0), 1);  // auto-continue after 24 frames, a 2-frame delay
  EXPECT_EQ(box->SetSpeed(3), 0);
  ASSERT_EQ(box->Start("intro", kDialogBottom, kDialogContinueBySelf, 0), 1);
  const int start = box->Chunks()->Tell();
  EXPECT_EQ(box->Step(1), 1);
  EXPECT_EQ(box->Step(1), 1);
  EXPECT_EQ(box->Chunks()->Tell(), start);
  EXPECT_EQ(box->Step(3), 1);  // the third frame types
  EXPECT_EQ(box->Chunks()->Tell(), start + 3);
  while (!box->Waiting()) box->Step(5);
  int frames = 0;
  while (box->Waiting() && frames < 100) {
    box->IsWaiting();
    ++frames;
  }
  EXPECT_EQ(frames, 24);  // the step that met the "#" counted the first waiting frame
  EXPECT_EQ(box->SetTimings(-1, std::nullopt), 0);
  EXPECT_EQ(box->SetModes(kDialogCentre, std::nullopt, std::nullopt), 0);  // refused while active
}

// A text that runs out without its "/" (a damaged entry) counts as ended: its page stays until
// the player's click, which hides the box, whether the text ran out as it was typed or as the
// click typed it on.
TEST_F(DialogPlayerTest, ATextThatRunsOutWithoutItsEndIsHiddenByTheNextClick) {
  Open({{"cut", "A:one#B:two"}, {"page", "A:one two three"}});
  ASSERT_EQ(box->Start("cut", kDialogBottom, kDialogWaitForPlayer, 0), 1);
  for (int i = 0; i < 20 && !box->Waiting(); ++i) box->Step(1);
  ASSERT_TRUE(box->Waiting());  // the first speech's "#"
  box->Continue();
  for (int i = 0; i < 20 && box->Step(1); ++i) {
  }
  EXPECT_TRUE(box->Waiting());
  EXPECT_TRUE(box->IsActive());
  box->Continue();
  EXPECT_FALSE(box->IsActive());

  ASSERT_EQ(box->Start("page", kDialogBottom, kDialogWaitForPlayer, 0), 1);
  box->Continue();  // types to the end of the text
  EXPECT_TRUE(box->IsActive());
  EXPECT_TRUE(box->Waiting());
  box->Continue();
  EXPECT_FALSE(box->IsActive());
}

TEST_F(DialogPlayerTest, TheCentreBoxAndTheInstantFlag) {
  Open({{"intro", "A:one two#B:three#/"}});
  ASSERT_EQ(box->Start("intro", kDialogCentre, 0, 1), 1);
  EXPECT_EQ(box->Layout().rightLimit, 460);
  EXPECT_EQ(SpriteX(box->TextSprite()), 80);
  EXPECT_EQ(SpriteY(box->TextSprite()), 100);
  EXPECT_EQ(box->TypeNext(), 1);  // a whole page at once
  EXPECT_TRUE(box->Waiting());
}

TEST_F(DialogPlayerTest, BubblesFlipAwayFromTheScreenEdges) {
  Open({{"talk", "A:abcd#B:efghijklmnopqrstuvwxyz0123#/"}});
  const struct {
    int x, y;
    bool left, down;
  } cases[] = {{100, 300, false, false}, {600, 300, true, false}, {100, 20, false, true}, {600, 20, true, true}};
  for (const auto& c : cases) {
    ASSERT_EQ(box->StartAt("talk", c.x, c.y), 1);
    EXPECT_EQ(box->FlippedLeft(), c.left) << c.x << "," << c.y;
    EXPECT_EQ(box->FlippedDown(), c.down) << c.x << "," << c.y;
    // The first speech: 4 characters wide and 1 line: d = 18 x 5 + 18, c = 52 - 20.
    const int d = 108, h = 32;
    EXPECT_EQ(SpriteX(box->TextSprite()), c.x + 32 - (c.left ? d + 64 : 0));
    EXPECT_EQ(SpriteY(box->TextSprite()), c.y - 32 - h + (c.down ? h + 64 : 0));
    box->Hide();
  }
  // The next speech's bubble points at the same place, sized for its 26 characters (flipped
  // left now that it reaches past the screen's right edge).
  ASSERT_EQ(box->StartAt("talk", 400, 300), 1);
  ASSERT_FALSE(box->FlippedLeft());
  box->Continue();
  ASSERT_TRUE(box->Waiting());
  box->Continue();
  box->TypeNext();
  EXPECT_EQ(box->SpeechIndex(), 1);
  EXPECT_EQ(box->BubbleX(), 400);
  EXPECT_EQ(box->BubbleY(), 300);
  EXPECT_EQ(box->Layout().rightLimit, 18 * 27);
  EXPECT_TRUE(box->FlippedLeft());
  EXPECT_EQ(SpriteX(box->TextSprite()), 400 + 32 - (18 * 28 + 64));
}

TEST_F(DialogPlayerTest, ABottomBoxMatchesItsReference) {
  Open({{"intro", "Keeper:Welcome to the inn. Rooms are ten\ncoins a night.#/"}});
  ASSERT_EQ(box->SetPalette(3), 1);
  ASSERT_EQ(box->Start("intro", kDialogBottom, 0, 0), 1);
  box->Continue();
  const QxHandle camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 1.0f, 1000.0f);
  QxViewportSetCamera(0, camera);
  QxViewportRender(0, 1, 1);
  QxSpriteDrawAll(0, 0);
  ASSERT_EQ(QxWorldPresent(), 0);
  EXPECT_TRUE(::testing_support::MatchesReference(platform::headless::lastFrame(), "dialog_box.png", 8, 40));
}

}  // namespace
}  // namespace game
