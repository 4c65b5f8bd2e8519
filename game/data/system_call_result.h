// The record a game-command procedure answers with; the talk scripts' system calls read it.
#pragma once

namespace game {

// The value is `first` when `selector` is 0, else `second`.
struct SystemCallResult {
  int selector = 0;
  int first = 0;
  int second = 0;
};

}  // namespace game
