// Text labels: layout and line cutting, the system-font budget, shadow and pulsing labels,
// and the edit label with Big5 input.
#include <algorithm>
#include <cstring>

#include "engine/render/qx_render.h"
#include "game/interface/am_edit.h"
#include "interface_fixture.h"

namespace {

using game::CAmText;
using interface_test::RecordingWnd;

// A label that records the lines it draws and how.
template <typename Label>
class Recording : public Label {
 public:
  using Label::Label;
  void RenderGdiText(int y, const std::string& line) override {
    drawn.push_back("system " + std::to_string(y) + " " + line);
    Label::RenderGdiText(y, line);
  }
  void RenderEngineText(int y, const std::string& line) override {
    drawn.push_back("engine " + std::to_string(y) + " " + line);
    Label::RenderEngineText(y, line);
  }
  std::vector<std::string> drawn;
};

class AmTextTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    window = new RecordingWnd(1, nullptr);
    frame();
  }
  // Pixels of image 0 that are not the label's blue.
  static int inked(const CAmText& label) {
    int width = 0, height = 0;
    QxSpriteGetSize(label.Sprite(), &width, &height);
    auto* pixels = static_cast<std::uint8_t*>(QxSpriteFrameLock(label.Sprite(), 0));
    const int pitch = QxSpriteGetLockPitch();
    const std::uint32_t key = QxColorMake(0, 0, 255);
    int count = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint16_t pixel;
        std::memcpy(&pixel, pixels + y * pitch + x * 2, 2);
        count += pixel != key;
      }
    QxSpriteFrameUnlock(label.Sprite(), 0);
    return count;
  }
  RecordingWnd* window = nullptr;
};

TEST_F(AmTextTest, ALabelHoldsTwoBytesACellAndNeverSplitsATwoByteCharacter) {
  auto* label = new Recording<CAmText>(100, 40, 0, window, nullptr);  // 5 cells of 18, 2 lines of 21
  EXPECT_EQ(label->CharactersPerLine(), 5);
  EXPECT_EQ(label->Lines(), 2);
  int imageWidth = 0;
  QxSpriteGetSize(label->Sprite(), &imageWidth, nullptr);
  EXPECT_EQ(imageWidth, 110);
  label->SetText("abcdefghi\xA4\xA4" "jklmnopqrstuvwxyz");
  EXPECT_EQ(label->drawn, std::vector<std::string>({"engine 16 abcdefghi", "engine 37 \xA4\xA4jklmnopq"}));
  EXPECT_GT(inked(*label), 30);
  label->drawn.clear();
  label->SetText("abc");
  label->Render("abc");  // already rendered: nothing more
  EXPECT_EQ(label->drawn, std::vector<std::string>({"engine 16 abc"}));
  // A lone lead byte at the end is drawn as it is, and no walk passes the end.
  label->drawn.clear();
  label->SetText("ab\xA4");
  EXPECT_EQ(label->drawn, std::vector<std::string>({"engine 16 ab\xA4"}));
}

TEST_F(AmTextTest, OfThreeSystemFontLabelsInOneFrameTwoUseTheSystemFontAndTheThirdCatchesUp) {
  std::vector<Recording<CAmText>*> labels;
  for (int i = 0; i < 3; ++i) {
    labels.push_back(new Recording<CAmText>(150, 20, 0, window, nullptr));
    labels.back()->SetSystemFontMode(1);
    labels.back()->SetText("Save");
  }
  EXPECT_EQ(labels[0]->drawn, std::vector<std::string>({"system 16 Save"}));
  EXPECT_EQ(labels[1]->drawn, std::vector<std::string>({"system 16 Save"}));
  EXPECT_EQ(labels[2]->drawn, std::vector<std::string>({"engine 16 Save"}));
  EXPECT_GT(inked(*labels[0]), 20);
  frame();  // this frame's budget is spent: the update cannot upgrade yet
  EXPECT_EQ(labels[2]->IsSystemRendered(), 0);
  frame();
  EXPECT_EQ(labels[2]->IsSystemRendered(), 1);
  EXPECT_EQ(labels[2]->drawn.back(), "system 16 Save");
  EXPECT_EQ(labels[0]->drawn.size(), 1u);
  EXPECT_EQ(game::TextBudget, game::kTextBudgetPerFrame);
}

