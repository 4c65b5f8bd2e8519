// Fighting styles: which behaviour codes an enemy model may use ("Ai.txt": per model, thirteen
// on/off flags), the display names of flags, behaviours and states ("Info.txt"), and the AI
// overlay, a debug read-out of one enemy's style and state.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace game {

class CFEnemy;

inline constexpr char kFightingStyleFile[] = ".\\Creature\\Battle\\Ai.txt";
inline constexpr char kAiNamesFile[] = ".\\Creature\\Battle\\Info.txt";

// Style flags 1-13 switch on the behaviour code of the same number; these two are added
// while fighting.
inline constexpr int kStyleWeaponLost = 201;
inline constexpr int kStyleEscapeMode = 202;
inline constexpr int kStyleFlagCount = 13;

// Flags without duplicates, in the order they were added.
class StyleFlagList {
 public:
  // Appends a flag that is not yet present.
  void Add(int flag);
  bool Contains(int flag) const;
  // The n-th flag counting from 1; 0 beyond the end.
  int Nth(int n) const;
  void Clear() { flags_.clear(); }
  int Count() const { return static_cast<int>(flags_.size()); }

 private:
  std::vector<int> flags_;
};

// Adds the flags of the first style line whose name equals the model name, letter case
// aside. 1 when a line matched; 0 when none did or the file does not open (no flags then).
// The file is told when it does not open, has no line for the model, or holds it cut short.
int LoadFightingStyle(const char* fileName, const std::string& modelName, StyleFlagList& flags);

// Word i of the file names id i (a name cut to 63 characters); an empty map for a missing file.
std::map<int, std::string> ReadAiNames(const char* fileName);

class AiOverlay {
 public:
  static constexpr int kLineSpacing = 20;
  static constexpr int kCharacterWidth = 8;

  // Reads the names from Info.txt.
  AiOverlay();
  ~AiOverlay();
  AiOverlay(const AiOverlay&) = delete;
  AiOverlay& operator=(const AiOverlay&) = delete;

  // Enabled, no enemy, state 0, no flags and no names.
  void Clear();
  // Binds to the enemy (which then knows its overlay) and copies its style flags; null unbinds.
  void Bind(CFEnemy* enemy);
  // Lines 20 pixels apart below y, centred on x or right-aligned at the screen's edge; an
  // enemy out of the fight is unbound instead.
  void Draw(int x, int y);

  void SetEnabled(int enabled) { enabled_ = enabled; }
  int Enabled() const { return enabled_; }
  CFEnemy* Enemy() const { return enemy_; }
  int LastState() const { return lastState_; }
  const std::vector<int>& Flags() const { return flags_; }
  // The display name of an id; empty when it has none.
  std::string NameOf(int id) const;

 private:
  CFEnemy* enemy_ = nullptr;
  int enabled_ = 1;
  std::map<int, std::string> names_;
  std::vector<int> flags_;
  int lastState_ = 0;
};

}  // namespace game
