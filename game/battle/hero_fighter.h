// The player's hero in a battle: a fighter whose soul is the party's hero record and whose
// model is one of the hero models.
// Least form: loading (soul, model, kind and radius) and the operations the battle system
// calls; the commands, messages and gauges are built later.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "game/battle/fighting_man.h"

namespace game {

class CFMaster : public CFightingMan {
 public:
  static constexpr float kHeroRadius = 40.0f;

  CFMaster();
  ~CFMaster() override;

  // The hero soul `heroId` of the database and its model (kind 1: "m001.mcb" for variant 1,
  // else "m002.mcb"; kind 2: "m004.mcb" for variant 3, else "m005.mcb"); 0 when the soul is
  // missing or the model does not load.
  int Load(CBattleSys* battle, int heroId) override;
  void GetHoldInfo(int*, int*) override {}
  int ChangeHP(int delta, int* applied) override;
  int MakeMessage(int type, FighterMessage& message) override;
  int ReceiveMessage(const FighterMessage& message) override;
  // HP, MP and gauge shown again on the display.
  void RefreshGauges();
  // The model file of a hero kind (1 or 2) and variant.
  static const char* ModelFileFor(int kind, int variant);

  std::vector<std::array<float, 3>> ranges;
  int attackCount = 0;
  std::map<int, std::uint32_t> commandMap;
};

}  // namespace game
