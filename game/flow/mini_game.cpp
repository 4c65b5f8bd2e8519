/*
 * Runs the medicine puzzle in the bottom panel and ends it. Start builds the puzzle and binds
 * mouse handlers that reach it through g_gameMain's miniGame. Step and IsDone are polled while it
 * runs. FinishMiniGame reads the result before End deletes the puzzle, then switches the mode and
 * hands the outcome to the event runner.
 */
#include "game/flow/mini_game.h"

#include "engine/core/qx_core.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_object.h"
#include "game/interface/medicine_puzzle.h"
#include "game/interface/menu_agency.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"

namespace game {
namespace {

constexpr int kMiniGameEventsMode = 13;
constexpr int kMiniGamePrizeKind = 7;
constexpr int kMiniGamePrizeId = 266;

// With no game object the handlers do nothing.
MiniGamePanel* ActiveMiniGamePanel() { return g_gameMain ? &g_gameMain->miniGame : nullptr; }

void MiniGameLeftPress(int x, int y) {
  MiniGamePanel* panel = ActiveMiniGamePanel();
  if (panel && panel->Puzzle()) panel->Puzzle()->OnClick(x, y);
}

void MiniGameRightPress(int, int) {}

void MiniGameMouseMove(int x, int y) {
  MiniGamePanel* panel = ActiveMiniGamePanel();
  if (panel && panel->Puzzle()) panel->Puzzle()->OnMouseMove(x, y);
  // The menu widgets get every mouse move, whether or not a puzzle exists.
  MenuAgency().OnMouseMove(x, y);
}

}  // namespace

MiniGamePanel::MiniGamePanel() = default;
MiniGamePanel::~MiniGamePanel() = default;

void MiniGamePanel::Start(int /*n*/) {
  state = 1;
  failed = 0;
  puzzle_ = std::make_unique<CMedicinePuzzle>();
  // A puzzle whose picture does not load cannot be played: without one the panel is done at its
  // first step, which ends it as a lost game, and the events that asked for it run on.
  if (!puzzle_->Create(kDirectory, kPicture, kWidth, kHeight, kX, kY)) {
    puzzle_.reset();
    return;
  }
  puzzle_->SetAlpha(kFrameValue);
  puzzle_->Start();
  // Button 0 gets the left-press handler and button 1 the right one; End binds null to both and to
  // the move handler.
  QxMouseSetButtonHandlers(0, MiniGameLeftPress, nullptr, nullptr, nullptr);
  QxMouseSetButtonHandlers(1, MiniGameRightPress, nullptr, nullptr, nullptr);
  QxMouseSetMoveHandler(MiniGameMouseMove);
}

void MiniGamePanel::Step(int frames) {
  if (!puzzle_) return;
  puzzle_->UpdateItemColors();
  // Without a puzzle the menu widgets are not updated either.
  MenuAgency().UpdateWidgets(frames);
}

int MiniGamePanel::IsDone() {
  if (!puzzle_) return 1;
  const int result = puzzle_->GetState();
  // A positive state means the puzzle runs on. Any other value ends it, and only kFailed marks it
  // as failed.
  if (result > 0) return 0;
  failed = result == CMedicinePuzzle::kFailed ? 1 : 0;
  return 1;
}

void MiniGamePanel::End() {
  puzzle_.reset();
  QxMouseSetButtonHandlers(0, nullptr, nullptr, nullptr, nullptr);
  QxMouseSetButtonHandlers(1, nullptr, nullptr, nullptr, nullptr);
  QxMouseSetMoveHandler(nullptr);
}

int FinishMiniGame(CGameMain& game) {
  MiniGamePanel& panel = game.miniGame;
  // Read before End, which deletes the puzzle. A panel that never got a puzzle, or was never
  // started, counts as lost.
  const bool solved = panel.state == 1 && panel.Puzzle() && panel.Puzzle()->GetState() == CMedicinePuzzle::kSolved;
  game.mode = kMiniGameEventsMode;
  panel.End();
  panel.state = 0;
  // Each link is checked, so a missing scene, world or environment skips the refresh.
  if (game.currentScene && game.currentScene->world && game.currentScene->world->Environment())
    game.currentScene->world->Environment()->Refresh();
  const int outcome = solved ? EventRunner::kOutcomeWon : EventRunner::kOutcomeLost;
  // The prize is given only when solved; the outcome is set regardless.
  if (solved) game.ChangeItem(kMiniGamePrizeKind, kMiniGamePrizeId, 1, 1);
  // The outcome reaches the runner only while it has commands stacked; the return value carries it
  // either way.
  if (game.eventRunner && game.eventRunner->StackCount() > 0) game.eventRunner->outcome = outcome;
  return outcome;
}

}  // namespace game
