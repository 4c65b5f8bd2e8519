/*
 * Adapts the game's CDialogPlayerEx to the calls the dialogue actor makes. Each
 * CutsceneDialogPlayer owns one box opened on a path and forwards to it. It replaces null entries,
 * passes the menu agency when a line starts, writes the waiting mark and layout colours directly,
 * and turns the box's true/false answers into 0 or -1. GameDialogBoxFactory gives the actor a
 * factory that makes one of these per path.
 */
#include "game/cutscene/dialog_box_link.h"

#include <optional>

#include "game/interface/menu_agency.h"

namespace game {
namespace {

// A negative value becomes empty so the box keeps its own setting; for example SetModes(-1, 2, -1)
// changes only the wait mode.
std::optional<int> DialogModeOrKept(int value) { return value < 0 ? std::nullopt : std::optional<int>(value); }

}  // namespace

// The box with its text colours open to the actor's keys.
class CutsceneDialogPlayer::Player : public CDialogPlayerEx {
 public:
  using CDialogPlayerEx::CDialogPlayerEx;
  // Gives the adapter write access to the box's layout_ for the colour setters.
  DialogLayout& MutableLayout() { return layout_; }
};

CutsceneDialogPlayer::CutsceneDialogPlayer(const std::string& path) : box_(std::make_unique<Player>(path)) {}

CutsceneDialogPlayer::~CutsceneDialogPlayer() = default;

int CutsceneDialogPlayer::StartExDefault(const char* entry, const char* substitute) {
  // A null entry is passed on as an empty name.
  return box_->StartExDefault(entry ? entry : "", &MenuAgency(), substitute);
}

int CutsceneDialogPlayer::StartChoiceDefault(const char* entry, const char* substitute) {
  return box_->StartChoiceDefault(entry ? entry : "", &MenuAgency(), substitute);
}

void CutsceneDialogPlayer::ShowDecor(int show) { box_->ShowDecor(show); }

void CutsceneDialogPlayer::SetWaitingMark(int on) { box_->waitingMark = on; }

void CutsceneDialogPlayer::SetDefaultTextColour(int red, int green, int blue) {
  box_->MutableLayout().defaultColour = {red, green, blue};
}

void CutsceneDialogPlayer::SetTextBackColour(int first, int second, int third) {
  box_->MutableLayout().textBack = {first, second, third};
}

int CutsceneDialogPlayer::SetModes(int kind, int waitMode, int instant) {
  // The box's bool becomes 0 when accepted and -1 when refused, as the actor expects.
  return box_->SetModes(DialogModeOrKept(kind), DialogModeOrKept(waitMode), DialogModeOrKept(instant)) ? 0 : -1;
}

int CutsceneDialogPlayer::SetPosition(int x, int y) { return box_->SetPosition(x, y) ? 0 : -1; }

int CutsceneDialogPlayer::IsBusy() { return box_->IsActive(); }

int CutsceneDialogPlayer::ChosenValue() { return box_->Chosen(); }

void CutsceneDialogPlayer::Animate() { box_->Animate(); }

int CutsceneDialogPlayer::Step(int ticks) { return box_->Step(ticks); }

void CutsceneDialogPlayer::Hide() { box_->Hide(); }

void CutsceneDialogPlayer::SetKind(int kind) { box_->SetKind(kind); }

const CDialogPlayerEx& CutsceneDialogPlayer::Box() const { return *box_; }

CutsceneDialogBoxFactory GameDialogBoxFactory() {
  return [](const std::string& path) { return std::make_unique<CutsceneDialogPlayer>(path); };
}

}  // namespace game
