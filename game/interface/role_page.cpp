/*
 * Builds and drives the role page. On its first opening it creates the stat texts, the item list,
 * the equipment places, the figure's drop area and the sort button, then fills the list from the
 * item pool and the places from the leader's worn items. It also sets up a separate camera,
 * backdrop, light and viewport for the hero figure. The figure appears only inside RenderFigure.
 * Update rewrites only the stat texts whose values changed and schedules the figure's idle action.
 * FindRecipe reads the recipe table from the resource on every lookup.
 */
#include "game/interface/role_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/components/byte_cursor.h"
#include "game/components/engine_helpers.h"
#include "game/components/mix_creature.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/party_leader.h"
#include "game/interface/am_button.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_mouse.h"
#include "game/interface/am_text.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/gh_item.h"
#include "game/interface/record_window.h"
#include "game/interface/save_slot_list.h"
#include "platform/random.h"

namespace game {

namespace {

// Each record is 64 bytes: four int32 types, 16 skipped bytes, four int32 ids, then 16 more
// skipped bytes.
constexpr std::size_t kRoleRecipeBytes = 16 * 4;
// FindRecipe checks for this item combined with a type-1 item.
constexpr int kOilType = 7, kOilId = 89;
constexpr int kIdleAction = 12;
// Between idle actions the countdown is a random 0 to 300 updates, plus 60 after each finished
// action.
constexpr int kIdleRange = 300, kIdleRest = 60;
constexpr float kFigureFieldOfView = 45.0f, kFigureAspect = 4.0f / 3.0f;
constexpr float kFigureDistance = 200.0f, kBackdropDistance = 300.0f;
constexpr float kFigureTurn = 25.0f;
// With the 219-pixel window this is 21.9 pixels, so the figure is shown about 197 pixels tall.
constexpr float kFigureMargin = 0.1f;  // of the window's height, half above the figure, half below
// The window of the page picture through which the figure shows (the use container's place).
constexpr float kFigureWindowX = 292.0f, kFigureWindowY = 66.0f, kFigureWindowWidth = 142.0f,
                kFigureWindowHeight = 219.0f;

struct RoleTextPlace {
  int x, y, width;
};
// The order matches RefreshStats: 0 to 8 the plain attributes, 9 and 10 the value/maximum pairs,
// 11 the share, 12 the weapon value, 13 the derived value and 14 the money.
constexpr RoleTextPlace kRoleTexts[CRolePage::kTextCount] = {
    {527, 63, 80},  {527, 84, 80},  {527, 105, 80}, {521, 260, 40}, {586, 260, 40},
    {521, 281, 40}, {586, 281, 40}, {521, 302, 40}, {586, 302, 40}, {527, 135, 80},
    {527, 156, 80}, {527, 177, 80}, {527, 198, 80}, {527, 219, 80}, {515, 323, 90}};
// Shown in texts 0 to 8, in this order.
constexpr int kRolePlainAttributes[9] = {1, 2, 3, 10, 11, 12, 13, 14, 15};

// Returns an empty optional when nothing is worn for that type.
const std::optional<GDItemDef>& RoleWornItem(const CGDMainManSoul& soul, int type) {
  return soul.equipment[static_cast<std::size_t>(EquipmentSlot(type))];
}

// The figure's height over its feet (its base node): the highest corner of its parts' boxes.
float RoleFigureHeight(CGCBMixCreature& hero) {
  // Z is up, so the height is the box's top z above the base's z, never negative. Without a box it
  // is 0, and SetUpFigure then leaves the scale at 1.
  float base[3] = {0, 0, 0};
  QxNodeGetWorldFrame(hero.BaseNode(), base, nullptr, nullptr);
  std::vector<QxNodeHandle> parts;
  hero.CollectPartNodes(parts, 1);
  float low[3], high[3];
  return NodesWorldBox(parts, low, high) ? std::max(high[2], base[2]) - base[2] : 0.0f;
}

}  // namespace

std::vector<Recipe> ParseRecipes(std::span<const std::uint8_t> table, int count) {
  std::vector<Recipe> recipes;
  ByteCursor cursor(table);
  // Stops at count records, or earlier once fewer than 64 bytes are left, so a short table yields
  // fewer recipes.
  for (int n = 0; n < count && cursor.Left() >= kRoleRecipeBytes; ++n) {
    Recipe recipe;
    for (std::int32_t& type : recipe.types) type = cursor.I32();
    cursor.Skip(16);
    for (std::int32_t& id : recipe.ids) id = cursor.I32();
    cursor.Skip(16);
    recipes.push_back(recipe);
  }
  return recipes;
}

CRolePage::CRolePage(int roleArgument, CGCBMixCreature* hero, CGameDataBase* database, const CMsoulResource* resource,
                     CGDItemPool* itemPool, CAmWnd* owner)
    : CAmPage("ifi0100", 640, 357, owner),
      roleArgument_(roleArgument),
      database_(database),
      resource_(resource),
      leader_(database ? FindPartyLeader(*database) : nullptr),
      itemPool_(itemPool),
      hero_(hero) {
  // heroNumber_ is 1 only when the first party member is 1. Otherwise it is 2, including with no
  // database or an empty party. It decides the weapon ids allowed, the fee badge, the oil refusal
  // and weapon removal.
  heroNumber_ = database && !database->party.members.empty() && database->party.members.front() == 1 ? 1 : 2;
  // Any value other than -1 differs from these, so the first RefreshStats writes those texts.
  shown_.fill(-1);
}

CRolePage::~CRolePage() {
  // The figure's engine objects go first, then the widgets the page owns.
  ReleaseFigure();
  AmDelete(list_);
  for (CAmContainer* place : places_) AmDelete(place);
  for (CAmText* text : texts_) AmDelete(text);
  AmDelete(sortButton_);
  AmDelete(feeBadge_);
  AmDelete(agency_);
}

// The order matters: RefreshStats does nothing until the texts exist, FillItems needs the list,
// and FillEquipment needs the places.
void CRolePage::OnFirstOpen() {
  agency_ = new CAmContainerAgency(0, this);
  if (heroNumber_ == 2) {
    feeBadge_ = new CAmObject("ifnfee", 128, 20, 0, this, 0);
    feeBadge_->MoveTo(306, 26);
  }
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    auto* text = new CAmText(kRoleTexts[i].width, 18, 0, this, nullptr);
    text->SetFont(nullptr, 14, 14, 0, 0, 0);
    text->MoveTo(kRoleTexts[i].x, kRoleTexts[i].y);
    texts_[i] = text;
  }
  list_ = new CAmListView(nullptr, 200, 294, 2748, this, CAmListView::kVertical);
  list_->SetViewRect(0, 0, 200, 294);
  // Every list cell carries kItemList, which is how OnDrop tells a list target by its slot value.
  list_->CreateCells("ifib05001", 49, 49, kItemList);
  list_->AddScrollBar(0, 206, 2, 215);
  list_->MoveTo(28, 52);
  constexpr int kPlaceX[3] = {288, 338, 388};
  for (int kind = kWeaponPlace; kind <= kAccessoryPlace; ++kind) {
    places_[static_cast<std::size_t>(kind)] = new CAmContainer("ifib05001", 49, 49, kind, 0);
    places_[static_cast<std::size_t>(kind)]->MoveTo(kPlaceX[kind - 1], 297);
  }
  // The figure's drop area covers the window the figure is drawn in, so an item dropped on the
  // figure lands here with the value kFigure.
  places_[kFigure] = new CAmContainer(nullptr, static_cast<int>(kFigureWindowWidth),
                                      static_cast<int>(kFigureWindowHeight), kFigure, 0);
  places_[kFigure]->MoveTo(static_cast<int>(kFigureWindowX), static_cast<int>(kFigureWindowY));
  sortButton_ = new CAmButton("ifib0400", 20, 32, 5, 0, 1, this);
  sortButton_->MoveTo(233, 314);
  FillItems();
  FillEquipment();
  SetUpFigure();
  RefreshStats();
}

