/*
 * Runs a 640 by 480 menu window that has a description band at the bottom, up to three tabbed
 * pages and a fourth button. Hover messages fill the band. Update clears the band once the mouse
 * has left, keeps its count current and drives the hand-over animation through giveCounter_. A
 * hand-over records the item in the result and, when the counter reaches kHandOverStart, moves the
 * icon from its cell to the window. It then slides the icon toward the middle of the window and
 * closes at kHandOverEnd. In give mode, taking the pointer off the role page starts the counter at
 * 1, so the slide waits 28 updates and can still be cancelled until then.
 */
#include "game/interface/main_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/scene/qx_scene.h"
#include "game/components/mix_creature.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/interface/am_button.h"
#include "game/interface/am_container.h"
#include "game/interface/am_text.h"
#include "game/interface/event_note_page.h"
#include "game/interface/gh_item.h"
#include "game/interface/record_window.h"
#include "game/interface/role_page.h"
#include "game/interface/system_page.h"

namespace game {

namespace {

constexpr int kMainEscapeKey = 27;
constexpr int kHandOverDepth = 999;
// With a 640 by 480 window this puts the icon's corner at (296,216), 24 up and left of the centre.
constexpr int kHandOverTargetX = 320 - 24, kHandOverTargetY = 240 - 24;
// The number of update steps the slide takes to reach the target.
constexpr int kHandOverSteps = 9;
// The tabs stand one below the other, 22 apart; each takes its width from its picture, whose
// rows (its states) are 20 high.
constexpr int kTabX = 510, kTabY = 11, kTabPitch = 22, kTabHeight = 20;
// The band's texts (title, description) for the tabs and for the hints pages send.
constexpr int kTabTexts[4][2] = {{52, 53}, {54, 55}, {56, 57}, {58, 59}};
// Indexed by the hint number a page sends, which must be 0 to 6.
constexpr int kHintTexts[7][2] = {{62, 63}, {64, 65}, {66, 67}, {68, 69}, {78, 79}, {60, 61}, {76, 77}};

// A missing text becomes a single space, the band's blank.
const char* MainText(int n) {
  const char* text = GetMsoulText(n);
  return text ? text : " ";
}

template <std::size_t N>
std::string MainBoundedField(const std::array<char, N>& field) {
  // Reading stops at the first NUL or after N bytes, so an unterminated field is never overrun.
  return std::string(field.data(), strnlen(field.data(), N));
}

}  // namespace

CVunMainWnd::CVunMainWnd(const MainWndOptions& options, MainWndResult* result, CGameDataBase* database,
                         const CMsoulResource* resource, const EventRunner* flags, CGDItemPool* itemPool,
                         CAmObject* owner)
    : CAmWnd(nullptr, 640, 480, 0, owner), options_(options), result_(result ? result : &ownResult_),
      database_(database), itemPool_(itemPool) {
  // Without a caller's record, results go to ownResult_. The defaults are closed, value -1 and no
  // item.
  result_->type = MainWndResult::kClosed;
  result_->value = -1;
  result_->item = nullptr;
  result_->window = this;
  // The hero's node matrix is saved here and restored when the window is destroyed.
  if (options_.hero && options_.hero->BaseNode()) QxNodeGetMatrix(options_.hero->BaseNode(), heroMatrix_.data(), 1);

  band_ = new CAmObject("ifi0100b", 640, 123, 0, this, 0);
  // The band is 123 high at y 357, so it ends at the window's bottom edge, 480.
  band_->MoveTo(0, 357);
  struct BandPlace {
    int width, height, x, y;
  };
  // Title, value and description places inside the band.
  constexpr BandPlace kBand[3] = {{156, 18, 54, 13}, {156, 18, 229, 13}, {440, 60, 36, 38}};
  for (std::size_t i = 0; i < bandTexts_.size(); ++i) {
    auto* text = new CAmText(kBand[i].width, kBand[i].height, 0, band_, nullptr);
    text->SetFont(nullptr, 14, 14, 0, 0, 0);
    text->MoveTo(kBand[i].x, kBand[i].y);
    bandTexts_[i] = text;
  }

  const int pageFlags[3] = {options_.rolePage, options_.eventPage, options_.systemPage};
  constexpr const char* kTabPictures[4] = {"ifib0600", "ifib0700", "ifib0800", "ifib0900"};
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    // The fourth button is always made, but tabs 0 to 2 are made only when their page is enabled.
    if (i < 3 && !pageFlags[i]) continue;
    tabs_[i] = new CAmButton(kTabPictures[i], 0, kTabHeight, i == 3 ? 5 : 0, 0, 1, this);
    // Example: tab 2 stands at y = 11 + 2 * 22 = 55.
    tabs_[i]->MoveTo(kTabX, kTabY + kTabPitch * static_cast<int>(i));
  }
  if (options_.rolePage)
    pages_[kRolePage] = new CRolePage(options_.roleArgument, options_.hero, database, resource, itemPool, this);
  if (options_.eventPage) pages_[kEventPage] = new CEvtNoteListPage(resource, flags, this);
  if (options_.systemPage)
    pages_[kSystemPage] = new CSystemPage(options_.systemData, database, resource, itemPool, this);
  // The first enabled page is selected. With none enabled, SelectPage refuses index 2 and current_
  // stays -1.
  SelectPage(options_.rolePage ? kRolePage : options_.eventPage ? kEventPage : kSystemPage);
}

