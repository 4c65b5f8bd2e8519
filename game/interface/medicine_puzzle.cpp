/*
 * Runs the medicine guessing puzzle on a half-transparent sprite. Start draws four distinct answer
 * values, clicks on the ten entry hotspots fill four picks in order, and ScoreMedicinePicks grades
 * them once the fourth pick is in. Every hotspot draws into the sprite's image handle, so
 * AttachHotspots must hand them the current handle each time the sprite is re-created or released.
 * State moves from kRunning to kSolved on a perfect score, or to kFailed when the tries run out;
 * after a result is shown, a click on the background starts the next round.
 */
#include "game/interface/medicine_puzzle.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/qx_core.h"
#include "engine/math/qx_random.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"

namespace game {
namespace {

// The puzzle's texts, in GB2312 as stored.
constexpr const char* kMedicineNames[CMedicinePuzzle::kMedicines] = {
    "1.\xD2\xA9\xC6\xB7" "A",  // "1.药品A"
    "2.\xD2\xA9\xC6\xB7" "B",  // "2.药品B"
    "3.\xD2\xA9\xC6\xB7" "C",  // "3.药品C"
    "4.\xD2\xA9\xC6\xB7" "D",  // "4.药品D"
    "5.\xD2\xA9\xC6\xB7" "E",  // "5.药品E"
    "6.\xD2\xA9\xC6\xB7" "F",  // "6.药品F"
    "7.\xD2\xA9\xC6\xB7G",     // "7.药品G"
    "8.\xD2\xA9\xC6\xB7H",     // "8.药品H"
    "9.\xD2\xA9\xC6\xB7I",     // "9.药品I"
    "10.\xD2\xA9\xC6\xB7J",    // "10.药品J"
};
constexpr const char* kMedicinePrompts[CMedicinePuzzle::kPicks] = {
    "\xB5\xDA\xD2\xBB\xD6\xD6\xD2\xA9\xCE\xEF\xCA\xC7:",  // "第一种药物是:"
    "\xB5\xDA\xB6\xFE\xD6\xD6\xD2\xA9\xCE\xEF\xCA\xC7:",  // "第二种药物是:"
    "\xB5\xDA\xC8\xFD\xD6\xD6\xD2\xA9\xCE\xEF\xCA\xC7:",  // "第三种药物是:"
    "\xB5\xDA\xCB\xC4\xD6\xD6\xD2\xA9\xCE\xEF\xCA\xC7:",  // "第四种药物是:"
};
constexpr const char* kMedicineSolved = "\xB9\xA7\xCF\xB2\xC4\xFA";  // "恭喜您"
// "您选择的答案当中，次序正确有%d个,药物种类正确的有%d个!"
constexpr const char* kMedicineResult =
    "\xC4\xFA\xD1\xA1\xD4\xF1\xB5\xC4\xB4\xF0\xB0\xB8\xB5\xB1\xD6\xD0\xA3\xAC\xB4\xCE\xD0\xF2\xD5\xFD\xC8\xB7\xD3\xD0"
    "%d\xB8\xF6,\xD2\xA9\xCE\xEF\xD6\xD6\xC0\xE0\xD5\xFD\xC8\xB7\xB5\xC4\xD3\xD0%d\xB8\xF6!";

constexpr int kMedicineFontSize = 22;
constexpr int kMedicineKeyControl = 0x11;
constexpr int kMedicineKeyF12 = 0x7B;

struct MedicineRect {
  int x1, y1, x2, y2;
};
// One box per pick position, left to right; ShowPicks writes the name of pick i into box i.
constexpr MedicineRect kMedicineBoxes[CMedicinePuzzle::kPicks] = {
    {10, 68, 130, 88}, {140, 68, 260, 88}, {270, 68, 380, 88}, {400, 68, 500, 88}};

}  // namespace

// Places counts positions where the pick equals the answer, while kinds counts picks found
// anywhere in the answer, so a right place is also a right kind. For answer {3,7,1,9} and picks
// {3,1,7,5}, places is 1 (first position) and kinds is 3 (3, 1 and 7).
MedicineScore ScoreMedicinePicks(const std::array<int, 4>& answer, const std::array<int, 4>& picks) {
  MedicineScore score;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    if (picks[i] == answer[i]) ++score.places;
    if (std::find(answer.begin(), answer.end(), picks[i]) != answer.end()) ++score.kinds;
  }
  return score;
}

int CMedicinePuzzle::Create(const char* directory, const char* picture, int width, int height, int x, int y) {
  if (IsEmptyString(directory) || IsEmptyString(picture)) return 0;
  SetDirectory(directory);
  if (!CBSprite::Create(picture, width, height, 0)) return 0;
  picture_ = picture;
  width_ = width;
  height_ = height;
  SetPosition(x, y);
  return 1;
}

