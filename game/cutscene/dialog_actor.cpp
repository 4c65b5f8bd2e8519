#include "game/cutscene/dialog_actor.h"

#include "platform/debug_trace.h"

namespace game {

SDialog::SDialog(const char* fileName, const char* directory, const CutsceneDialogBoxFactory& factory)
    : fileName_(fileName ? fileName : "") {
  if (!factory) {
    platform::debugTrace("Dialogue actor " + fileName_ + ": no dialogue box factory\n");
    return;
  }
  box_ = factory(std::string(directory ? directory : "") + "\\" + fileName_);
  if (!box_) platform::debugTrace("Dialogue actor " + fileName_ + ": no dialogue box was made\n");
}

SDialog::~SDialog() = default;

int SDialog::Update(int ticks) {
  if (box_) {
    box_->Animate();
    box_->Step(ticks);
  }
  if (stopCount_ < 0) {
    if (box_) box_->SetWaitingMark(0);
  } else {
    --stopCount_;
  }
  return 0;
}

void SDialog::Rewind() {
  if (box_) {
    box_->Hide();
    box_->SetKind(0);
    // Laying the box out anew makes its background again: the rewound box stays hidden until
    // a line starts.
    box_->ShowDecor(0);
  }
  showBackground_ = 1;
  stopCount_ = -1;
}

bool SDialog::HasBoxFor(const char* entry) const {
  if (box_) return true;
  platform::debugTrace("Dialogue actor " + fileName_ + ": no dialogue box for " + (entry ? entry : "") + "\n");
  return false;
}

int SDialog::Talk(const char* entry, const char* substitute) {
  if (!HasBoxFor(entry)) return 0;
  const int started = box_->StartExDefault(entry, substitute);
  // A line refused (its entry or file is missing) puts up no empty box.
  if (started) box_->ShowDecor(showBackground_);
  return started;
}

int SDialog::Ask(const char* entry, const char* substitute) {
  if (!HasBoxFor(entry)) return 0;
  const int started = box_->StartChoiceDefault(entry, substitute);
  // A question refused (its entry or file is missing) puts up no empty box.
  if (started) box_->ShowDecor(showBackground_);
  return started;
}

void SDialog::SetStopCount(int n) {
  stopCount_ = n;
  if (box_) box_->SetWaitingMark(1);
}

void SDialog::SetTextColour(int red, int green, int blue) {
  if (box_) box_->SetDefaultTextColour(red, green, blue);
}

void SDialog::SetTextBackColour(int first, int second, int third) {
  if (box_) box_->SetTextBackColour(first, second, third);
}

int SDialog::SetModes(int kind, int waitMode, int instant) { return box_ ? box_->SetModes(kind, waitMode, instant) : -1; }

int SDialog::SetPosition(int x, int y) { return box_ ? box_->SetPosition(x, y) : -1; }

int SDialog::IsWaiting() { return box_ && box_->IsBusy() && stopCount_ < 0 ? 1 : 0; }

int SDialog::Result() { return box_ ? box_->ChosenValue() : -1; }

}  // namespace game