CVunMainWnd::~CVunMainWnd() {
  // The back-pointer is cleared only if it still names this window.
  if (result_->window == this) result_->window = nullptr;
  // The icon handed over is the window's once it has left its cell; one still in its cell (a
  // hand-over begun and not carried through) goes with the role page.
  if (result_->item && result_->item->Parent() == this) AmDelete(result_->item);
  result_->item = nullptr;
  // The figure is released before the pages are deleted.
  if (CRolePage* role = RolePage()) role->ReleaseFigure();
  for (CAmPage* page : pages_) AmDelete(page);
  for (CAmButton* tab : tabs_) AmDelete(tab);
  for (CAmText* text : bandTexts_) AmDelete(text);
  AmDelete(band_);
  // The matrix is put back only when engine calls are still allowed.
  if (options_.hero && options_.hero->BaseNode() && AmEngineCallsAllowed())
    QxNodeSetMatrix(options_.hero->BaseNode(), heroMatrix_.data(), 0);
}

CRolePage* CVunMainWnd::RolePage() const { return static_cast<CRolePage*>(pages_[kRolePage]); }

CGHItem* CVunMainWnd::DraggedItem() const {
  const CRolePage* role = RolePage();
  // Only while the role page is current.
  return current_ == kRolePage && role ? role->DraggedItem() : nullptr;
}

CGHItem* CVunMainWnd::HandOverItem() const {
  if (CGHItem* item = DraggedItem()) return item;
  const CRolePage* role = RolePage();
  // A held item counts only while the role page still holds that exact icon.
  return current_ == kRolePage && role && role->HeldIcon(heldForHandOver_) ? heldForHandOver_ : nullptr;
}

void CVunMainWnd::SelectPage(int index) {
  if (index == kFourthButton) {
    if (CGHItem* item = HandOverItem()) {
      // Only one unit is handed over.
      item->SetCount(1);
      StartHandOver(item);
      // Jumping straight to kHandOverStart makes the next Update start the slide with no delay.
      giveCounter_ = kHandOverStart;
      return;
    }
    if (CRolePage* role = RolePage(); role && current_ == kRolePage) role->ReleaseFigure();
    Finish(MainWndResult::kClosed);
    return;
  }
  // Out-of-range indices and pages that were not made are ignored.
  if (index < 0 || index > kSystemPage || !pages_[static_cast<std::size_t>(index)]) return;
  heldForHandOver_ = nullptr;
  // On the first selection current_ is -1 and there is no page to close.
  if (current_ >= 0) {
    pages_[static_cast<std::size_t>(current_)]->Close();
    tabs_[static_cast<std::size_t>(current_)]->SetDisabled(0);
  }
  current_ = index;
  CAmPage* page = pages_[static_cast<std::size_t>(index)];
  page->Open();
  // The current page's tab is disabled, so it cannot be selected again.
  tabs_[static_cast<std::size_t>(index)]->SetDisabled(1);
  // The page opens at the tabs' depth and would draw over them: the tabs go above it.
  const int overPage = page->GetMaxDepth() + 1;
  for (CAmButton* tab : tabs_)
    if (tab) tab->SetDepth(overPage);
}

void CVunMainWnd::StartHandOver(CGHItem* item) {
  result_->type = MainWndResult::kItemChosen;
  result_->item = item;
  result_->itemType = item->ItemType();
  // busy_ set here is kept by SelectPage; the give-mode path resets it so the page can still
  // cancel.
  result_->itemId = item->ItemId();
  busy_ = 1;
}

