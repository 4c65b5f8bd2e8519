// The medicine puzzle of the bottom panel: the player guesses four different medicines out
// of ten, in order, and learns after each round how many stand in the right place and how
// many are of the right kind; six rounds to find the answer. Its texts are stored in GB2312.
#pragma once

#include <array>
#include <string>

#include "game/interface/b_sprite.h"
#include "game/interface/text_hotspot.h"

namespace game {

// Right places and right kinds of four picks against an answer.
struct MedicineScore {
  int places = 0;
  int kinds = 0;
};
MedicineScore ScoreMedicinePicks(const std::array<int, 4>& answer, const std::array<int, 4>& picks);

class CMedicinePuzzle : public CBSprite {
 public:
  static constexpr int kMedicines = 10;
  static constexpr int kPicks = 4;
  static constexpr int kTries = 6;
  enum State { kFailed = -1, kSolved = 0, kRunning = 1 };
  static constexpr int kNoPick = -1;
  static constexpr float kOpacity = 0.5f;

  CMedicinePuzzle() = default;

  // Builds the hidden background from the directory and picture at (x, y) and keeps them for
  // rebuilding; 0 for an empty text or a picture that does not load.
  int Create(const char* directory, const char* picture, int width, int height, int x, int y);
  // A new answer (the project's random sequence is not reseeded), six tries, the layout shown.
  void Start();
  void OnMouseMove(int x, int y);
  void OnClick(int x, int y);
  // Once per frame: selectable entries green while hovered, else black; picked ones red;
  // the answer while Ctrl and F12 are held.
  void UpdateItemColors();

  int GetState() const { return state_; }
  int TriesLeft() const { return triesLeft_; }
  const std::array<int, kPicks>& Answer() const { return answer_; }
  const std::array<int, kPicks>& Picks() const { return picks_; }
  bool IsSelectable(int entry) const { return entries_[static_cast<std::size_t>(entry)].selectable; }
  bool IsResultShown() const { return resultShown_; }
  MedicineScore Score() const { return {rightPlaces_, rightKinds_}; }
  const std::string& AnswerText() const { return answerText_; }
  // The text last drawn in the result line.
  const std::string& ResultText() const { return resultText_; }

 private:
  struct Entry {
    CTextHotspot hotspot;
    std::string name;
    bool selectable = false;
  };

  void LayOutEntries();
  void LayOutPanel();
  void StartRound();
  void RebuildBackground();
  void ReleaseBackground();
  void AttachHotspots();
  void ShowPicks();
  void DrawResult(const std::string& text);

  CTextHotspot background_;
  CTextHotspot prompt_;
  std::array<CTextHotspot, kPicks> boxes_;
  CTextHotspot result_;
  std::array<Entry, kMedicines> entries_;
  std::array<int, kPicks> answer_{kNoPick, kNoPick, kNoPick, kNoPick};
  std::array<int, kPicks> picks_{kNoPick, kNoPick, kNoPick, kNoPick};
  int pickIndex_ = 0;
  bool done_ = false;
  int rightPlaces_ = 0, rightKinds_ = 0;
  bool resultShown_ = false;
  int state_ = kRunning;
  int picksShown_ = 0;
  std::string answerText_;
  std::string resultText_;
  int triesLeft_ = kTries;
  std::string picture_;
  int width_ = 0, height_ = 0;
};

}  // namespace game
