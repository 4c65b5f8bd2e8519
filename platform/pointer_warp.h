// Where the last pointer warp put the pointer, so that the motion the warp itself causes
// reports the position the program asked for, even when the window is shown at another size
// than the program's and scaling the shown position back would round it off.
#pragma once

#include <optional>
#include <utility>

#include "platform/window.h"

namespace platform {

class PointerWarp {
 public:
  // The warp to (x, y) of the window, which put the pointer at (shownX, shownY) on the screen.
  void record(WindowHandle window, int shownX, int shownY, int x, int y) {
    warp_ = Warp{window, shownX, shownY, x, y};
  }
  // (x, y) of the recorded warp when the motion to (shownX, shownY) of the window is its own;
  // the record is used up then. Nothing for any other motion.
  std::optional<std::pair<int, int>> claim(WindowHandle window, int shownX, int shownY) {
    if (!warp_ || warp_->window != window || warp_->shownX != shownX || warp_->shownY != shownY) return std::nullopt;
    const std::pair<int, int> position{warp_->x, warp_->y};
    warp_.reset();
    return position;
  }

 private:
  struct Warp {
    WindowHandle window;
    int shownX, shownY, x, y;
  };
  std::optional<Warp> warp_;
};

}  // namespace platform
