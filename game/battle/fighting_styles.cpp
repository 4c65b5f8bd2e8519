/*
 * Reads per-model style flags from a block-structured text file into a StyleFlagList, reads an
 * id-to-name table from a word list, and draws a debug overlay for one enemy. LoadFightingStyle
 * fills an enemy's list. AiOverlay::Bind later copies that list and registers itself on the enemy.
 * Draw then prints, each frame, the model name, the current state, the last behaviour and each
 * enabled flag, all named through the table read at construction.
 */
#include "game/battle/fighting_styles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/qx_display.h"
#include "engine/core/qx_unloadable.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/enemy_states.h"
#include "game/components/text_token_reader.h"
#include "library/floadman.h"

namespace game {

namespace {

// Flip reports this value for words inside a style block; LoadFightingStyle skips every word with
// another value.
constexpr int kStyleLineValue = 210;
constexpr char kStyleBlockEnd[] = "#END_STY";

// Takes the string by value and returns an upper-cased copy; the unsigned char cast keeps toupper
// defined for bytes above 127.
std::string UpperCaseStyleName(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// True when the next word closes the style block or the file has ended.
bool StyleLineEnds(::vkt::CFileLoadMan& loader) {
  if (loader.End()) return true;
  const std::string next = UpperCaseStyleName(loader.GetCurWord());
  return next == kStyleBlockEnd;
}

}  // namespace

void StyleFlagList::Add(int flag) {
  // The linear check keeps the first-added order and drops repeats, so adding 3 twice leaves a
  // single 3.
  if (!Contains(flag)) flags_.push_back(flag);
}

bool StyleFlagList::Contains(int flag) const { return std::find(flags_.begin(), flags_.end(), flag) != flags_.end(); }

// Counting starts at 1: with flags {4, 9}, Nth(2) is 9, while Nth(0) and Nth(3) are 0.
int StyleFlagList::Nth(int n) const { return n >= 1 && n <= Count() ? flags_[n - 1] : 0; }

int LoadFightingStyle(const char* fileName, const std::string& modelName, StyleFlagList& flags) {
  // Without its line, whole, the enemy keeps no or fewer behaviours, and never moves or attacks
  // as it should, but the battle is fought: a file that does not open, lacks the model's line or
  // holds it cut short is told once a run.
  ::vkt::CFileLoadMan loader(1024, 128);
  if (!loader.Open(fileName)) {
    QxTellUnloadableFileOnce(fileName);
    return 0;
  }
  loader.AddRemarksSymbol("//");
  loader.AddFileBlockItem(1, "#BEGIN_STY", kStyleBlockEnd, kStyleLineValue);
  // Both sides are upper-cased before comparing, so "gob" in the file matches the model "Gob".
  const std::string wanted = UpperCaseStyleName(modelName);
  while (loader.Flip()) {
    if (loader.GetFlipValue() != kStyleLineValue) continue;
    char name[32] = {};
    loader >> name;
    if (UpperCaseStyleName(name) != wanted) continue;
    // A line cut short leaves its missing flags off.
    int flag = 1;
    // Flag numbers follow the column order: for "GOB 1 0 1 #END_STY" flags 1 and 3 are added, and
    // the loop stops at flag 4 without reading the end marker.
    for (; flag <= kStyleFlagCount && !StyleLineEnds(loader); ++flag) {
      int value = 0;
      loader >> value;
      if (value == 1) flags.Add(flag);
    }
    // A loop that stops before flag 14 has met the end marker or the end of the file early; the
    // flags read so far are kept and 1 is still returned.
    if (flag <= kStyleFlagCount) QxTellUnloadableFileOnce(fileName);
    return 1;
  }
  QxTellUnloadableFileOnce(fileName);
  return 0;
}

std::map<int, std::string> ReadAiNames(const char* fileName) {
  std::map<int, std::string> names;
  TextTokenReader reader(fileName);
  if (!reader.IsOpen()) return names;
  reader.SkipBlanks(1);  // blanks and comments before the first word
  // Ids count from 0 in file order; the table ends when Refill reports no more input or a word
  // comes back empty.
  for (int id = 0; reader.Refill() > 0; ++id) {
    char word[TextTokenReader::kWordSize] = {};
    reader.ReadWord(word, kSkipToNextToken);  // a longer token's rest is passed over
    if (!word[0]) break;
    names.emplace(id, word);
  }
  return names;
}

AiOverlay::AiOverlay() {
  Clear();
  names_ = ReadAiNames(kAiNamesFile);
}

AiOverlay::~AiOverlay() { Bind(nullptr); }

void AiOverlay::Clear() {
  Bind(nullptr);
  enabled_ = 1;
  lastState_ = 0;
  flags_.clear();
  names_.clear();
}

void AiOverlay::Bind(CFEnemy* enemy) {
  // The old enemy is detached only while its overlay pointer still points here, so an enemy
  // already claimed by another overlay is left alone.
  if (enemy_ && enemy_ != enemy && enemy_->overlay == this) enemy_->SetOverlay(nullptr);
  enemy_ = enemy;
  flags_.clear();
  if (!enemy) return;
  enemy->SetOverlay(this);
  for (int n = 1; n <= enemy->styleFlags.Count(); ++n)
    if (const int flag = enemy->styleFlags.Nth(n); flag >= 1) flags_.push_back(flag);
}

std::string AiOverlay::NameOf(int id) const {
  const auto found = names_.find(id);
  return found == names_.end() ? std::string() : found->second;
}

void AiOverlay::Draw(int x, int y) {
  if (!enabled_ || !enemy_) return;
  // An enemy out of the fight unbinds the overlay, so nothing more is drawn until Bind is called
  // again.
  if (enemy_->statusFlags & CFightingMan::kOutOfFight) {
    Bind(nullptr);
    return;
  }
  static constexpr int kGreen[3] = {0, 255, 0};
  int lineY = y;
  const auto centred = [&](const std::string& text, const int* colour) {
    lineY += kLineSpacing;
    // Half the text's width is subtracted from x: "ID : GOB" is 8 characters, so it starts 32
    // pixels left of x.
    const int left = x - static_cast<int>(text.size()) * (kCharacterWidth / 2);
    QxDrawTextGdi(left, lineY, text.c_str(), colour[0], colour[1], colour[2]);
  };
  const auto rightAligned = [&](const std::string& text) {
    lineY += kLineSpacing;
    // The right edge is taken as column 80, so a 20-character line starts at (80 - 20) * 8 = 480.
    const int left = (80 - static_cast<int>(text.size())) * kCharacterWidth;
    QxDrawTextGdi(left, lineY, text.c_str(), kGreen[0], kGreen[1], kGreen[2]);
  };
  centred("ID : " + enemy_->GetModelName(), kGreen);
  lastState_ = OverlayNumberOf(enemy_->state);
  rightAligned("Current Status:" + NameOf(lastState_));
  rightAligned("Last Behavior:" + NameOf(enemy_->behaviourCode));
  static constexpr int kRed[3] = {255, 0, 0};
  centred("=== ENABLE AI ===", kRed);
  for (const int flag : flags_) {
    const std::string name = NameOf(flag);
    if (name.empty()) continue;
    char line[96] = {};
    std::snprintf(line, sizeof line, "(%2d) %s", flag, name.c_str());
    centred(line, kGreen);
  }
}

}  // namespace game
