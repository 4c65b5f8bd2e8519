// CVunMainWnd: the game's main menu window over the field, with up to three pages chosen by
// tabs (the role page, the event notes and the system page), a bottom band that describes
// whatever the mouse is over, and a fourth button that closes it or hands the dragged item over
// to the game. Its result record tells the interface controller how it closed.
#pragma once

#include <array>

#include "game/interface/am_window.h"
#include "game/interface/screen_records.h"

namespace game {

class CAmButton;
class CAmPage;
class CAmText;
class CEvtNoteListPage;
class CGameDataBase;
class CGDItemPool;
class CGHItem;
class CMsoulResource;
class CRolePage;
class CSystemPage;
class EventRunner;

class CVunMainWnd : public CAmWnd {
 public:
  static constexpr int kRolePage = 0, kEventPage = 1, kSystemPage = 2, kFourthButton = 3;
  static constexpr int kHandOverStart = 29, kHandOverEnd = 39;

  CVunMainWnd(const MainWndOptions& options, MainWndResult* result, CGameDataBase* database,
              const CMsoulResource* resource, const EventRunner* flags, CGDItemPool* itemPool, CAmObject* owner);
  // Deletes the pages and controls and puts the hero's figure back where it stood.
  ~CVunMainWnd() override;

  // 0-2 switch pages; 3 hands over the item dragged or held for the hand-over, or closes the
  // window.
  void SelectPage(int index);
  int OnKey(int keyCode, int down) override;
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;
  void Update(int frames) override;
  // In give mode: a drag let go on the fourth button holds its item for the hand-over.
  void OnLButtonUp(int x, int y) override;
  // In give mode on the role page: the pointer taken off the page with an item held for the
  // hand-over starts it.
  void OnMouseMove(int x, int y) override;
  void OnChildOpened() override;
  void OnChildClosed() override;

  int CurrentPage() const { return current_; }
  CAmButton* Tab(int index) const { return tabs_[static_cast<std::size_t>(index)]; }
  CAmPage* Page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
  CRolePage* RolePage() const;
  CAmText* BandText(int index) const { return bandTexts_[static_cast<std::size_t>(index)]; }
  int GiveCounter() const { return giveCounter_; }
  const MainWndResult& Result() const { return *result_; }

 private:
  void ShowBand(const char* title, const char* value, const char* description);
  void ShowBandTexts(int titleText, int descriptionText);
  // The band's value follows the count of the item it shows, as drops use or combine it: its
  // icon's while the role page holds the icon, the party's once the icon is gone (a worn copy
  // taken off); with the last unit used the band empties.
  void FollowBandCount();
  void Finish(int type);
  CGHItem* DraggedItem() const;
  // The item a click on the fourth button hands over: the one being dragged, else the one let go
  // on that button while it is still on the role page.
  CGHItem* HandOverItem() const;
  void StartHandOver(CGHItem* item);
  void StepHandOver();

  MainWndOptions options_;
  MainWndResult* result_;
  MainWndResult ownResult_;  // when the opener gives none
  CGameDataBase* database_;
  CGDItemPool* itemPool_;
  int current_ = -1;
  std::array<CAmButton*, 4> tabs_{};  // owned
  std::array<CAmPage*, 3> pages_{};   // owned
  CAmObject* band_ = nullptr;
  std::array<CAmText*, 3> bandTexts_{};  // title, value, description
  CAmObject* hovered_ = nullptr;
  // The item the band shows: its icon (compared, read only while the role page holds it), type,
  // id and the count shown; no icon while the band shows anything else.
  struct BandItem {
    const CGHItem* icon = nullptr;
    int type = 0, id = 0, count = 0;
  };
  BandItem bandItem_;
  int left_ = 0;
  // Let go on the fourth button in give mode; only compared, until the role page is found still
  // to hold it. Forgotten when another drag starts or drops, or the page changes.
  CGHItem* heldForHandOver_ = nullptr;
  int giveCounter_ = 0;
  int busy_ = 0;
  int handOverX_ = 0, handOverY_ = 0;
  std::array<float, 12> heroMatrix_{};
};

}  // namespace game