void CRolePage::ShowCell(CAmContainer* cell) {
  if (!cell) return;
  const auto* icon = dynamic_cast<const CGHItem*>(cell->Content());
  // Row 2 marks an equipped icon in the list. Places and empty cells show row 0, and row 1 is set
  // only while a drag is under way.
  cell->SetRow(cell->SlotValue() == kItemList && icon && icon->IsEquipped() ? 2 : 0);
}

void CRolePage::FillItems() {
  if (!itemPool_ || !database_) return;
  int slot = 0;
  for (const PartyItem* item = itemPool_->FirstItem(&slot); item; item = itemPool_->NextItem(&slot)) {
    const GDItemDef* def = database_->FindItemDef(item->type, item->id);
    // Items with unknown definitions or negative slots get no icon.
    if (!def || slot < 0) continue;
    auto* icon = new CGHItem(*def, item->count, -1);
    // Types 1 to 3 are the worn kinds; an icon is marked when the leader wears the same id.
    if (item->type >= 1 && item->type <= 3 && leader_) {
      const auto& worn = RoleWornItem(*leader_, item->type);
      icon->SetEquipped(worn && worn->Id() == item->id);
    }
    ShowCell(list_->PutAt(icon, slot));
  }
  list_->EnsureFree();
}

void CRolePage::PutIcon(CAmContainer* cell, CGHItem* icon) {
  cell->Put(icon);
  // The list shows what lies in its view (and builds those pictures); a place shows its icon
  // whole, and nothing else would build its picture.
  if (cell->SlotValue() == kItemList)
    list_->EnsureFree();
  else
    icon->Show(1);
  ShowCell(cell);
}