void CVunMainWnd::Finish(int type) {
  result_->type = type;
  // The window tree is hidden before the window closes.
  ShowTree(0);
  Close();
}

int CVunMainWnd::OnKey(int keyCode, int down) {
  if (keyCode != kMainEscapeKey || !down) return 0;
  // Escape does nothing while an item is being dragged.
  if (DraggedItem()) return 0;
  if (CRolePage* role = RolePage(); role && current_ == kRolePage) role->ReleaseFigure();
  Finish(MainWndResult::kClosed);
  return 1;
}

void CVunMainWnd::ShowBand(const char* title, const char* value, const char* description) {
  // Any direct band text stops the count from being followed.
  bandItem_ = {};
  bandTexts_[0]->SetText(title);
  bandTexts_[1]->SetText(value);
  bandTexts_[2]->SetText(description);
}

void CVunMainWnd::ShowBandTexts(int titleText, int descriptionText) {
  ShowBand(MainText(titleText), " ", MainText(descriptionText));
}

int CVunMainWnd::OnMessage(int id, std::intptr_t p1, std::intptr_t, CAmObject* sender) {
  switch (id) {
    case AMM_BUTTONUP:
      for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (sender && sender == tabs_[i]) SelectPage(static_cast<int>(i));
      break;
    case AMM_MOUSEHOVER:
      if (const auto* item = dynamic_cast<const CGHItem*>(sender)) {
        hovered_ = sender;
        const GDItemDef* def = database_ ? database_->FindItemDef(item->ItemType(), item->ItemId()) : nullptr;
        if (def) {
          char count[16];
          std::snprintf(count, sizeof count, "%d", item->Count());
          ShowBand(MainBoundedField(def->name).c_str(), count, MainBoundedField(def->description).c_str());
          // The item is recorded after ShowBand, because ShowBand clears bandItem_.
          bandItem_ = {item, item->ItemType(), item->ItemId(), item->Count()};
        }
      }
      for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (sender && sender == tabs_[i]) {
          hovered_ = sender;
          ShowBandTexts(kTabTexts[i][0], kTabTexts[i][1]);
        }
      break;
    case AMM_MOUSELEAVE:
      // The band is cleared in Update only if nothing was hovered since the previous Update.
      left_ = 1;
      break;
    case AMM_DRAGOBJ_CHECK:
      heldForHandOver_ = nullptr;
      // While a drag is under way, the event and system tabs are disabled, and so is the fourth
      // button unless the window is in give mode.
      for (int tab : {kEventPage, kSystemPage})
        if (tabs_[static_cast<std::size_t>(tab)]) tabs_[static_cast<std::size_t>(tab)]->SetDisabled(1);
      if (!options_.giveMode && tabs_[kFourthButton]) tabs_[kFourthButton]->SetDisabled(1);
      break;
    case AMM_DROPOBJ_CHECK:
      if (p1) heldForHandOver_ = nullptr;  // dropped into a cell; without a record it went back
      for (int tab : {kEventPage, kSystemPage, kFourthButton})
        if (tabs_[static_cast<std::size_t>(tab)] && tab != current_) tabs_[static_cast<std::size_t>(tab)]->SetDisabled(0);
      break;
    case kUserCloseForReopen:
      Finish(MainWndResult::kReopen);
      break;
    case kUserLoadRequest:
      result_->value = static_cast<int>(p1);
      Finish(MainWndResult::kLoad);
      break;
    case kUserHoverHint:
      hovered_ = sender;
      // Hint numbers outside 0 to 6 set hovered_ but leave the band as it is.
      if (p1 >= 0 && p1 < 7) ShowBandTexts(kHintTexts[p1][0], kHintTexts[p1][1]);
      break;
    default:
      break;
  }
  return 1;
}

void CVunMainWnd::FollowBandCount() {
  if (!bandItem_.icon) return;
  const CRolePage* role = RolePage();
  const CGHItem* icon = role ? role->HeldIcon(bandItem_.icon) : nullptr;
  int count = 0;
  // The role page's icon is used when it still matches type and id. Otherwise the count comes from
  // the item pool.
  if (icon && icon->ItemType() == bandItem_.type && icon->ItemId() == bandItem_.id)
    count = icon->Count();
  else if (itemPool_)
    count = itemPool_->GetItemCount(bandItem_.type, bandItem_.id);
  if (count == bandItem_.count) return;
  // The last of it gone, the band empties, as over an empty cell.
  if (count <= 0) {
    ShowBand(" ", " ", " ");
    return;
  }
  bandItem_.count = count;
  char text[16];
  std::snprintf(text, sizeof text, "%d", count);
  bandTexts_[1]->SetText(text);
}

