// The start menu and the role page with the hero's figure (through the software pass) and the
// main window's tabs, drawn from a picture package and presented, compared with their reference
// images.
#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "game/components/mcb_sample.h"
#include "game/components/mix_creature.h"
#include "game/interface/main_window.h"
#include "game/interface/role_page.h"
#include "back_surface.h"
#include "game/data/item_pool.h"
#include "game/interface/am_list_view.h"
#include "reference_image.h"
#include "screen_fixture.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/qxo_writer.h"

namespace {

using interface_test::Rgb;

// Software rendering, chosen before the engine starts.
struct SoftwareFigures {
  SoftwareFigures() { QxEngineSelectRenderer(0); }
  ~SoftwareFigures() { QxEngineSelectRenderer(1); }
};

// A flat figure of the hero's size: the sample walker with its body as a board 30 wide and 70
// high (z up, as the game's figures stand), standing on its base, seen from both sides.
formats::McbModel FigureModel() {
  formats::McbModel model = mcb_sample::walker();
  formats::McbRigidPart& body = model.rigid[0];
  for (formats::McbVertex& vertex : body.vertices) {
    vertex.position[0] = vertex.position[0] * 30.0f - 15.0f;
    vertex.position[2] = vertex.position[1] * 70.0f;
    vertex.position[1] = 0.0f;
  }
  const std::vector<formats::McbFace> front = body.faces;
  for (const formats::McbFace& face : front)
    body.faces.push_back({face.material, {face.corners[0], face.corners[2], face.corners[1]}});
  for (formats::McbMatrix& frame : body.frames) frame = mcb_sample::moved(0, 0, 0);
  return model;
}

class ScreenImageTest : private SoftwareFigures, public screen_test::ControllerScreenTest {
 protected:
  // The interface package: a member per picture, as the controller opens it.
  void SetUp() override {
    ControllerScreenTest::SetUp();
    std::vector<formats::QxoMember> members;
    auto add = [&members](const std::string& name, int width, int height, const std::function<Rgb(int, int)>& at) {
      members.push_back({name + ".bmp", interface_test::bitmap(width, height, at)});
    };
    add("if_m00", 640, 480, [](int x, int y) {
      return Rgb{static_cast<std::uint8_t>(20 + y / 4), static_cast<std::uint8_t>(30 + x / 8), 90};
    });
    for (int i = 1; i <= 4; ++i)
      add("if_mb0" + std::to_string(i) + "00", 180, 66, [i](int x, int y) {
        if (x < 3 || y % 33 < 3) return Rgb{240, 220, 160};
        return y < 33 ? Rgb{static_cast<std::uint8_t>(60 * i), 80, 40} : Rgb{30, 30, 30};
      });
    // The role page: a frame with a magenta window in which the figure shows.
    add("ifi0100", 640, 357, [](int x, int y) {
      if (x >= 292 && x < 434 && y >= 66 && y < 285) return Rgb{255, 0, 255};
      return Rgb{static_cast<std::uint8_t>(150 + x / 10), 130, static_cast<std::uint8_t>(90 + y / 6)};
    });
    add("ifi0100b", 640, 123, [](int, int y) { return Rgb{90, 70, static_cast<std::uint8_t>(50 + y)}; });
    // The tabs: 16 wide, two states of 20 one above the other, each tab a colour of its own.
    for (int tab = 6; tab <= 9; ++tab)
      add("ifib0" + std::to_string(tab) + "00", 16, 40, [tab](int, int y) {
        return y < 20 ? Rgb{static_cast<std::uint8_t>(40 * tab - 200), 30, 200} : Rgb{250, 250, 0};
      });
    // Package pictures are a multiple of 4 pixels wide: the cell picture holds four 49-pixel
    // columns, the item pictures a 46-pixel cell in a 48-pixel picture.
    add("ifib05001", 196, 49, [](int x, int y) {
      return x % 49 < 2 || y < 2 ? Rgb{250, 250, 250} : Rgb{110, 100, 80};
    });
    // The pictures of the party's items: the potions and the sword.
    add("item8_1", 48, 46, [](int x, int y) {
      return (x - 23) * (x - 23) + (y - 23) * (y - 23) < 300 ? Rgb{200, 40, 40} : Rgb{40, 40, 40};
    });
    add("item1_1", 48, 46, [](int x, int y) { return x == y || x + 1 == y ? Rgb{220, 220, 230} : Rgb{40, 40, 40}; });
    folder.write("image/ui.qxo", formats::qxoPackage(members));
  }
  // The pixels of the figure's window on the back surface that are not `fill`.
  static int FigureWindowPixelsOtherThan(std::uint16_t fill) {
    int bits = 0, pitch = 0, count = 0;
    const auto* pixels = static_cast<const std::uint8_t*>(QxWorldLockSurface(&bits, &pitch));
    if (!pixels || bits != 16) return -1;
    for (int y = 66; y < 285; ++y)
      for (int x = 292; x < 434; ++x)
        count += (pixels[y * pitch + 2 * x] | pixels[y * pitch + 2 * x + 1] << 8) != fill ? 1 : 0;
    QxWorldUnlockSurface();
    return count;
  }
  platform::Image Present(bool clear) {
    QxSpriteDrawAll(0, clear ? 1 : 0);
    EXPECT_EQ(QxWorldPresent(), 0);
    return platform::headless::lastFrame();
  }
};

TEST_F(ScreenImageTest, TheStartMenuMatchesItsReference) {
  ASSERT_NE(game::GameUIOpenStartMenu(nullptr), nullptr);
  Step();
  Step();
  EXPECT_TRUE(testing_support::MatchesReference(Present(true), "start_menu.png", 8, 40));
}

// The figure stands upright and whole in the page's window, filling its height less a margin;
// the other tabs, as wide as their pictures, are drawn over the page, the role page's own hidden.
TEST_F(ScreenImageTest, TheRolePageWithTheHerosFigureAndTheOtherTabsMatchesItsReference) {
  folder.write("creature/walker.MCB", formats::mcbBinary(FigureModel(), {}));
  game::CGCBMixCreature hero("walker.MCB", 1, "creature");
  ASSERT_NE(hero.BaseNode(), 0);
  game::GameUISetContext(&hero);
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::GameUIOpenMainWnd(2));
  ASSERT_NE(window, nullptr);
  Step();
  game::CRolePage* page = window->RolePage();
  ASSERT_NE(page->FigureView(), 0);
  QxViewportSetBackground(page->FigureView(), 0.2f, 0.2f, 0.3f);
  QxViewportRender(page->FigureView(), 1, 1);  // the background alone: the figure shows only in its own pass
  page->RenderFigure();
  EXPECT_TRUE(testing_support::MatchesReference(Present(false), "role_page.png", 8, 40));
  game::GameUICloseScreen();
}