CGHItem* CRolePage::WornCopy(const CGHItem& item) {
  // Always a count of 1, whatever the source item holds.
  auto* worn = new CGHItem(item.Record(), 1, -1);
  worn->SetEquipped(1);
  return worn;
}

void CRolePage::FillEquipment() {
  if (!leader_ || !database_) return;
  for (int kind = kWeaponPlace; kind <= kAccessoryPlace; ++kind) {
    const auto& worn = RoleWornItem(*leader_, kind);
    const GDItemDef* def = worn ? database_->FindItemDef(kind, worn->Id()) : nullptr;
    if (!def) continue;
    auto* icon = new CGHItem(*def, 1, -1);
    icon->SetEquipped(1);
    PutIcon(places_[static_cast<std::size_t>(kind)], icon);
  }
}

void CRolePage::SetUpFigure() {
  if (!hero_ || !hero_->BaseNode()) return;
  const QxNodeHandle figure = hero_->BaseNode();
  const float height = RoleFigureHeight(*hero_);
  // The camera's aspect is 4:3, matching the 640×480 viewport below.
  camera_ = QxCameraCreate(0, kFigureAspect, 50.0f, 0.86f, 100.0f, 5000.0f);
  QxCameraSetFieldOfView(camera_, kFigureAspect, kFigureFieldOfView);
  // The camera stands at the origin, placed looking the way the figures face (-y, z up), and is
  // turned half round to face the figure: it looks along +y, the screen's right the world's +x.
  const float eye[3] = {0, 0, 0}, behind[3] = {0, -1, 0}, up[3] = {0, 0, 1};
  QxNodeMatrixFromPlacement(camera_, eye, behind, up);
  QxNodeRotate(camera_, 1, 180.0f, 1);
  // The figure stands whole in its window at the window's size: scaled so that its height fills
  // the window less a margin, centred across it, its feet the margin's half above the window's
  // bottom edge, turned a little towards the screen's right. The field of view is horizontal.
  const float halfView = std::tan(kFigureFieldOfView * 0.5f * 3.14159265f / 180.0f);
  // 320 and 240 are the viewport's half width and half height, so pixel offsets are measured from
  // the screen centre.
  const auto unitsAPixel = [halfView](float distance) { return distance * halfView / 320.0f; };
  const float shownHeight = kFigureWindowHeight * (1.0f - kFigureMargin) * unitsAPixel(kFigureDistance);
  const float scale = height > 0.0f ? shownHeight / height : 1.0f;
  const float windowCentreX = kFigureWindowX + kFigureWindowWidth * 0.5f;
  const float windowCentreY = kFigureWindowY + kFigureWindowHeight * 0.5f;
  const float feetY = kFigureWindowY + kFigureWindowHeight * (1.0f - kFigureMargin * 0.5f);
  // The window centre x is 363, giving (363 − 320) × 0.259 ≈ 11.1 units right. The feet lie at y
  // 66 + 208.05 = 274.05, giving (240 − 274.05) × 0.259 ≈ −8.8 units up.
  QxNodeTranslate(figure, (windowCentreX - 320.0f) * unitsAPixel(kFigureDistance), kFigureDistance,
                  (240.0f - feetY) * unitsAPixel(kFigureDistance), 0);
  QxNodeRotate(figure, 2, kFigureTurn, 1);
  QxNodeScale(figure, scale, scale, scale, 1);
  // The backdrop fills the window behind the figure.
  backdrop_ = QxBillboardCreate(0, "ifi0100_t", 0, kFigureWindowWidth * unitsAPixel(kBackdropDistance),
                                kFigureWindowHeight * unitsAPixel(kBackdropDistance), 0, 0, 0, 0);
  QxNodeTranslate(backdrop_, (windowCentreX - 320.0f) * unitsAPixel(kBackdropDistance), kBackdropDistance,
                  (240.0f - windowCentreY) * unitsAPixel(kBackdropDistance), 0);
  constexpr float kLightColour[3] = {0.6f, 0.6f, 0.6f};
  // The light is created on the figure's node.
  light_ = QxLightCreate(figure, 1, 1.0f, kLightColour);
  // Turned about x and y the other way (axes 3 and 4), the light falls on the figure's front
  // from the camera's side, from above and from the figure's left.
  QxNodeRotate(light_, 3, -80.0f, 1);
  QxNodeRotate(light_, 4, 60.0f, 1);
  view_ = QxViewportCreate(0, 0, 640, 480);
  QxViewportSetCamera(view_, camera_);
  // The figure starts hidden, and only RenderFigure shows it.
  ShowFigure(0);
}

