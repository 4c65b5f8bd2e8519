/*
 * Gives the one society, built on the first call as a function-local static.
 */
#include "game/cutscene/cutscene_society.h"

namespace game {

SGSociety& SGSociety::Instance() {
  static SGSociety society;
  return society;
}

}  // namespace game
