// The interface controller: the one object through which the game flow opens the game's
// screens (start menu, main window, shop, and the item-received and new-hint notices) and, once
// per frame in its interface mode, learns how the open screen closed as a frame command. It
// owns the toolkit's window manager and sets up the toolkit's shared resources. The game flow
// reaches it through the GameUI functions below only.
#pragma once

#include <vector>

#include "engine/core/qx_core.h"
#include "game/interface/screen_records.h"

namespace game {

class CAmObject;
class CAmWnd;
class CGameDataBase;
class CGDItemPool;
class CMsoulResource;
class CSystemConfig;
class EventRunner;
class GhGetItemInfoDlg;
struct GDItemDef;
struct ItemReceivedRecord;

// What GameUIUpdate asks the game flow to do.
enum GameUICommand : int {
  kUIScreenOpen = 0,
  kUINothingOpen = 1,
  kUIResumePlay = 2,
  kUIDialogClosed = 3,
  kUIReopenMainWnd = 4,
  kUINewGame = 5,
  kUIQuit = 6,
  kUILoadSlot = 7,
  kUIItemChosen = 8,
};

// The kinds of screen.
enum GameUIScreenKind : int {
  kUIKindNone = 0,
  kUIKindStartMenu = 1,
  kUIKindMainWnd = 2,
  kUIKindTrade = 3,
  kUIKindItemInfo = 4,
  kUIKindNewHint = 5,
};

// The data the screens are built over (none owned).
struct GameUIData {
  CGameDataBase* database = nullptr;
  const CMsoulResource* resource = nullptr;
  CGDItemPool* itemPool = nullptr;
  const EventRunner* eventRunner = nullptr;
};

class CGameUIController {
 public:
  CGameUIController(const GameUIData& data, CSystemConfig* settings);
  // Turns the toolkit's input off and destroys the window manager with every window.
  ~CGameUIController();
  CGameUIController(const CGameUIController&) = delete;
  CGameUIController& operator=(const CGameUIController&) = delete;

  // Opens a screen of a kind; kinds 1-3 switch the toolkit's input on and show the cursor. The
  // screen, or null (the next update then reads it as closed).
  CAmWnd* OpenScreen(int kind, const void* record, bool withInput);
  int Update(int frames);
  // Deletes the open main window (with the windows it opened above it).
  void CloseMainWindow();
  // Shows or hides the open main window with everything on it, its input and the cursor.
  void ShowMainWindow(int flag);

  void* context = nullptr;  // handed to the main window as the hero creature
  GameUIData data;
  CSystemConfig* settings = nullptr;
  int openKind = kUIKindNone;
  MainWndResult mainResult;
  StartMenuResult startResult;
  MainWndOptions mainOptions;
  int chosenSlot = -1;
  GhGetItemInfoDlg* itemInfo = nullptr;  // cleared when the dialog is deleted
  std::vector<CAmObject*> hiddenObjects;  // what ShowMainWindow (0) hid, compared only

 private:
  CAmWnd* Construct(int kind, const void* record);
  int CommandForClosedScreen();
};

// The controller while it lives, else null; and the settings the system page writes.
extern CGameUIController* g_gameUIController;
extern CSystemConfig* g_uiSystemConfig;

void GameUICreate(CGameDataBase* database, const CMsoulResource* resource, CGDItemPool* itemPool,
                  const EventRunner* eventRunner, CSystemConfig* settings);
void GameUIDestroy();
void GameUISetData(CGameDataBase* database, const CMsoulResource* resource, CGDItemPool* itemPool,
                   const EventRunner* eventRunner);
void GameUISetContext(void* context);
int GameUIIsIdle();
// 1 while an open screen takes the mouse and shows the toolkit's own pointer.
int GameUIPointerShown();
// Kind 1 with the caller's flag: 1 lets a new game choose its hero.
CAmWnd* GameUIOpenStartMenu(const int* heroChoiceContext);
// Kind 2 in mode 0-4 (the pages and uses of MainWndOptionsForMode).
CAmWnd* GameUIOpenMainWnd(int mode);
// Kind 3 for the shop id.
CAmWnd* GameUIOpenTrade(const int* shopId);
CAmWnd* GameUIShowItemInfo(const ItemReceivedRecord& record);
CAmWnd* GameUIShowNewHint();
int GameUIUpdate(int frames);
const GDItemDef* GameUIGetChosenItem();
void GameUICloseScreen();
// 1 while a main window is open.
int GameUIScreenOpen();
// Shows (1) or hides (0) the open main window with its input; 1 when there was one.
int GameUIShowScreen(int flag);
void GameUICenterScreenAt(int x, int y);
int GameUIGetChosenSlot();
int GameUIGetChosenHero();
// A picture of the interface package (the screens' pictures, the items' icons) as an image of
// its own size under the parent sprite, whichever package is open meanwhile; 0 when it does not
// load.
QxHandle GameUICreatePicture(const char* picture, QxHandle parent);

// The main window's pages and uses of a mode: the creature and the role page unless the mode is
// 1 or 3; mode 4 the role argument only; every other mode the event and system pages, the give
// use and the save and quit flags, modes 0 and 1 also saving.
MainWndOptions MainWndOptionsForMode(int mode, void* context);

}  // namespace game
