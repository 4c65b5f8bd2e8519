// Putting equipment on and taking it off: an item's permanent user-side attribute effects hold
// while it is worn.
#include "game/data/game_database.h"
#include "game/data/man_soul.h"

namespace game {

// Each permanent user-side attribute effect adds to the bonus and keeps the negated amount in the
// item's own applied field.
void CGDManSoul::PutOnPermanentEffects(GDItemDef& item) {
  for (EffectRecord& effect : item.effects)
    if (effect.IsPermanentUserAttribute()) ApplyAttributeEffect(effect);
}

void CGDManSoul::TakeOffPermanentEffects(GDItemDef& item) {
  for (EffectRecord& effect : item.effects)
    if (effect.IsPermanentUserAttribute()) TakeBackEffect(effect);
}

int CGDManSoul::Equip(int type, int id, std::optional<GDItemDef>* old) {
  const GDItemDef* definition = g_gameDataBase.FindItemDef(type, id);
  const int slot = EquipmentSlot(type);
  if (!definition || slot < 0) return 0;
  // The slot holds its own copy of the definition, whose applied fields track what this soul
  // received.
  GDItemDef copy = *definition;
  std::optional<GDItemDef> previous;
  // The previous item's effects are taken back before the new item's apply, so the two never
  // stack.
  Unequip(type, &previous);
  equipment[slot] = std::move(copy);
  equippedIds[slot] = id;
  PutOnPermanentEffects(*equipment[slot]);
  if (old) *old = std::move(previous);
  return 1;
}

int CGDManSoul::Unequip(int type, std::optional<GDItemDef>* item) {
  const int slot = EquipmentSlot(type);
  if (slot < 0) return 0;
  if (equipment[slot]) TakeOffPermanentEffects(*equipment[slot]);
  // After the move the reset leaves the slot empty whether or not the item was handed out.
  if (item) *item = std::move(equipment[slot]);
  equipment[slot].reset();
  equippedIds[slot] = 0;
  return 1;
}

}  // namespace game
