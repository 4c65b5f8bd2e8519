/*
 * Builds the game's small windows on the toolkit's dialog and window classes. The confirmation and
 * hero dialogs get their two buttons from CAmDlg. The two notices are plain windows: each Update
 * adds frames to a counter, sets the opacity from NoticeOpacity, and the notice closes itself once
 * the counter reaches its limit. The item notice creates up to three text lines on demand and
 * fills them from a record; AddItems refills it and pulls the counter back. Its destructor clears
 * the outside pointer given through SetReference.
 */
#include "game/interface/game_dialogs.h"

#include <cstdio>
#include <string>

#include "engine/twod/qx_sprites.h"
#include "game/data/msoul_resource.h"
#include "game/interface/am_button.h"
#include "game/interface/am_text.h"

namespace game {

namespace {

constexpr const char* kConfirmPictures[CGhConfirmDlg::kKinds] = {"ifi5100", "ifi5200", "ifi5300", "ifi5400",
                                                                  "ifi5500"};
constexpr int kNoticeDepth = 10;
constexpr int kNoticeFadeFrames = 10;
constexpr int kItemLineTextMoney = 124, kItemLineTextUnit = 51;

// Opacity of a notice at a counter: rising over the first 10 frames, falling over the last 9
// before it closes; in between `steady` (negative: left as it is).
float NoticeOpacity(int counter, int closeAt, int fadeOutFrom, float current, float steady) {
  // Fade-in in tenths: counter 4 gives 0.4, counter 10 gives 1.0.
  if (counter <= kNoticeFadeFrames) return static_cast<float>(counter) * 0.1f;
  // A negative `steady` keeps whatever alpha the sprite already has.
  if (counter < fadeOutFrom) return steady < 0.0f ? current : steady;
  // With closeAt 50, counter 41 gives 0.9 and 49 gives 0.1; Update closes at 50 before reaching
  // here.
  return static_cast<float>(closeAt - counter) * 0.1f;
}

// GetMsoulText may return null, and a blank string lets the money line still be concatenated.
std::string DialogTextOrBlank(int n) {
  const char* text = GetMsoulText(n);
  return text ? text : "";
}

}  // namespace

CGhConfirmDlg::CGhConfirmDlg(int kind, CAmObject* owner)
    : CAmDlg(kConfirmPictures[kind >= 0 && kind < kKinds ? kind : 0], kWidth, kHeight, owner, 1) {
  CreateFirstButton("ifbtn01", 38, 19, 41, 44, 0, 1);
  CreateSecondButton("ifbtn00", 38, 19, 104, 44, 0, 1);
  // Centres on the owner: an owner 640 wide puts the 188-wide dialog at x 226. Without an owner it
  // stays where CAmDlg placed it.
  if (owner) MoveTo((owner->Width() - kWidth) / 2, (owner->Height() - kHeight) / 2);
}

GhGetItemInfoDlg::GhGetItemInfoDlg(const ItemReceivedRecord& record)
    : CAmWnd("ifi6100", kWidth, kHeight, 0, nullptr) {
  // Centred on x 320: 320 - 240 * 0.5 = 200.
  MoveTo(static_cast<int>(320 - kWidth * 0.5), 100);
  SetDepth(kNoticeDepth);
  // Starts invisible; Update fades it in.
  SetAlphaTree(0.0f);
  Fill(record);
}

GhGetItemInfoDlg::~GhGetItemInfoDlg() {
  // Clears the pointer only while it still names this dialog, so a pointer already moved to
  // another notice is left alone.
  if (reference_ && *reference_ == this) *reference_ = nullptr;
  for (CAmText* line : lines_) AmDelete(line);
}

CAmText* GhGetItemInfoDlg::LineAt(int index) {
  // A reference into the array, so the new line is stored in place. The index must be 0..2; Fill
  // never passes more.
  CAmText*& line = lines_[static_cast<std::size_t>(index)];
  if (!line) {
    line = new CAmText(160, 22, 0, this, nullptr);
    line->SetFont(nullptr, 20, 20, 0, 0, 0);
    // Rows are 24 apart from y 52: index 2 lands at y 100.
    line->MoveTo(45, 52 + 24 * index);
    line->SetDepth(Depth() + 1);
    // Copies the dialog's current alpha, so a line added mid-fade matches the rest instead of
    // showing at full opacity.
    QxSpriteSetAlpha(line->Sprite(), QxSpriteGetAlpha(Sprite()));
  }
  return line;
}

void GhGetItemInfoDlg::Fill(const ItemReceivedRecord& record) {
  int index = 0;
  // Stops at the first null name or after three names.
  for (; index < static_cast<int>(record.names.size()) && record.names[static_cast<std::size_t>(index)]; ++index) {
    char text[160];
    // snprintf truncates to 159 characters plus the terminator.
    std::snprintf(text, sizeof text, "%s x %d", record.names[static_cast<std::size_t>(index)],
                  record.counts[static_cast<std::size_t>(index)]);
    LineAt(index)->SetText(text);
  }
  // The money takes the line after the last item, and only if one is left: three items leave no
  // room for money.
  if (record.money > 0 && index < static_cast<int>(lines_.size())) {
    const std::string text = DialogTextOrBlank(kItemLineTextMoney) + " " + std::to_string(record.money) +
                             DialogTextOrBlank(kItemLineTextUnit);
    LineAt(index)->SetText(text.c_str());
  }
}

void GhGetItemInfoDlg::AddItems(const ItemReceivedRecord& record) {
  // Counter 20 is past the fade-in, so the notice shows fully for 30 more frames until it closes
  // at 50.
  counter_ = kReopenedCounter;
  SetAlphaTree(1.0f);
  Fill(record);
}

void GhGetItemInfoDlg::Update(int frames) {
  counter_ += frames;
  if (counter_ >= kCloseAt) {
    Close();
    return;
  }
  // From 11 to 40 the steady 1.0 keeps full opacity, even if a frame step jumped over counter 10.
  SetAlphaTree(NoticeOpacity(counter_, kCloseAt, 41, QxSpriteGetAlpha(Sprite()), 1.0f));
}

GhGetNewHintDlg::GhGetNewHintDlg() : CAmWnd("p087", 48, 48, 0, nullptr) {
  MoveTo(580, 20);
  SetDepth(kNoticeDepth);
  SetAlphaTree(0.0f);
}

void GhGetNewHintDlg::Update(int frames) {
  counter_ += frames;
  if (counter_ >= kCloseAt) {
    Close();
    return;
  }
  // Steady -1 leaves the hint at whatever alpha the fade-in left.
  SetAlphaTree(NoticeOpacity(counter_, kCloseAt, 61, QxSpriteGetAlpha(Sprite()), -1.0f));
}

GHSelHeroDlg::GHSelHeroDlg(CAmObject* owner) : CAmDlg("ifsr000", 300, 238, owner, 1) {
  MoveTo(170, 132);
  CreateFirstButton("ifsr003", 52, 29, 66, 193, 0, 1);
  CreateSecondButton("ifsr004", 52, 29, 181, 193, 0, 1);
  struct HeroPicture {
    const char* name;
    int width, x;
  };
  constexpr HeroPicture kHeroes[2] = {{"ifsr001", 132, 26}, {"ifsr002", 112, 166}};
  for (std::size_t i = 0; i < heroButtons_.size(); ++i) {
    auto* button = new CAmButton(kHeroes[i].name, kHeroes[i].width, 163, 0, 0, 1, this);
    button->MoveTo(kHeroes[i].x, 26);
    button->SetReportsRelease(0);
    heroButtons_[i] = button;
  }
  // Presses the button of selected_, which starts at 0.
  ShowSelection();
}

GHSelHeroDlg::~GHSelHeroDlg() {
  for (CAmButton* button : heroButtons_) AmDelete(button);
}

void GHSelHeroDlg::ShowSelection() {
  // Exactly one button shows as pressed: the one at selected_.
  for (std::size_t i = 0; i < heroButtons_.size(); ++i) heroButtons_[i]->SetPressed(static_cast<int>(i) == selected_);
}

int GHSelHeroDlg::OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) {
  // Messages the base dialog handles end here.
  if (CAmDlg::OnMessage(id, p1, p2, sender)) return 1;
  if (id == AMM_BUTTONDOWN) {
    for (std::size_t i = 0; i < heroButtons_.size(); ++i)
      if (sender == heroButtons_[i]) selected_ = static_cast<int>(i);
    // Runs even when the sender was no hero button, so the pressed states are restored after any
    // press.
    ShowSelection();
    return 1;
  }
  // Button releases are consumed; everything else is reported as unhandled.
  return id == AMM_BUTTONUP ? 1 : 0;
}

}  // namespace game
