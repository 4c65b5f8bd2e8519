// The trap battle's hazards: hidden traps at the throw points that, at a rate growing during
// the battle, throw a weapon at one of the hero's limbs. The trap manager owns its traps.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/battle/countdown_timer.h"

namespace game {

class CBattleSys;

// A trap's marker model, shown on request (hidden in play).
class CXPDummyBox {
 public:
  // Loads the marker model; shown after loading.
  CXPDummyBox();
  ~CXPDummyBox();
  CXPDummyBox(const CXPDummyBox&) = delete;
  CXPDummyBox& operator=(const CXPDummyBox&) = delete;

  void Place(const float* position, const float* direction);
  void SetVisible(int visible);
  QxNodeHandle Node() const { return node_; }
  int Visible() const { return visible_; }

 private:
  QxNodeHandle node_ = 0;
  int visible_ = 0;
};

// Something the cell manager ticks and may fire.
class CXPCell {
 public:
  virtual ~CXPCell() = default;
  virtual void Fire() = 0;
  // The cell's running flag after the ticks.
  virtual int Tick(int ticks) = 0;
};

// An ordered set of cells, which it owns.
class CXPCellManager {
 public:
  virtual ~CXPCellManager() = default;

  // True when the cell is held; its 0-based place in `index` when asked.
  bool Contains(const CXPCell* cell, int* index = nullptr) const;
  // Appends and takes the cell unless it is already held (then nothing changes).
  void Add(std::unique_ptr<CXPCell> cell);
  int Count() const { return static_cast<int>(cells_.size()); }
  // The n-th cell counting from 1; null for 0 or beyond the count.
  CXPCell* At(int n) const;
  void TickAll(int ticks);

 private:
  std::vector<std::unique_ptr<CXPCell>> cells_;
};

class CXPTrap : public CXPCell {
 public:
  // Damage 60, 80 or 100.
  CXPTrap();
  ~CXPTrap() override;

  // Stores the position and places the marker, made on first use.
  void SetPosition(const float* position, const float* direction);
  // A null battle is ignored.
  void SetOwner(CBattleSys* battle);
  void SetVisible(int visible);
  // Throws a weapon at one of the hero's limbs; nothing without an owner.
  void Fire() override;
  int Tick(int ticks) override { return timer_.Tick(ticks); }

  int Damage() const { return damage_; }
  const std::array<float, 3>& Position() const { return position_; }
  const CXPDummyBox* Marker() const { return marker_.get(); }
  const CXPCountDownTimer& Timer() const { return timer_; }

 private:
  std::unique_ptr<CXPDummyBox> marker_;
  int damage_ = 0;
  std::array<float, 3> position_{};
  CBattleSys* owner_ = nullptr;
  CXPCountDownTimer timer_;
};

// Fire interval and its step at each escalation for a trap level.
struct TrapLevelSettings {
  int interval = 0;
  int step = 0;
};
// Levels outside 0-10 are taken as the nearest of them.
TrapLevelSettings TrapLevel(int level);

class CXPTrapManager : public CXPCellManager {
 public:
  static constexpr int kMinFireInterval = 30;

  CXPTrapManager() = default;
  // The trap battle's manager: one hidden trap per throw point (three floats each), facing
  // the origin, and the rates of the level (0-10) with an escalation every period / 10 ticks.
  CXPTrapManager(CBattleSys* battle, int level, int period, const float* points, int count);

  void Configure(int period, int interval, int step);
  // Ticks the traps, escalates the fire rate every period and fires a random trap whenever
  // the fire timer runs out.
  void Update(int ticks);

  int FireInterval() const { return fireInterval_; }
  int EscalationCount() const { return escalationCount_; }
  int ThrowCount() const { return throwCount_; }
  const CXPCountDownTimer& FireTimer() const { return fireTimer_; }

 private:
  int fireInterval_ = kMinFireInterval;
  CXPCountDownTimer fireTimer_;
  int step_ = 0;
  CXPCountDownTimer escalationTimer_;
  int escalationPeriod_ = 0;
  int escalationCount_ = 0;
  int throwCount_ = 0;
};

}  // namespace game
