// The dialogue actor: holds a dialogue box opened on a dialogue file and lets the scene wait
// while the box waits for the player. The box is reached through CutsceneDialogBox, the calls
// the actor makes; the cut-scene holder hands the actor the factory of the game's own box.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/cutscene/actor_types.h"
#include "game/cutscene/scene_actor.h"

namespace game {

class CutsceneDialogBox {
 public:
  virtual ~CutsceneDialogBox() = default;
  // Types the entry (the substitute name, when given, stands for a placeholder speaker).
  virtual int StartExDefault(const char* entry, const char* substitute) = 0;
  // Types the entry as a question with its choices.
  virtual int StartChoiceDefault(const char* entry, const char* substitute) = 0;
  virtual void ShowDecor(int show) = 0;
  // While set, the box ignores the player's clicks.
  virtual void SetWaitingMark(int on) = 0;
  virtual void SetDefaultTextColour(int red, int green, int blue) = 0;
  virtual void SetTextBackColour(int first, int second, int third) = 0;
  // Each value below 0 keeps the box's own; 0 when accepted, -1 when refused.
  virtual int SetModes(int kind, int waitMode, int instant) = 0;
  virtual int SetPosition(int x, int y) = 0;
  virtual int IsBusy() = 0;
  virtual int ChosenValue() = 0;
  virtual void Animate() = 0;
  virtual int Step(int ticks) = 0;
  virtual void Hide() = 0;
  virtual void SetKind(int kind) = 0;
};

// Opens a dialogue box on a dialogue file path; null when none can be made.
using CutsceneDialogBoxFactory = std::function<std::unique_ptr<CutsceneDialogBox>(const std::string& path)>;

class SDialog : public SActor {
 public:
  // The box is opened on directory + "\" + file name. Without a factory, or when it makes no
  // box, the actor says so in a developer trace and refuses its lines.
  SDialog(const char* fileName, const char* directory, const CutsceneDialogBoxFactory& factory);
  ~SDialog() override;
  int GetType() const override { return kActorDialog; }
  // The box animates and types; a held box counts its stop count down.
  int Update(int ticks) override;
  // The box laid out for kind 0 and hidden, its background to be shown with the next line;
  // no stop count.
  void Rewind() override;

  // Types the entry, or asks it with its choices; 0, with a developer trace, without a box,
  // else the box's answer. A refused line or question puts up no decoration.
  int Talk(const char* entry, const char* substitute);
  int Ask(const char* entry, const char* substitute);
  // The box ignores the player for n more ticks; from then on (at once for n below 0) the
  // scene waits while the box is busy.
  void SetStopCount(int n);
  void SetShowBackground(int value) { showBackground_ = value; }
  void SetTextColour(int red, int green, int blue);
  void SetTextBackColour(int first, int second, int third);
  int SetModes(int kind, int waitMode, int instant);
  int SetPosition(int x, int y);
  // The box is busy and the stop count is below 0.
  int IsWaiting();
  // The box's chosen value; -1 without a box.
  int Result();

  CutsceneDialogBox* Box() const { return box_.get(); }
  int StopCount() const { return stopCount_; }
  const std::string& FileName() const { return fileName_; }

 private:
  // Whether a box can take the entry; without one the refused line is traced.
  bool HasBoxFor(const char* entry) const;

  std::unique_ptr<CutsceneDialogBox> box_;
  std::string fileName_;
  int stopCount_ = -1;
  int showBackground_ = 1;
};

}  // namespace game
