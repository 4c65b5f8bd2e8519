/*
 * Holds the one controller behind the GameUI functions. GameUICreate builds it; OpenScreen closes
 * any open main window and constructs one screen, recording its kind. Update then advances the
 * toolkit each frame until no window is on top, and turns the result record that screen filled
 * into a GameUICommand. The start menu and main window write their outcome into startResult and
 * mainResult through pointers given at construction, so those fields are reset only when a new
 * screen of that kind is built. The item notice is kept in itemInfo and reused when another record
 * arrives while it shows.
 */
#include "game/interface/game_ui_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/twod/qx_sprites.h"
#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/interface/am_mouse.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text.h"
#include "game/interface/am_window.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/main_window.h"
#include "game/interface/role_page.h"
#include "game/interface/sprite_images.h"
#include "game/interface/start_menu.h"
#include "game/interface/trade_window.h"

namespace game {

// Set by GameUICreate and cleared by GameUIDestroy.
CGameUIController* g_gameUIController = nullptr;
CSystemConfig* g_uiSystemConfig = nullptr;

namespace {

// Opened while windows are built and closed once the screen is gone, in the constructor and in
// Update.
constexpr const char* kUiPackage = ".\\image\\ui.qxo";
constexpr int kUiDefaultFaceText = 50;

// Registers the three styles in row order: one vertical and two horizontal.
void RegisterUiScrollBarStyles() {
  struct StyleRow {
    int orientation;
    const char *back, *forward, *thumb;
    int buttonWidth, buttonHeight, thumbWidth, thumbHeight, inset, extension;
  };
  constexpr StyleRow kRows[] = {
      {0, "ifsv00", "ifsv01", "ifsv02", 18, 22, 18, 14, 2, 3},
      {1, "ifsh00", "ifsh01", "ifsh02", 22, 18, 16, 18, 2, 3},
      {1, "ifsh200", "ifsh201", "ifsh202", 20, 22, 14, 18, 0, 0},
  };
  for (const StyleRow& row : kRows) {
    ScrollBarStyle style;
    style.orientation = row.orientation;
    style.backImage = row.back;
    style.forwardImage = row.forward;
    style.thumbImage = row.thumb;
    style.buttonWidth = row.buttonWidth;
    style.buttonHeight = row.buttonHeight;
    style.thumbWidth = row.thumbWidth;
    style.thumbHeight = row.thumbHeight;
    style.trackInset = row.inset;
    style.trackExtension = row.extension;
    // Sound slots 0 and 1, both loaded by the constructor before this runs.
    style.pressSound = 0;
    style.hoverSound = 1;
    AddScrollBarStyle(style);
  }
}

void ShowUiCursor(int flag) {
  if (CAmMouse* cursor = AmGetCursor()) cursor->Show(flag);
}

// Hides every shown sprite of an object's tree and records whose it was.
void UiHideShownObjects(CAmObject& object, std::vector<CAmObject*>& hidden) {
  // Children first, then the object itself. Only sprites that are shown now are recorded, so one
  // already hidden (a closed page) stays hidden on reshow.
  for (CAmObject* child : object.Children()) UiHideShownObjects(*child, hidden);
  if (object.Sprite() && QxSpriteIsShown(object.Sprite())) {
    hidden.push_back(&object);
    QxSpriteShow(object.Sprite(), 0);
  }
}

// Shows again the sprites of the objects still in the tree that were hidden; the records are
// only compared, so an object deleted meanwhile is never reached through them.
void UiReshowObjects(CAmObject& object, const std::vector<CAmObject*>& hidden) {
  for (CAmObject* child : object.Children()) UiReshowObjects(*child, hidden);
  // A linear search per node, so the cost is tree size times the number of records.
  if (object.Sprite() && std::find(hidden.begin(), hidden.end(), &object) != hidden.end())
    QxSpriteShow(object.Sprite(), 1);
}

}  // namespace

CGameUIController::CGameUIController(const GameUIData& uiData, CSystemConfig* uiSettings)
    : data(uiData), settings(uiSettings) {
  // The package is open while the cursor and styles load, and closed again at the end.
  QxPackageOpenImage(kUiPackage);
  SetToolkitColorKey(255, 0, 255);
  const char* face = GetMsoulText(kUiDefaultFaceText);
  // A null text gives an empty face name.
  SetDefaultFace(face ? face : "");
  AmCreateWindowManager();
  AmLoadSound(2, "if001");
  AmLoadSound(0, "if003");
  AmLoadSound(1, "if002");
  AmLoadSound(3, "if006");
  AmLoadSound(5, "if008");
  RegisterUiScrollBarStyles();
  new CAmMouse("ghCursor00", 24, 24, 3, 5);
  // The cursor is reached later only through AmGetCursor.
  ShowUiCursor(0);  // shown by the screens that take the mouse, while they are open
  QxPackageOpenImage(nullptr);
}

CGameUIController::~CGameUIController() {
  // Input is turned off before the window manager and its windows are destroyed.
  AmEnableInput(0);
  AmDestroyWindowManager();
}

void CGameUIController::CloseMainWindow() {
  // Set by the main window itself through the &mainResult it was given.
  CAmWnd* window = mainResult.window;
  if (!window) return;
  // Windows the main window opened lie above it on the stack; they go first, top down.
  if (CAmWndManager* manager = AmCurrentWindowManager()) {
    const std::vector<CAmWnd*>& stack = manager->Stack();
    const auto found = std::find(stack.begin(), stack.end(), window);
    if (found != stack.end()) {
      // Example: stack [A, main, B, C] gives from 1, so C and then B are deleted. The stack is
      // read again after each deletion, because a deletion shrinks it.
      const std::size_t from = static_cast<std::size_t>(found - stack.begin());
      while (manager->Stack().size() > from + 1) AmDelete(manager->Stack().back());
    }
    // A pending window is deleted only if its owner chain reaches the main window; a window owned
    // elsewhere stays.
    if (CAmWnd* pending = manager->PendingWindow(); pending && pending->Parent()) {
      for (CAmObject* owner = pending->Parent(); owner; owner = owner->Parent())
        if (owner == window) {
          AmDelete(pending);
          break;
        }
    }
  }
  AmDelete(window);
  mainResult.window = nullptr;
  mainResult.item = nullptr;
  // The records may name objects that were just deleted.
  hiddenObjects.clear();
}

void CGameUIController::ShowMainWindow(int flag) {
  CAmWnd* window = mainResult.window;
  if (!window) return;
  // Its pages, band and tabs are hidden with it, and exactly those that showed come back: a
  // closed page keeps its own sprites hidden.
  if (!flag) {
    // A second hide finds nothing shown, so it is skipped to keep the first record.
    if (hiddenObjects.empty()) UiHideShownObjects(*window, hiddenObjects);  // hidden once
  } else {
    UiReshowObjects(*window, hiddenObjects);
    hiddenObjects.clear();
  }
  AmEnableInput(flag);
  ShowUiCursor(flag);
}

CAmWnd* CGameUIController::Construct(int kind, const void* record) {
  switch (kind) {
    case kUIKindStartMenu:
      // Cleared before the window gets a pointer to it.
      startResult = StartMenuResult{};
      return new CStartMenuWnd(static_cast<const int*>(record), &startResult, data.database, data.resource,
                               nullptr);
    case kUIKindMainWnd: {
      mainResult = MainWndResult{};
      auto* window = new CVunMainWnd(*static_cast<const MainWndOptions*>(record), &mainResult, data.database,
                                     data.resource, data.eventRunner, data.itemPool, nullptr);
      return window;
    }
    case kUIKindTrade:
      // A null shop id opens shop 0.
      return new CTradeWnd(record ? *static_cast<const int*>(record) : 0, data.database, data.resource,
                           data.itemPool, nullptr);
    case kUIKindItemInfo: {
      const auto& items = *static_cast<const ItemReceivedRecord*>(record);
      // A second record while the notice shows extends that notice and returns the same window.
      if (itemInfo) {
        itemInfo->AddItems(items);
        return itemInfo;
      }
      itemInfo = new GhGetItemInfoDlg(items);
      // The dialog's destructor nulls itemInfo through this pointer.
      itemInfo->SetReference(&itemInfo);
      return itemInfo;
    }
    case kUIKindNewHint:
      return new GhGetNewHintDlg();
    default:
      // A null result leaves no window, so the next Update reports the screen as closed.
      return nullptr;
  }
}

CAmWnd* CGameUIController::OpenScreen(int kind, const void* record, bool withInput) {
  QxPackageOpenImage(kUiPackage);
  // Notices pass false, so they leave input and cursor as they are.
  if (withInput) {
    AmEnableInput(1);
    ShowUiCursor(1);
  }
  CloseMainWindow();
  // A main window that closed itself leaves its records behind, and CloseMainWindow returned early
  // because it had no window.
  hiddenObjects.clear();  // of a main window that closed itself
  // Reset so a slot from an earlier screen is never read.
  chosenSlot = -1;
  openKind = kind;
  return Construct(kind, record);
}

int CGameUIController::CommandForClosedScreen() {
  switch (openKind) {
    case kUIKindNone:
      return kUINothingOpen;
    case kUIKindStartMenu:
      if (startResult.command == StartMenuResult::kNewGame) return kUINewGame;
      if (startResult.command == StartMenuResult::kLoad) {
        chosenSlot = startResult.slot;
        return kUILoadSlot;
      }
      // Any command other than new game or load counts as quitting.
      return kUIQuit;
    case kUIKindMainWnd:
      switch (mainResult.type) {
        case MainWndResult::kClosed: return kUIResumePlay;
        case MainWndResult::kItemChosen: return kUIItemChosen;
        case MainWndResult::kReopen: return kUIReopenMainWnd;
        case MainWndResult::kLoad:
          chosenSlot = mainResult.value;
          return kUILoadSlot;
        default: return kUIResumePlay;
      }
    case kUIKindItemInfo:
      // The notice is gone; its destructor has normally cleared this already.
      itemInfo = nullptr;
      return kUIDialogClosed;
    case kUIKindNewHint:
      return kUIDialogClosed;
    default:
      return kUIResumePlay;
  }
}

int CGameUIController::Update(int frames) {
  // Messages are delivered here, and windows may close during this call.
  AmUpdateWindows(frames);
  // The hero's figure is drawn once the frame's messages have been delivered: a click that
  // closed the window or released the figure in this frame leaves nothing of it on the screen.
  if (auto* window = dynamic_cast<CVunMainWnd*>(mainResult.window))
    if (CRolePage* role = window->RolePage()) role->RenderFigure();
  // Any window on top, a notice included, counts as an open screen.
  if (AmGetTopWindow()) return kUIScreenOpen;
  QxPackageOpenImage(nullptr);
  const int command = CommandForClosedScreen();
  // Only the kinds opened with input turn it off again.
  if (openKind == kUIKindStartMenu || openKind == kUIKindMainWnd || openKind == kUIKindTrade) AmEnableInput(0);
  // With the kind reset, further updates with nothing open return kUINothingOpen.
  openKind = kUIKindNone;
  ShowUiCursor(0);
  return command;
}

// ---- The facade ----

void GameUICreate(CGameDataBase* database, const CMsoulResource* resource, CGDItemPool* itemPool,
                  const EventRunner* eventRunner, CSystemConfig* settings) {
  // Any earlier controller is destroyed first, so two calls never leave two window managers.
  GameUIDestroy();
  g_gameUIController = new CGameUIController(GameUIData{database, resource, itemPool, eventRunner}, settings);
  g_uiSystemConfig = settings;
}

void GameUIDestroy() {
  delete g_gameUIController;
  g_gameUIController = nullptr;
}

void GameUISetData(CGameDataBase* database, const CMsoulResource* resource, CGDItemPool* itemPool,
                   const EventRunner* eventRunner) {
  // Screens already open keep the pointers they were built with; only later screens see the new
  // data.
  if (g_gameUIController) g_gameUIController->data = GameUIData{database, resource, itemPool, eventRunner};
}

void GameUISetContext(void* context) {
  if (g_gameUIController) g_gameUIController->context = context;
}

int GameUIIsIdle() { return AmGetTopWindow() ? 0 : 1; }

int GameUIPointerShown() {
  const CAmMouse* cursor = AmGetCursor();
  return cursor && cursor->Sprite() && QxSpriteIsShown(cursor->Sprite()) ? 1 : 0;
}

CAmWnd* GameUIOpenStartMenu(const int* heroChoiceContext) {
  return g_gameUIController ? g_gameUIController->OpenScreen(kUIKindStartMenu, heroChoiceContext, true) : nullptr;
}

MainWndOptions MainWndOptionsForMode(int mode, void* context) {
  MainWndOptions options;
  // Modes 1 and 3 get no creature and no role page.
  if (mode != 1 && mode != 3) {
    options.hero = static_cast<CGCBMixCreature*>(context);
    options.rolePage = 1;
  }
  // Mode 4: the creature, the role page and its argument, nothing else.
  if (mode == 4) {
    options.roleArgument = 1;
    return options;
  }
  options.eventPage = options.systemPage = options.giveMode = 1;
  options.systemData[1] = options.systemData[2] = 1;
  // Mode 2: creature, role page, event, system and give, with systemData 1 and 2. Mode 0 adds
  // systemData 0. Mode 1 has systemData 0 to 2 but no creature.
  if (mode == 0 || mode == 1) options.systemData[0] = 1;
  return options;
}

CAmWnd* GameUIOpenMainWnd(int mode) {
  if (!g_gameUIController) return nullptr;
  // Stored in the controller, so the pointer passed on outlives this call.
  g_gameUIController->mainOptions = MainWndOptionsForMode(mode, g_gameUIController->context);
  return g_gameUIController->OpenScreen(kUIKindMainWnd, &g_gameUIController->mainOptions, true);
}

CAmWnd* GameUIOpenTrade(const int* shopId) {
  return g_gameUIController ? g_gameUIController->OpenScreen(kUIKindTrade, shopId, true) : nullptr;
}

CAmWnd* GameUIShowItemInfo(const ItemReceivedRecord& record) {
  return g_gameUIController ? g_gameUIController->OpenScreen(kUIKindItemInfo, &record, false) : nullptr;
}

CAmWnd* GameUIShowNewHint() {
  return g_gameUIController ? g_gameUIController->OpenScreen(kUIKindNewHint, nullptr, false) : nullptr;
}

int GameUIUpdate(int frames) { return g_gameUIController ? g_gameUIController->Update(frames) : kUINothingOpen; }

const GDItemDef* GameUIGetChosenItem() {
  if (!g_gameUIController || !g_gameUIController->data.database) return nullptr;
  const MainWndResult& result = g_gameUIController->mainResult;
  if (result.type != MainWndResult::kItemChosen) return nullptr;
  // Looked up by the type and id that the main window stored in its result.
  return g_gameUIController->data.database->FindItemDef(result.itemType, result.itemId);
}

void GameUICloseScreen() {
  if (g_gameUIController) g_gameUIController->CloseMainWindow();
}

int GameUIScreenOpen() { return g_gameUIController && g_gameUIController->mainResult.window ? 1 : 0; }

int GameUIShowScreen(int flag) {
  if (!GameUIScreenOpen()) return 0;
  g_gameUIController->ShowMainWindow(flag);
  return 1;
}

void GameUICenterScreenAt(int x, int y) {
  if (!g_gameUIController || !g_gameUIController->mainResult.window) return;
  CAmWnd* window = g_gameUIController->mainResult.window;
  // Example: a 300-wide window centred at x 320 moves to x 170.
  window->MoveTo(static_cast<int>(x - window->Width() * 0.5), static_cast<int>(y - window->Height() * 0.5));
}

int GameUIGetChosenSlot() { return g_gameUIController ? g_gameUIController->chosenSlot : -1; }

// Any nonzero hero reports 1.
int GameUIGetChosenHero() { return g_gameUIController && g_gameUIController->startResult.hero != 0 ? 1 : 0; }

QxHandle GameUICreatePicture(const char* picture, QxHandle parent) {
  // Copied, so the previously open package can be reopened after the switch.
  const std::string open = QxPackageGetImageName();
  if (open == kUiPackage) return CreatePictureSprite(picture, 0, 0, 0, parent);
  QxPackageOpenImage(kUiPackage);
  const QxHandle sprite = CreatePictureSprite(picture, 0, 0, 0, parent);
  // An empty name reopens none (null).
  QxPackageOpenImage(open.empty() ? nullptr : open.c_str());
  return sprite;
}

}  // namespace game
