// The main window on the demo's pictures: on each of its pages, opened from the field and from
// the title, no control that takes the mouse lies over another; the leader's figure is in the
// world only while its page draws it; every item has its icon.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "engine/assets/qx_assets.h"
#include "engine/twod/sprite_image.h"
#include "game/components/pelthorn.h"
#include "game/data/game_database.h"
#include "game/data/soul_res_reader.h"
#include "game/interface/am_button.h"
#include "game/interface/am_container.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/main_window.h"

namespace {

using demo_testing::DemoData;

// What takes the mouse: buttons, things to drag and the places they go to, shown and enabled.
bool DemoTakesTheMouse(const game::CAmObject& object) {
  if (object.IsDisabled() || !object.IsVisible()) return false;
  return dynamic_cast<const game::CAmButton*>(&object) || dynamic_cast<const game::CAmDragObj*>(&object) ||
         dynamic_cast<const game::CAmContainer*>(&object);
}

void DemoCollectControls(game::CAmObject& object, std::vector<game::CAmObject*>& controls) {
  if (DemoTakesTheMouse(object)) controls.push_back(&object);
  for (game::CAmObject* child : object.Children()) DemoCollectControls(*child, controls);
}

bool DemoWithin(const game::CAmObject* object, const game::CAmObject* ancestor) {
  for (; object; object = object->Parent())
    if (object == ancestor) return true;
  return false;
}

const game::CAmScrollBar* DemoScrollBarOf(const game::CAmObject* object) {
  for (; object; object = object->Parent())
    if (const auto* bar = dynamic_cast<const game::CAmScrollBar*>(object)) return bar;
  return nullptr;
}

// Every two controls of the window whose areas share pixels, named by where they stand; a thing
// in its place (an icon in its cell) and the parts of one scroll bar, whose thumb runs into its
// arrows by design, are not counted.
std::vector<std::string> DemoCoveredControls(game::CAmWnd& window) {
  std::vector<game::CAmObject*> controls;
  DemoCollectControls(window, controls);
  std::vector<std::string> covered;
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const game::CAmObject *a = controls[i], *b = controls[j];
      if (DemoWithin(a, b) || DemoWithin(b, a)) continue;
      if (DemoScrollBarOf(a) && DemoScrollBarOf(a) == DemoScrollBarOf(b)) continue;
      const game::AmRect ra = a->GetScreenRect(), rb = b->GetScreenRect();
      if (std::min(ra.right, rb.right) <= std::max(ra.left, rb.left) ||
          std::min(ra.bottom, rb.bottom) <= std::max(ra.top, rb.top))
        continue;
      covered.push_back("(" + std::to_string(ra.left) + ", " + std::to_string(ra.top) + ") and (" +
                        std::to_string(rb.left) + ", " + std::to_string(rb.top) + ")");
    }
  return covered;
}

TEST_F(DemoData, NoControlOfTheMainWindowCoversAnotherOnAnyPage) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->OpenMainMenu();
  gameMain->OnFrame(1);  // the manager takes the window on
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
  ASSERT_NE(window, nullptr);
  for (int page : {game::CVunMainWnd::kRolePage, game::CVunMainWnd::kEventPage, game::CVunMainWnd::kSystemPage}) {
    window->SelectPage(page);
    gameMain->OnFrame(1);
    EXPECT_EQ(DemoCoveredControls(*window), std::vector<std::string>{}) << "page " << page;
  }
  window->SelectPage(game::CVunMainWnd::kFourthButton);
  gameMain->OnFrame(1);

  // The settings of the title: the system page alone, with the fourth button.
  gameMain->OpenTitle(nullptr);
  gameMain->OnFrame(1);
  demo_testing::DemoClick(128, 400);
  for (int frame = 0; frame < 3; ++frame) gameMain->OnFrame(1);
  auto* settings = dynamic_cast<game::CVunMainWnd*>(game::AmGetTopWindow());
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->CurrentPage(), game::CVunMainWnd::kSystemPage);
  EXPECT_EQ(DemoCoveredControls(*settings), std::vector<std::string>{});
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The role page's figure is the leader's own body, turned and lit in the page's window: it is in
// the world only while the page's own view draws it, so that the view of the field under the
// window never shows it, from the window's opening on, nor once the figure has been drawn.
TEST_F(DemoData, TheLeadersFigureIsInTheWorldOnlyWhileTheRolePageDrawsIt) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const game::CMPelthorn* leader = gameMain->party.Body();
  ASSERT_NE(leader, nullptr);
  ASSERT_TRUE(leader->IsVisible());
  gameMain->OpenMainMenu();
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->CurrentPage(), game::CVunMainWnd::kRolePage);
  EXPECT_FALSE(leader->IsVisible()) << "as the window opens";
  for (int frame = 0; frame < 3; ++frame) {
    gameMain->OnFrame(1);
    EXPECT_FALSE(leader->IsVisible()) << "after the figure's pass in frame " << frame;
  }
  game::GameUICloseScreen();
  gameMain->OnFrame(1);
  EXPECT_TRUE(leader->IsVisible()) << "back in the field";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Each item of the database names a picture of the interface package, which its icon shows at
// 46 x 46.
TEST_F(DemoData, EveryItemHasAnIconPictureInTheInterfacePackage) {
  ASSERT_TRUE(session.started);
  const game::CSoulResReader reader(0);
  ASSERT_FALSE(game::g_gameDataBase.items.empty());
  QxPackageOpenImage(".\\image\\ui.qxo");
  for (const game::GDItemDef& item : game::g_gameDataBase.items) {
    const std::string picture(item.character.data(), strnlen(item.character.data(), item.character.size()));
    QxImagePtr image = QxImageNew();
    EXPECT_TRUE(QxImageLoad(*image, picture, 0)) << item.Type() << " " << item.Id() << " " << picture;
    EXPECT_GE(image->width, 46) << picture;
    EXPECT_GE(image->height, 46) << picture;
  }
  QxPackageOpenImage(nullptr);
}

}  // namespace