void CVunMainWnd::Update(int) {
  // hovered_ and left_ are reset below, so only messages between two updates decide this.
  if (!hovered_ && left_) ShowBand(" ", " ", " ");
  FollowBandCount();
  hovered_ = nullptr;
  left_ = 0;
  if (giveCounter_ > 0) {
    StepHandOver();
    // Once positive, the counter rises by one per update. From 1 it reaches kHandOverStart after
    // 28 updates.
    ++giveCounter_;
  }
}

void CVunMainWnd::StepHandOver() {
  CGHItem* item = result_->item;
  if (giveCounter_ == kHandOverStart) {
    busy_ = 1;
    if (item) {
      // The screen position is read before the icon changes parent, so it can be placed again at
      // the same spot.
      item->GetScreenPosition(&handOverX_, &handOverY_);
      // The icon leaves its cell for good: the cell would delete it with the page, and the
      // window deletes it when it closes.
      if (auto* cell = dynamic_cast<CAmContainer*>(item->Parent()); cell && cell->Content() == item) cell->TakeOut();
      item->AttachWithSprite(this, 1);
      item->MoveTo(handOverX_, handOverY_);
      // Depth kHandOverDepth (999) keeps the icon above everything else in the window.
      item->SetDepth(kHandOverDepth);
    }
    if (CRolePage* role = RolePage()) role->ReleaseFigure();
    // The whole window is hidden except the moving icon.
    ShowTree(0);
    if (item) item->ShowTree(1);
  } else if (giveCounter_ > kHandOverStart && giveCounter_ < kHandOverEnd) {
    // Counters 30 to 38 give steps 1 to 9. Example: starting at x 500, step 1 gives 500 + (-204) /
    // 9 = 478 and step 9 gives 296.
    const int step = giveCounter_ - kHandOverStart;
    if (item)
      item->MoveTo(handOverX_ + step * (kHandOverTargetX - handOverX_) / kHandOverSteps,
                   handOverY_ + step * (kHandOverTargetY - handOverY_) / kHandOverSteps);
  } else if (giveCounter_ == kHandOverEnd) {
    // At kHandOverEnd the window closes. Later counts match no branch.
    Close();
  }
}

// The icon's own release has only posted the end of its drag, so the role page still names it.
void CVunMainWnd::OnLButtonUp(int x, int y) {
  CGHItem* item = DraggedItem();
  if (!item) return;
  CAmButton* fourth = tabs_[kFourthButton];
  // The item is held only in give mode and only for a release over the fourth button. Any other
  // release clears it.
  heldForHandOver_ = options_.giveMode && fourth && fourth->HitTest(x, y) ? item : nullptr;
}

void CVunMainWnd::OnMouseMove(int x, int y) {
  // busy_ is set once the counter reaches kHandOverStart, so a running slide can no longer be
  // cancelled here.
  if (!options_.giveMode || current_ != kRolePage || busy_ || IsDisabled()) return;
  const AmRect page = pages_[kRolePage]->GetScreenRect();
  // The page's edges count as inside.
  const bool insidePage = page.left <= x && x <= page.right && page.top <= y && y <= page.bottom;
  if (insidePage) {
    // A hand-over given up before it ran leaves nothing chosen: its icon stays the page's, which
    // may use or combine it away.
    if (giveCounter_ > 0) {
      result_->type = MainWndResult::kClosed;
      result_->item = nullptr;
    }
    // Coming back onto the page resets the counter, so a later exit can start a new countdown.
    giveCounter_ = 0;
  } else if (giveCounter_ == 0) {
    if (CGHItem* item = HandOverItem()) {
      StartHandOver(item);
      // busy_ is cleared so the pointer can still cancel the hand-over during the countdown.
      busy_ = 0;
      giveCounter_ = 1;
    }
  }
}

// While a child window is open, this window's tree is hidden, and it is shown again when the child
// closes.
void CVunMainWnd::OnChildOpened() { ShowTree(0); }

void CVunMainWnd::OnChildClosed() { ShowTree(1); }

}  // namespace game