void CRolePage::ShowFigure(int flag) {
  // Reached only after SetUpFigure has found hero_ non-null.
  hero_->Show(flag);
  QxNodeSetVisible(backdrop_, flag);
  QxNodeSetVisible(light_, flag);
}

void CRolePage::RenderFigure() {
  if (!view_ || !IsVisible()) return;
  // The figure, its backdrop and its light are in the world only while its own view draws:
  // the view of the field or the battle under the window, drawn before the frame's clicks are
  // in, never shows them nor is lit by that light, whatever the window does in the frame.
  ShowFigure(1);
  QxViewportRender(view_, 0, 1);
  ShowFigure(0);
}

void CRolePage::ReleaseFigure() {
  // Returns at once when the figure was never set up. The handles are zeroed even when engine
  // calls are not allowed, so a second call does nothing.
  if (!camera_ && !backdrop_ && !light_) return;
  if (AmEngineCallsAllowed()) {
    if (view_) QxViewportDestroy(view_);
    for (QxNodeHandle node : {light_, backdrop_, camera_})
      if (node) QxNodeDestroy(node);
    if (hero_) hero_->Show(0);
  }
  camera_ = backdrop_ = light_ = view_ = 0;
}

int CRolePage::Attribute(int id) const { return leader_ ? leader_->GetAttribute(id) : 0; }

int CRolePage::WeaponValue() const {
  if (!leader_) return 0;
  const auto& weapon = RoleWornItem(*leader_, kWeaponPlace);
  if (!weapon) return 0;
  const int kind = weapon->values[kKindValue];
  // A weapon of kind 2 to 5 reads attribute 20 + kind (22 to 25); any other kind reads 21. The
  // value is 0 when nothing is worn.
  return Attribute(kind >= 2 && kind <= 5 ? 20 + kind : 21);
}

