// The lens flare of a scene's light: sixteen billboards strung along the line from the light's
// point through the middle of the view, shown while the light's point projects into the
// current viewport.
#pragma once

#include <array>

#include "engine/core/qx_core.h"

namespace game {

class CAJFlare {
 public:
  static constexpr int kElementCount = 16;

  // The element table, disabled, no billboards, light direction (1, 1, 0) normalised.
  CAJFlare();
  virtual ~CAJFlare();
  CAJFlare(const CAJFlare&) = delete;
  CAJFlare& operator=(const CAJFlare&) = delete;

  // Stores the light direction, normalised.
  void SetDirection(const float* direction);
  // Nothing when unchanged; switching on creates the billboards when there are none; shows or
  // hides all of them.
  void Enable(bool on);
  // Makes the billboards (once) and enables the flare; with an eye, places them at once.
  void Create(const float* eye, const float* viewDirection);
  // Places the elements for the eye and view direction; nothing while disabled.
  void Update(const float* eye, const float* viewDirection);

  bool IsEnabled() const { return enabled_; }
  QxHandle Node(int element) const { return nodes_[static_cast<std::size_t>(element)]; }
  const std::array<float, 3>& Direction() const { return direction_; }

 private:
  void ShowAll(bool shown);

  bool enabled_ = false;
  int visibleState_ = 12345;  // no state yet: the first test always shows or hides
  std::array<int, kElementCount> kinds_{};
  std::array<float, kElementCount> sizes_{};
  std::array<float, kElementCount> positions_{};
  std::array<QxHandle, kElementCount> nodes_{};
  std::array<float, 3> direction_{};
};

}  // namespace game
