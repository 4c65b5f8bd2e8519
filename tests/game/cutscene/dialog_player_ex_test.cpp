// The choice box: a question typed one character per step, up to four choices laid out along
// the bottom or in a bubble, hovered and clicked with the mouse.
#include "game/cutscene/dialog_player_ex.h"

#include <cstring>

#include "dialog_fixture.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/menu_agency.h"

namespace game {
namespace {

class DialogChoiceTest : public dialog_test::DialogBoxTest<CDialogPlayerEx> {
 protected:
  void SetUp() override {
    Open({{"rooms", "Keeper:Which room?#A:Small#B:Large#C:Loft#D:Cellar#E:Roof#/"},
          {"single", "Keeper:Well?#/"},
          {"bubble", "K:Go?#A:Yes#B:No#/"},
          // The speaker's name damaged: its last byte leads a pair whose second byte is the
          // colon, so the name runs on to "#A:", and the entry holds one speech.
          {"damaged", "Keep\xA4:Which room?#A:Small#/"},
          {"unended", "Keeper:Which room?"}});
  }
  void TypeQuestion() {
    for (int i = 0; i < 200 && !box->ChoicesShown(); ++i) box->Step(1);
  }
  static int ImageY(QxHandle sprite) {
    int y = 0;
    QxSpriteGetPosition(sprite, nullptr, &y);
    return y;
  }
};

TEST_F(DialogChoiceTest, SixSpeechesOfferFourChoicesAlongTheBottom) {
  EXPECT_EQ(box->StartChoice("nothing", kDialogBottom, nullptr), 0);
  EXPECT_FALSE(box->ChoiceMode());
  ASSERT_EQ(box->StartChoice("rooms", kDialogBottom, nullptr), 1);
  EXPECT_TRUE(box->ChoiceMode());
  EXPECT_TRUE(box->IsActive());
  EXPECT_EQ(box->Question(), "Keeper:Which room?");
  ASSERT_EQ(box->ChoiceCount(), 4);
  EXPECT_EQ(box->ChoiceText(0), "Small");
  EXPECT_EQ(box->ChoiceText(3), "Cellar");  // the sixth speech is never offered
  EXPECT_EQ(box->QuestionLines(), 1);
  // 20-pixel rows ending at the bottom of the screen: the question, then four choices.
  EXPECT_EQ(ImageY(box->TextSprite()), (23 - 1 - 4) * 20);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ImageY(box->ChoiceImage(i)), (i - 4) * 20 + 466);
  ASSERT_NE(box->ChoiceBackground(), 0);
  int width = 0, height = 0;
  QxSpriteGetSize(box->ChoiceImage(0), &width, &height);
  EXPECT_EQ(width, 620);
  EXPECT_EQ(height, 18);
}

TEST_F(DialogChoiceTest, TheQuestionTypesOneCharacterPerStepThenTheChoicesShow) {
  ASSERT_EQ(box->StartChoice("rooms", kDialogBottom, nullptr), 1);
  int steps = 0;
  while (!box->ChoicesShown() && steps < 100) {
    box->Step(5);  // ticks do not matter: one character each
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int>(box->Question().size()) + 1);
  // The colon sets the choices' indent where the name ended.
  EXPECT_EQ(box->ChoiceIndentX(), 16 + 9 * 5 + 6);  // "Keeper", its "r" a third wide

  // Continue types the rest at once.
  ASSERT_EQ(box->StartChoice("rooms", kDialogBottom, nullptr), 1);
  EXPECT_FALSE(box->ChoicesShown());
  box->Continue();
  EXPECT_TRUE(box->ChoicesShown());
}

TEST_F(DialogChoiceTest, HoverMovesBetweenChoicesAndAClickChoosesTheHoveredOne) {
  ASSERT_EQ(box->StartChoice("rooms", kDialogBottom, nullptr), 1);
  box->OnMouseMove(100, 390);
  EXPECT_EQ(box->Hovered(), -1);  // nothing before the choices show
  TypeQuestion();
  box->OnMouseMove(100, 390);
  EXPECT_EQ(box->Hovered(), 0);
  box->OnMouseMove(100, 410);
  EXPECT_EQ(box->Hovered(), 1);
  box->OnMouseMove(100, 100);
  EXPECT_EQ(box->Hovered(), -1);
  box->OnClick(100, 100);
  EXPECT_EQ(box->Chosen(), -1);
  EXPECT_TRUE(box->ChoicesShown());

  box->OnMouseMove(100, 430);
  box->waitingMark = 1;
  box->OnClick(100, 430);
  EXPECT_EQ(box->Chosen(), -1);
  box->waitingMark = 0;
  box->OnClick(100, 430);
  EXPECT_EQ(box->Chosen(), 2);
  EXPECT_FALSE(box->ChoiceMode());
  EXPECT_EQ(box->ChoiceImage(0), 0);
  EXPECT_EQ(box->TextSprite(), 0);
}

// A question whose entry the file lacks, or whose text lies outside the file, is refused as it
// is asked: choice mode is not entered and nothing else changes (the line before it stays, the
// earlier answer too), and the file is told with the game's error box naming it, once for each
// time it is opened.
TEST_F(DialogChoiceTest, AQuestionTheFileCannotGiveIsRefusedAndTheFileToldOncePerOpen) {
  const std::string path = box->File().Path();
  const std::string told = "Error message: Error to load " + path + "!";
  EXPECT_NE(path.find("dialog.dlg"), std::string::npos);
  // The first entry's text offset lies past the end of the file.
  std::vector<std::uint8_t> bytes = formats::dialogFile({{"outside", "K:Go?#A:Yes#/"}, {"bubble", "K:Go?#A:Yes#B:No#/"},
                                                         {"rooms", "Keeper:Hi#/"}});
  const std::uint32_t past = static_cast<std::uint32_t>(bytes.size()) + 10;
  std::memcpy(&bytes[kDialogHeaderBytes + 12], &past, sizeof past);
  folder.write("dialog.dlg", bytes);
  for (int opened = 1; opened <= 2; ++opened) {
    ASSERT_EQ(box->Open(path), 1);
    ASSERT_EQ(box->StartChoice("bubble", kDialogBottom, nullptr), 1);
    box->Continue();
    box->OnMouseMove(100, 450);
    box->OnClick(100, 450);
    ASSERT_EQ(box->Chosen(), 1);
    for (const char* entry : {"outside", "missing"}) {
      ASSERT_EQ(box->Start("rooms", kDialogBottom, kDialogWaitForPlayer, 0), 1);
      EXPECT_EQ(box->StartChoice(entry, kDialogBottom, nullptr), 0) << entry;
      EXPECT_FALSE(box->ChoiceMode()) << entry;
      EXPECT_TRUE(box->IsActive()) << entry;  // the line goes on
      EXPECT_EQ(box->Chosen(), 1) << entry;
      EXPECT_EQ(session.boxes.boxes.size(), static_cast<std::size_t>(opened)) << entry;
    }
    for (const auto& shown : session.boxes.boxes) EXPECT_EQ(shown.caption + ": " + shown.text, told);
  }
}

// An entry of one speech (a damaged speaker name can leave one, as can a text that runs out
// without its end) is a question without choices: it types and shows like any, a click while it
// types only continues, and the click after closes it unanswered. Nothing is told.
TEST_F(DialogChoiceTest, AQuestionWithoutChoicesShowsAndTheClickAfterClosesItUnanswered) {
  for (const char* entry : {"single", "damaged", "unended"}) {
    SCOPED_TRACE(entry);
    ASSERT_EQ(box->StartChoice(entry, kDialogBottom, nullptr), 1);
    EXPECT_TRUE(box->ChoiceMode());
    EXPECT_EQ(box->ChoiceCount(), 0);
    box->OnClick(100, 450);
    EXPECT_TRUE(box->ChoicesShown());
    EXPECT_TRUE(box->ChoiceMode());
    box->OnClick(100, 450);
    EXPECT_FALSE(box->ChoiceMode());
    EXPECT_FALSE(box->IsActive());
    EXPECT_EQ(box->Chosen(), -1);
  }
  // A question with choices is not closed by a click on none of them.
  ASSERT_EQ(box->StartChoice("bubble", kDialogBottom, nullptr), 1);
  box->Continue();
  box->OnClick(100, 100);
  EXPECT_TRUE(box->ChoiceMode());
  EXPECT_TRUE(session.boxes.boxes.empty());
}

TEST_F(DialogChoiceTest, EachBoxTypesItsOwnQuestion) {
  CDialogPlayerEx other(folder.path.string() + "/dialog.dlg");
  ASSERT_EQ(box->StartChoice("rooms", kDialogBottom, nullptr), 1);
  ASSERT_EQ(other.StartChoice("rooms", kDialogBottom, nullptr), 1);
  for (int i = 0; i < 10; ++i) box->Step(1);
  int steps = 0;
  while (!other.ChoicesShown() && steps < 100) {
    other.Step(1);
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int>(other.Question().size()) + 1);
}

TEST_F(DialogChoiceTest, InABubbleTheQuestionStartsAfterTheNameAndTheChoicesFollowIt) {
  ASSERT_EQ(box->SetPosition(200, 300), 1);
  ASSERT_EQ(box->StartChoice("bubble", kDialogBubble, nullptr), 1);
  ASSERT_EQ(box->ChoiceCount(), 2);
  int steps = 0;
  while (!box->ChoicesShown() && steps < 100) {
    box->Step(1);
    ++steps;
  }
  EXPECT_EQ(steps, 3 + 1);  // "Go?"
  // Widest line 3: width 16 + 20 x 3; height 20 + 20 x (1 + 2 - 1).
  int x = 0, y = 0, w = 0;
  QxSpriteGetPosition(box->TextSprite(), &x, &y);
  QxSpriteGetSize(box->TextSprite(), &w, nullptr);
  EXPECT_EQ(x, 232);
  EXPECT_EQ(y, 300 - 32 - 60);
  EXPECT_EQ(w, 76);
  EXPECT_EQ(ImageY(box->ChoiceImage(1)), (1 + 1 - 2) * 20 + 300 - 20 - 32);
  box->Hide();
  EXPECT_FALSE(box->IsActive());
}

TEST_F(DialogChoiceTest, TheMenuAgencyHandsTheBoxMovesAndPressesThroughItsSender) {
  CMenuAgency agency;
  ASSERT_EQ(box->StartChoice("rooms", kDialogBottom, &agency), 1);
  ASSERT_NE(box->Sender(), nullptr);
  EXPECT_EQ(agency.WidgetCount(), 1);
  ASSERT_EQ(box->StartChoice("rooms", kDialogBottom, &agency), 1);
  EXPECT_EQ(agency.WidgetCount(), 1);  // registered once
  agency.OnLButtonDown(0, 0);          // a press continues: the question is typed out
  EXPECT_TRUE(box->ChoicesShown());
  agency.OnMouseMove(100, 410);
  EXPECT_EQ(box->Hovered(), 1);
  agency.OnLButtonUp(100, 410);  // a release does nothing
  EXPECT_EQ(box->Chosen(), -1);
  agency.OnLButtonDown(100, 410);
  EXPECT_EQ(box->Chosen(), 1);
  EXPECT_EQ(box->Sender(), nullptr);
  EXPECT_EQ(agency.WidgetCount(), 0);

  ASSERT_EQ(box->StartEx("single", kDialogBottom, 0, 0, &agency), 1);
  EXPECT_EQ(agency.WidgetCount(), 1);
  box->Hide();
  EXPECT_EQ(agency.WidgetCount(), 0);
}

}  // namespace
}  // namespace game
