// The player's hero in a battle: a fighter whose soul is the party's hero record and whose
// model is one of the hero models. It keeps the key-sequence command table the control states
// read and the hero's reach triples, builds the hero's attack messages, takes hits,
// regenerates MP and keeps the display's gauges current.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/fighting_man.h"

namespace game {

class CGDMainManSoul;
class CXWave;
struct GDItemDef;

class CFMaster : public CFightingMan {
 public:
  static constexpr float kHeroRadius = 40.0f;
  static constexpr int kFirstHeroKind = 0x10000;
  static constexpr int kSecondHeroKind = 0x20000;
  // Hero modes.
  static constexpr int kModeNormal = 1;
  static constexpr int kModeLunge = 2;
  static constexpr int kModeGrab = 3;
  static constexpr int kModeGroundStrike = 4;
  static constexpr int kModeSecondNormal = 5;
  static constexpr int kModeSpecial = 6;
  static constexpr int kModeRun = 7;
  // What CanUse tests.
  static constexpr int kUseShot = 1;
  static constexpr int kUseLunge = 2;
  static constexpr int kUseGrab = 3;
  static constexpr int kUseGroundStrike = 4;
  static constexpr int kUseSong = 6;
  static constexpr int kUseRun = 7;
  // Status bits of the hero.
  static constexpr int kSongGuard = 0xD000;  // during the song attack: no hits taken
  // Requests of MakeMessage.
  static constexpr int kRequestShot = 1;
  static constexpr int kRequestThreat = 3;
  static constexpr int kRequestParalyse = 4;
  static constexpr int kRequestDisarm = 5;
  static constexpr int kRequestStrike = 7;
  static constexpr int kRequestSongHit = 8;
  static constexpr int kRequestSpecialHit = 9;

  CFMaster();
  ~CFMaster() override;

  // The fighter's Init, then loaded 1 and the ten key-sequence commands.
  void Init() override;
  void Release() override;
  // The fighter's Attach, then ranges, kind and gauges from the given soul.
  int Attach(CBattleSys* battle, std::unique_ptr<CGrenholt> creature, CGDManSoul* soul) override;
  // The hero soul `heroId` of the database with its model; 0 when the soul is missing, its
  // kind is neither hero or the model does not load.
  int Load(CBattleSys* battle, int heroId) override;
  // The fighter's tick, then: out of the fight, slow motion ends with the action; otherwise the
  // idle hero turns with the mouse; MP regenerates outside the song and the run.
  int Tick(int ticks) override;
  void GetHoldInfo(int*, int*) override {}
  int PlayStand() override { return 0; }
  // HP (attribute 6) += delta; the HP gauge refreshed. 1.
  int ChangeHP(int delta, int* applied) override;
  // Fills the message of the request and pays for it; 0 for a request the hero does not make.
  int MakeMessage(int request, FighterMessage& message) override;
  // A hit (type 1) taken unless the song guards the hero; the control state hears how. 1 when
  // taken.
  int ReceiveMessage(const FighterMessage& message) override;
  int GetAttackPower() override;

  void RefreshGauges();
  void AddMP(int delta);
  void AddGauge(int delta);
  // The command word of an action code, 0 when absent.
  std::uint32_t CommandFor(int actionCode) const;
  // 1 within the triple's first value, 2 within its second, else 3.
  int RangeClass(int index, const float* point) const;
  float RangeValue(int index, int which) const;
  bool CanUse(int test) const;
  // The model file of a hero kind (1 or 2) and variant; null for another kind.
  static const char* ModelFileFor(int kind, int variant);

  // Plays the named wave once; each name is loaded once per battle.
  void PlayVoice(const std::string& name);

  CGDMainManSoul* HeroSoul() const;
  int HeroKind() const { return loaded; }
  bool IsFirstHero() const { return loaded == kFirstHeroKind; }

  std::vector<std::array<float, 3>> ranges;
  int attackCount = 0;
  std::map<int, std::uint32_t> commandMap;
  std::map<int, int> secondMap;  // only emptied
  int spareWord = 0;

 private:
  std::map<std::string, std::unique_ptr<CXWave>> voices_;

  // Ranges, kind, mode and weapon from the soul's kind, then the gauges; 0 for no hero kind.
  int SetUpFromSoul(int kind);
  // The definition of the weapon the soul holds, null without one.
  const GDItemDef* HeldWeapon() const;
  int WeaponId() const;
  int Attribute(int id) const;
  // The gauge gains attribute 16.
  void GainGauge();
  // Attacking for the rest of the action and n ticks more.
  void BusyFor(int ticks);
  // The weapon's skill rises by its step.
  void TrainWeapon();
  void ShowGauge(int kind, int value, int maximum);
};

}  // namespace game
