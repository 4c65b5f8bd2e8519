// The bottom-panel mini-game: the medicine puzzle in a 640 x 120 panel at the bottom of the
// screen, the mouse routed to it while it runs, and its outcome handed to the event runner.
#pragma once

#include <memory>

namespace game {

class CGameMain;
class CMedicinePuzzle;

class MiniGamePanel {
 public:
  static constexpr const char* kDirectory = "Image";
  static constexpr const char* kPicture = "_back";
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 120;
  static constexpr int kX = 0;
  static constexpr int kY = 360;
  static constexpr float kFrameValue = 0.5f;

  MiniGamePanel();
  ~MiniGamePanel();
  MiniGamePanel(const MiniGamePanel&) = delete;
  MiniGamePanel& operator=(const MiniGamePanel&) = delete;

  // Starts a new puzzle and binds the panel's mouse handlers (the number is not used); when the
  // puzzle's picture does not load (told as the engine looked for it) nothing is bound and no
  // puzzle kept.
  void Start(int n);
  // Recolours the puzzle's items and updates the menu widgets.
  void Step(int frames);
  // 1 when there is no puzzle or it was solved or failed (failed then set); 0 while it runs.
  int IsDone();
  // Deletes the puzzle and unbinds the mouse.
  void End();

  CMedicinePuzzle* Puzzle() const { return puzzle_.get(); }
  int state = 0;   // 1 once a game was started
  int failed = 0;  // the puzzle ended unsolved

 private:
  std::unique_ptr<CMedicinePuzzle> puzzle_;
};

// The end of the mini-game (the mini-game mode's step once the panel is done): event mode, the
// panel ended, the scene's environment applied again; a solved puzzle gives item (7, 266). With
// event commands stacked the runner's outcome becomes 14 (solved) or 13. Returns the outcome.
int FinishMiniGame(CGameMain& game);

}  // namespace game