TEST_F(AmTextTest, AShadowLabelDrawsItsShadowFirstAndNothingInSystemFontMode) {
  auto* shadow = new game::CAmShadowText(100, 20, 0, window, nullptr);
  shadow->SetFont(nullptr, 16, 16, 250, 250, 0);
  shadow->SetText("Hi");
  EXPECT_GT(inked(*shadow), 10);
  shadow->SetSystemFontMode(1);
  shadow->SetText("Hi");
  EXPECT_EQ(inked(*shadow), 0);
}

TEST_F(AmTextTest, NumbersAndCutTextsStayWithinTheirBounds) {
  auto* label = new CAmText(100, 20, 0, window, nullptr);
  label->SetNumber(7, "%0300d");
  EXPECT_EQ(label->Text().size(), 99u);
  label->SetTextN("abc", 10);
  EXPECT_EQ(label->Text(), "abc");
  label->SetTextN("abcdef", 2);
  EXPECT_EQ(label->Text(), "ab");
  label->SetFont(nullptr, 0, 0, 0, 0, 0);  // zero sizes: no cells, nothing drawn
  label->SetSpacing(0, 0);
  label->SetText("abc");
  EXPECT_EQ(label->CharactersPerLine(), 0);
  label->SetLineLength(-5);
  label->SetText("abc");
  EXPECT_EQ(inked(*label), 0);
}

TEST_F(AmTextTest, APulsingLabelMovesFromColourAToBAndBack) {
  auto* fancy = new game::CAmFancyText(100, 20, window, nullptr);
  fancy->SetText("Go");
  fancy->SetPulse(1);
  EXPECT_EQ(fancy->Colour().r, 255);
  frame(3);  // one animation tick: counter 2, sin(0.2 pi) of the way to B
  EXPECT_EQ(std::vector<int>({fancy->Colour().r, fancy->Colour().g, fancy->Colour().b}),
            std::vector<int>({163, 0, 149}));
  fancy->SetPulse(0);
  EXPECT_EQ(std::vector<int>({fancy->Colour().r, fancy->Colour().g, fancy->Colour().b}), std::vector<int>({0, 0, 0}));
}

TEST_F(AmTextTest, BackspaceAfterABig5CharacterRemovesBothBytes) {
  auto* edit = new game::CAmEdit(200, 20, window);
  edit->MoveTo(10, 10);
  click(20, 15);
  EXPECT_EQ(edit->IsFocused(), 1);
  typeByte('A');
  typeByte(0xA4);  // lead byte, then trail byte, as the backend posts them
  EXPECT_EQ(edit->Text(), "A");
  typeByte(0xA4);
  EXPECT_EQ(edit->Text(), "A\xA4\xA4");
  EXPECT_EQ(edit->Colour().r, 200);
  typeByte(8);
  EXPECT_EQ(edit->Text(), "A");
  typeByte(0xB2);
  typeByte(13);  // Enter drops the waiting lead byte and ends the entry
  EXPECT_EQ(edit->Text(), "A");
  EXPECT_EQ(edit->IsFocused(), 0);
  EXPECT_EQ(edit->Colour().b, 10);
  typeByte('B');  // not focused: not taken
  frame();
  const std::vector<int> ids = window->Ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), game::AMM_EDIT_CHANGED), 6);
  EXPECT_EQ(edit->Text(), "A");
}

TEST_F(AmTextTest, AFullEditIgnoresCharactersButStillReportsThem) {
  auto* edit = new game::CAmEdit(40, 16, window);  // 2 cells, 1 line: room for 2 bytes
  edit->Focus();
  for (const char c : std::string("abcd")) typeByte(c);
  EXPECT_EQ(edit->Text(), "ab");
  // A click elsewhere takes the focus away.
  click(300, 300);
  EXPECT_EQ(edit->IsFocused(), 0);
  frame();
  EXPECT_EQ(window->Ids(), std::vector<int>(4, game::AMM_EDIT_CHANGED));
}

}  // namespace
