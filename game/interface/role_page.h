// CRolePage: the main window's page of the leader: the item list, the three equipment places,
// the figure (a drop there uses a consumable), the leader's values, and the hero's turning 3D
// figure in front of a backdrop. Items combine by the recipe table when dropped on each other.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/interface/am_container.h"
#include "game/interface/am_page.h"

namespace game {

class CAmButton;
class CAmListView;
class CAmText;
class CGameDataBase;
class CGCBMixCreature;
class CGDItemPool;
class CGDMainManSoul;
class CGHItem;
class CMsoulResource;

// One recipe of the recipe table: four (type, id) entries; type 0 is an empty entry.
struct Recipe {
  std::array<std::int32_t, 4> types{};
  std::array<std::int32_t, 4> ids{};
};
// The recipes of a table of `count` records of 16 int32 (four types, four words, four ids,
// four words), as far as the bytes hold them.
std::vector<Recipe> ParseRecipes(std::span<const std::uint8_t> table, int count);

class CRolePage : public CAmPage {
 public:
  static constexpr int kRecipeTableType = 37;
  static constexpr int kTextCount = 15;
  // The grid and containers, by their slot values.
  static constexpr int kItemList = 0, kWeaponPlace = 1, kArmourPlace = 2, kAccessoryPlace = 3, kFigure = 4;
  // The item definition's values read here: the kind (a weapon's kind, a consumable's use) and
  // a weapon's factor.
  static constexpr int kKindValue = 2, kWeaponFactorValue = 4;

  CRolePage(int roleArgument, CGCBMixCreature* hero, CGameDataBase* database, const CMsoulResource* resource,
            CGDItemPool* itemPool, CAmWnd* owner);
  ~CRolePage() override;

  void OnFirstOpen() override;
  void Update(int frames) override;
  // Drag checks and drops are answered here and then passed on to the window.
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;
  // Destroys the figure's camera and backdrop and hides the hero.
  void ReleaseFigure();
  // Orders the icons by item type and id from the first cell on, with the pool's slots.
  void SortItems();
  // Rewrites the texts whose values changed.
  void RefreshStats();

  CGHItem* DraggedItem() const { return dragged_; }
  // The icon when it still lies in one of the page's cells or places or is being dragged; null
  // once the page has deleted it (its last unit used or combined away). Only compared, never
  // read, until it is found.
  const CGHItem* HeldIcon(const CGHItem* icon) const;
  CAmListView* ItemList() const { return list_; }
  CAmContainer* Place(int kind) const { return places_[static_cast<std::size_t>(kind)]; }
  CAmButton* SortButton() const { return sortButton_; }
  CAmText* Text(int index) const { return texts_[static_cast<std::size_t>(index)]; }
  int HeroNumber() const { return heroNumber_; }
  QxHandle FigureCamera() const { return camera_; }
  QxHandle FigureView() const { return view_; }
  // Draws the hero's figure through the engine's render pass (the depth cleared, the screen kept)
  // while the page shows; the interface controller calls it once the frame's messages are in.
  // The figure is shown for this pass only.
  void RenderFigure();
  // The first recipe holding both items in different entries.
  std::optional<Recipe> FindRecipe(const CGHItem& a, const CGHItem& b);
  bool CanEquipWeapon(int id) const;

 private:
  void FillItems();
  void FillEquipment();
  void SetUpFigure();
  void ShowFigure(int flag);
  void OnDragStart(const AmDragRecord& record);
  void OnDrop(const AmDragRecord& record);
  void OnDragCancelled();
  void PutBack(const AmDragRecord& record);
  void ShowCell(CAmContainer* cell);
  // Every icon that comes to a place or a cell comes through here: put in and shown with its
  // picture at once, the cell's row following.
  void PutIcon(CAmContainer* cell, CGHItem* icon);
  // The icon an equipment place shows for a worn item.
  static CGHItem* WornCopy(const CGHItem& item);
  bool DropOnList(const AmDragRecord& record);
  bool DropOnPlace(const AmDragRecord& record, int kind);
  bool DropOnFigure(const AmDragRecord& record);
  void CombineOrSwap(CGHItem* dragged, const AmDragRecord& record);
  int Attribute(int id) const;
  int WeaponValue() const;

  int roleArgument_;
  int heroNumber_ = 1;
  CGameDataBase* database_;
  const CMsoulResource* resource_;
  CGDMainManSoul* leader_ = nullptr;
  CGDItemPool* itemPool_;
  CGCBMixCreature* hero_;
  CAmContainerAgency* agency_ = nullptr;
  CAmObject* feeBadge_ = nullptr;
  std::array<CAmText*, kTextCount> texts_{};
  std::array<long long, kTextCount> shown_{};
  CAmListView* list_ = nullptr;
  std::array<CAmContainer*, 5> places_{};  // by kind 1-4; 0 unused (the list)
  CAmButton* sortButton_ = nullptr;
  QxHandle camera_ = 0, backdrop_ = 0, light_ = 0;
  QxHandle view_ = 0;  // the figure's viewport over the screen, drawn under the page's sprites
  CGHItem* dragged_ = nullptr;
  CAmContainer* dragSource_ = nullptr;
  int idleCountdown_ = 0;
};

}  // namespace game