void CMedicinePuzzle::Start() {
  picks_.fill(kNoPick);
  answer_.fill(kNoPick);
  pickIndex_ = 0;
  done_ = false;
  rightPlaces_ = rightKinds_ = 0;
  resultShown_ = false;
  picksShown_ = 0;
  state_ = kRunning;
  // Each draw is repeated until it differs from every answer already chosen at a lower index, so
  // the four answers are distinct.
  for (int i = 0; i < kPicks; ++i) {
    int pick = 0;
    do {
      pick = QxRandomPick(1, kMedicines, -1);
    } while (std::find(answer_.begin(), answer_.begin() + i, pick) != answer_.begin() + i);
    answer_[static_cast<std::size_t>(i)] = pick;
  }
  triesLeft_ = kTries;
  char text[64];
  // Kept as text for the Ctrl and F12 display in UpdateItemColors; answer {3,7,1,9} gives " 3 7 1
  // 9 ".
  std::snprintf(text, sizeof text, " %d %d %d %d ", answer_[0], answer_[1], answer_[2], answer_[3]);
  answerText_ = text;
  AttachHotspots();
  LayOutEntries();
  LayOutPanel();
}

void CMedicinePuzzle::AttachHotspots() {
  for (CTextHotspot* hotspot : {&background_, &prompt_, &result_}) {
    hotspot->SetImage(image_);
    hotspot->SetGb2312(true);
  }
  for (CTextHotspot& box : boxes_) {
    box.SetImage(image_);
    box.SetGb2312(true);
  }
  for (Entry& entry : entries_) {
    entry.hotspot.SetImage(image_);
    entry.hotspot.SetGb2312(true);
  }
}

void CMedicinePuzzle::LayOutEntries() {
  for (int k = 0; k < kMedicines; ++k) {
    Entry& entry = entries_[static_cast<std::size_t>(k)];
    // Two rows of five, 128 pixels apart. Entry 7 gets c = 256 and r = 40, so its rectangle is
    // (266, 40, 384, 60).
    const int c = 128 * (k % 5), r = k < 5 ? 20 : 40;
    entry.hotspot.SetRect(c + 10, r, c + 128, r + 20);
    entry.selectable = true;
    entry.name = kMedicineNames[k];
    entry.hotspot.DrawText(entry.name.c_str(), 0, 0, 0, nullptr, kMedicineFontSize, kMedicineFontSize);
  }
}

void CMedicinePuzzle::LayOutPanel() {
  background_.SetRect(0, 0, 640, 120);
  prompt_.SetRect(5, 0, 600, 20);
  prompt_.DrawText(kMedicinePrompts[0], 0, 0, 0, nullptr, kMedicineFontSize, kMedicineFontSize);
  for (int i = 0; i < kPicks; ++i) {
    const MedicineRect& rect = kMedicineBoxes[i];
    boxes_[static_cast<std::size_t>(i)].SetRect(rect.x1, rect.y1, rect.x2, rect.y2);
  }
  result_.SetRect(10, 95, 630, 115);
  QxSpriteShow(image_, 1);
}

void CMedicinePuzzle::RebuildBackground() {
  // Position is read before Create and put back after it. The hotspots are re-attached because the
  // re-created sprite may carry a new image handle.
  const int x = x_, y = y_;
  CBSprite::Create(picture_.c_str(), width_, height_, 0);
  SetPosition(x, y);
  SetAlpha(kOpacity);
  QxSpriteShow(image_, 1);
  AttachHotspots();
}

void CMedicinePuzzle::ReleaseBackground() {
  Release();
  AttachHotspots();  // no hotspot keeps the handle of the image it drew into
}

void CMedicinePuzzle::ShowPicks() {
  // The prompt follows pickIndex_; after the fourth pick it keeps the last prompt.
  if (pickIndex_ < kPicks)
    prompt_.DrawText(kMedicinePrompts[pickIndex_], 0, 0, 0, nullptr, kMedicineFontSize, kMedicineFontSize);
  for (int i = 0; i < pickIndex_; ++i) {
    // Picks are stored 1-based (entry k is stored as k + 1), hence the minus one when indexing the
    // names.
    const int pick = picks_[static_cast<std::size_t>(i)];
    boxes_[static_cast<std::size_t>(i)].DrawText(kMedicineNames[pick - 1], 0, 0, 0, nullptr, kMedicineFontSize,
                                                 kMedicineFontSize);
  }
  picksShown_ = pickIndex_;
}