void CRolePage::RefreshStats() {
  if (!texts_[0]) return;
  auto show = [this](std::size_t index, long long value, const char* text) {
    if (shown_[index] == value) return;
    shown_[index] = value;
    texts_[index]->SetText(text);
  };
  char text[64];
  for (std::size_t i = 0; i < 9; ++i) {
    const int value = Attribute(kRolePlainAttributes[i]);
    std::snprintf(text, sizeof text, "%d", value);
    show(i, value, text);
  }
  const int pairs[2][2] = {{6, 5}, {8, 7}};
  for (std::size_t i = 0; i < 2; ++i) {
    const int value = Attribute(pairs[i][0]), maximum = Attribute(pairs[i][1]);
    std::snprintf(text, sizeof text, "%d/ %d", value, maximum);
    // Both numbers are packed into one cache key: 30/50 gives (30 << 32) ^ 50, so a change in
    // either one rewrites the text.
    show(9 + i, (static_cast<long long>(value) << 32) ^ static_cast<std::uint32_t>(maximum), text);
  }
  const unsigned divisor = static_cast<unsigned>(Attribute(18));
  // For example, 45 and 60 show "75 / 100"; a zero divisor shows 0.
  const unsigned share = divisor ? static_cast<unsigned>(Attribute(17)) * 100u / divisor : 0u;
  std::snprintf(text, sizeof text, "%u / 100", share);
  show(11, share, text);
  const int weapon = WeaponValue();
  std::snprintf(text, sizeof text, "%d", weapon / 100);
  show(12, weapon / 100, text);
  long long derived = Attribute(9) / 10;
  if (leader_ && RoleWornItem(*leader_, kWeaponPlace)) {
    const double k = RoleWornItem(*leader_, kWeaponPlace)->values[kWeaponFactorValue];
    // For example, weapon 2000, k 5 and Attribute(9) 105 give 2000 × 0.0001 × 5 + 100 / 10 = 11.
    // Without a weapon the value is Attribute(9) / 10; with one it is truncated and never below 0.
    derived = std::max(0LL, static_cast<long long>(weapon * 0.0001 * k + (Attribute(9) - k) / 10.0));
  }
  std::snprintf(text, sizeof text, "%lld", derived);
  show(13, derived, text);
  const int money = database_ ? database_->party.Money() : 0;
  std::snprintf(text, sizeof text, "%d", money);
  show(14, money, text);
}

void CRolePage::Update(int frames) {
  RefreshStats();
  if (!hero_ || !camera_) return;
  hero_->Update(frames);
  hero_->UpdateFrame(frames);
  // The countdown falls by one each Update, whatever the frame count. Set to -1 once the action
  // starts, it does not reach 0 again until the finished action resets it.
  if (--idleCountdown_ == 0) {
    if (platform::rand() > 16383 && leader_ && leader_->headValue == 1) {
      hero_->StartAction(kIdleAction, 0, CGCBMixCreature::kStartNow);
      idleCountdown_ = -1;
    } else {
      idleCountdown_ = platform::rand() * kIdleRange / 32767;
    }
  }
  // For example, a rand of 16384 gives 150 + 60 = 210 updates until the next try.
  if (hero_->IsActionDone()) idleCountdown_ = platform::rand() * kIdleRange / 32767 + kIdleRest;
}

// Hero 1 may wield ids 1 to 5, and hero 2 ids 6 to 8.
bool CRolePage::CanEquipWeapon(int id) const { return heroNumber_ == 1 ? id >= 1 && id <= 5 : id >= 6 && id <= 8; }

std::optional<Recipe> CRolePage::FindRecipe(const CGHItem& a, const CGHItem& b) {
  const bool oiledWeapon = (a.ItemType() == 1 && b.ItemType() == kOilType && b.ItemId() == kOilId) ||
                           (b.ItemType() == 1 && a.ItemType() == kOilType && a.ItemId() == kOilId);
  if (oiledWeapon && heroNumber_ == 2) return std::nullopt;
  // Every lookup for the oil and a type-1 item adds bonus 1 to attribute 35, before any recipe is
  // matched, even if none matches.
  if (oiledWeapon && leader_) leader_->AddAttributeBonus(35, 1);
  if (!resource_) return std::nullopt;
  const MsoulTable table = resource_->Table(kRecipeTableType);
  for (const Recipe& recipe : ParseRecipes(table.bytes, table.count)) {
    int first = -1, second = -1;
    for (int i = 0; i < 4; ++i) {
      const std::size_t e = static_cast<std::size_t>(i);
      // The two items must match different entries, so a recipe lists the same item twice for it
      // to be combined with itself. The first recipe with both matched is returned.
      if (first < 0 && recipe.types[e] == a.ItemType() && recipe.ids[e] == a.ItemId())
        first = i;
      else if (second < 0 && recipe.types[e] == b.ItemType() && recipe.ids[e] == b.ItemId())
        second = i;
    }
    if (first >= 0 && second >= 0) return recipe;
  }
  return std::nullopt;
}

}  // namespace game
