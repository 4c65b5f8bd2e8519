// The cut-scene society: one field society for the whole program, made on first use, to which
// the cut-scene creatures and the scene lights they take their shadows from belong. Like the
// stage's, it holds the scene cameras of "camera\fcamera.sc", made by the installed maker: the
// first cut-scene comes after the game object has installed it.
#pragma once

#include "game/components/society_ext.h"

namespace game {

class SGSociety final : public CSocietyExt {
 public:
  static SGSociety& Instance();

 private:
  SGSociety() : CSocietyExt(0) {}
};

}  // namespace game