void CMedicinePuzzle::DrawResult(const std::string& text) {
  resultText_ = text;
  result_.DrawText(text.c_str(), 0, 0, 255, nullptr, kMedicineFontSize, kMedicineFontSize);
}

void CMedicinePuzzle::OnMouseMove(int x, int y) {
  for (Entry& entry : entries_) entry.hotspot.UpdateHover(x, y);
}

void CMedicinePuzzle::UpdateItemColors() {
  for (int k = 0; k < kMedicines; ++k) {
    Entry& entry = entries_[static_cast<std::size_t>(k)];
    // Entries that are neither selectable nor picked are not redrawn here. After a completed
    // round, that covers every unpicked entry.
    const bool picked = std::find(picks_.begin(), picks_.end(), k + 1) != picks_.end();
    if (entry.selectable) {
      const int green = entry.hotspot.GetState() == CTextHotspot::kHovered ? 255 : 0;
      entry.hotspot.DrawText(entry.name.c_str(), 0, green, 0, nullptr, kMedicineFontSize, kMedicineFontSize);
    } else if (picked) {
      entry.hotspot.DrawText(entry.name.c_str(), 255, 0, 0, nullptr, kMedicineFontSize, kMedicineFontSize);
    }
  }
  if (QxKeyIsDown(kMedicineKeyControl) && QxKeyIsDown(kMedicineKeyF12)) {
    // A temporary hotspot draws the answer text into the current image.
    CTextHotspot answer;
    answer.SetImage(image_);
    answer.SetRect(530, 80, 640, 100);
    answer.DrawText(answerText_.c_str(), 0, 0, 0, nullptr, kMedicineFontSize, kMedicineFontSize);
  }
}

// Unlike Start, keeps the answer and triesLeft_.
void CMedicinePuzzle::StartRound() {
  picks_.fill(kNoPick);
  pickIndex_ = 0;
  done_ = false;
  rightPlaces_ = rightKinds_ = 0;
  resultShown_ = false;
  picksShown_ = 0;
  LayOutEntries();
  LayOutPanel();
}

void CMedicinePuzzle::OnClick(int x, int y) {
  // The click that shows the result does not also dismiss it.
  const bool resultWasShown = resultShown_;
  // The background's press state is refreshed on every click; further down it decides whether a
  // shown result is dismissed.
  background_.UpdatePress(x, y);
  if (state_ != kSolved) {
    for (Entry& entry : entries_) entry.hotspot.UpdatePress(x, y);
    // The loop stops at the first pressed selectable entry, so one click adds at most one pick. It
    // is skipped entirely once done_ is set.
    for (int k = 0; k < kMedicines && !done_; ++k) {
      Entry& entry = entries_[static_cast<std::size_t>(k)];
      if (entry.hotspot.GetState() != CTextHotspot::kPressed || !entry.selectable) continue;
      picks_[static_cast<std::size_t>(pickIndex_++)] = k + 1;
      entry.selectable = false;
      // The sprite is rebuilt first, so the red name and the picks are drawn into the new image.
      RebuildBackground();
      entry.hotspot.DrawText(entry.name.c_str(), 255, 0, 0, nullptr, kMedicineFontSize, kMedicineFontSize);
      ShowPicks();
      if (pickIndex_ == kPicks) {
        done_ = true;
        for (Entry& each : entries_) each.selectable = false;
      }
      break;
    }
  }
  // Scoring happens once per round, on the click that makes the fourth pick; resultShown_ keeps
  // later clicks from scoring again.
  if (state_ == kRunning && done_ && !resultShown_) {
    const MedicineScore score = ScoreMedicinePicks(answer_, picks_);
    rightPlaces_ = score.places;
    rightKinds_ = score.kinds;
    if (score.places == kPicks && score.kinds == kPicks) {
      DrawResult(kMedicineSolved);
      state_ = kSolved;
      // Returns before ReleaseBackground. The solved text is drawn now, and the background is
      // released on the next click, which finds state_ already kSolved.
      return;
    }
    char text[160];
    std::snprintf(text, sizeof text, kMedicineResult, score.places, score.kinds);
    DrawResult(text);
    resultShown_ = true;
  }
  if (state_ == kSolved) {
    ReleaseBackground();
    return;
  }
  // Tests resultWasShown, not resultShown_, so the click that first shows a result does not count.
  // With triesLeft_ at 6, the first dismissal leaves 5 and starts a new round; at 1, the decrement
  // gives 0 and the puzzle fails.
  if (state_ == kRunning && resultWasShown && background_.GetState() == CTextHotspot::kPressed) {
    RebuildBackground();
    if (--triesLeft_ >= 1) {
      StartRound();
    } else {
      state_ = kFailed;
      ReleaseBackground();
    }
  }
}

}  // namespace game