// The figure is drawn once the frame's clicks have been delivered: in the frame in which the
// fourth button closes the window (the battle's item window) or a hand-over takes the figure
// away, nothing of it is drawn over what lies under the window.
TEST_F(ScreenImageTest, TheFrameThatTakesTheFigureAwayDrawsNothingOfIt) {
  folder.write("creature/walker.MCB", formats::mcbBinary(FigureModel(), {}));
  game::CGCBMixCreature hero("walker.MCB", 1, "creature");
  ASSERT_NE(hero.BaseNode(), 0);
  game::GameUISetContext(&hero);
  constexpr std::uint16_t kUnder = 0x1234;
  const auto paintUnder = [] { testing_support::PaintBackSurface([](int, int) { return kUnder; }); };
  const struct {
    const char* what;
    int mode;
    bool handOver;
    int command;
  } ways[] = {{"the fourth button closes the battle's item window", 4, false, game::kUIResumePlay},
              {"a hand-over starts", 0, true, game::kUIScreenOpen}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    auto* window = dynamic_cast<game::CVunMainWnd*>(game::GameUIOpenMainWnd(way.mode));
    ASSERT_NE(window, nullptr);
    Step();
    paintUnder();
    Step();
    EXPECT_GT(FigureWindowPixelsOtherThan(kUnder), 1000) << "no figure while the window shows";
    if (way.handOver) {
      game::CRolePage* page = window->RolePage();
      const int slot = gameMain->itemPool->GetItemSlot(8, 1);
      const game::AmRect cell = page->ItemList()->Cells()[static_cast<std::size_t>(slot)]->GetScreenRect();
      press((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
      moveTo((cell.left + cell.right) / 2 + 1, (cell.top + cell.bottom) / 2 + 1);
      Step();
      ASSERT_NE(page->DraggedItem(), nullptr);
      window->SelectPage(game::CVunMainWnd::kFourthButton);
    } else {
      ClickOn(window->Tab(game::CVunMainWnd::kFourthButton));
    }
    paintUnder();
    EXPECT_EQ(Step(), way.command);
    EXPECT_EQ(FigureWindowPixelsOtherThan(kUnder), 0);
    game::GameUICloseScreen();
    release(0, 0);
    Step();
  }
}

}  // namespace
