/*
 * Stores the creature's name for the interface, cutting it to kNameMax characters on the way in
 * and to the caller's buffer on the way out.
 */
#include "game/components/bs_creature.h"

#include <algorithm>
#include <cstring>

namespace game {

int IBsCreature::SetName(const char* name) {
  name_.assign(name ? name : "", name ? std::min(std::strlen(name), kNameMax) : 0);
  return 1;
}

int IBsCreature::GetName(char* buffer, std::size_t size) {
  if (!buffer || size == 0) return 1;
  const std::size_t length = std::min(name_.size(), size - 1);
  std::memcpy(buffer, name_.data(), length);
  buffer[length] = '\0';
  return 1;
}

}  // namespace game
