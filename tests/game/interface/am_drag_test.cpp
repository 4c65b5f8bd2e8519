// Drag and drop: drag objects, containers and their agency's protocol, and the list view of
// containers.
#include "game/interface/am_container.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_scroll_bar.h"
#include "interface_fixture.h"

namespace {

using game::AmDragRecord;
using game::CAmContainer;
using game::CAmDragObj;
using game::CAmObject;

// An item icon: a copy of it serves as a placeholder.
class Icon : public CAmDragObj {
 public:
  Icon(int value, CAmObject* parent) : CAmDragObj("icon", 30, 30, value, parent) {}
  explicit Icon(const Icon& source) : CAmDragObj(source) {}
  CAmDragObj* Clone() override { return new Icon(*this); }
};

// A screen that completes drops as the game's screens do, and records the checks it sees.
class DropScreen : public interface_test::RecordingWnd {
 public:
  DropScreen() : RecordingWnd(1, nullptr) {}
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override {
    RecordingWnd::OnMessage(id, p1, p2, sender);
    if (id == game::AMM_DRAGOBJ_CHECK || id == game::AMM_DROPOBJ_CHECK)
      records.push_back(p1 ? *reinterpret_cast<const AmDragRecord*>(p1) : AmDragRecord{});
    if (id == game::AMM_DROPOBJ_CHECK && p1) {
      const auto& record = *reinterpret_cast<const AmDragRecord*>(p1);
      record.target->Put(record.dragged);
      record.source->Put(nullptr);
    }
    return 1;
  }
  std::vector<AmDragRecord> records;
};

class AmDragTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    picture("icon", 30, 30, [](int x, int) { return interface_test::Rgb{static_cast<std::uint8_t>(x * 8), 200, 0}; });
    picture("slot", 40, 40, [](int, int) { return interface_test::Rgb{60, 60, 60}; });
    screen = new DropScreen();
    agency = new game::CAmContainerAgency(0, screen);
    source = slot(20, 20);
    target = slot(100, 20);
    icon = new Icon(5, nullptr);
    source->Put(icon);  // centred: (25, 25) to (55, 55)
    frame();
  }
  CAmContainer* slot(int x, int y) {
    auto* made = new CAmContainer("slot", 40, 40, 0, 0);
    made->MoveTo(x, y);
    return made;
  }
  // Presses on the icon and drags it so that its corner lands at (x, y).
  void dragIconTo(int x, int y) {
    press(40, 40);
    moveTo(41, 41);  // the drag starts, 16 pixels from the icon's corner each way
    moveTo(x + 16, y + 16);
    frame();
  }
  int screenX(const CAmObject* object) const {
    int x = 0;
    object->GetScreenPosition(&x, nullptr);
    return x;
  }

  DropScreen* screen = nullptr;
  game::CAmContainerAgency* agency = nullptr;
  CAmContainer* source = nullptr;
  CAmContainer* target = nullptr;
  Icon* icon = nullptr;
};

TEST_F(AmDragTest, AContainerIsTargetedOnlyWhenMoreThanFortyPercentIsCovered) {
  auto* loose = new CAmDragObj("icon", 30, 30, 0, nullptr);  // 900 square pixels; 40 percent is 360
  struct Case {
    int x, y, overlaps;
  };
  for (const Case& c : {Case{110, 48, 0}, Case{110, 47, 1}, Case{140, 20, 0}, Case{70, 20, 0}}) {
    loose->MoveTo(c.x, c.y);
    EXPECT_EQ(target->Overlaps(loose), c.overlaps) << c.x << "," << c.y;
  }
  loose->MoveTo(105, 25);
  target->Show(0);
  EXPECT_EQ(target->Overlaps(loose), 0);
}

// The screen hears that the drag is over, as it hears a cancelled one: without a record.
TEST_F(AmDragTest, AnIconReleasedOverNoContainerGoesBackItsPlaceholderGoesAndTheScreenHearsIt) {
  dragIconTo(140, 80);
  EXPECT_EQ(agency->Dragged(), icon);
  ASSERT_NE(source->Placeholder(), nullptr);
  EXPECT_EQ(QxSpriteGetAlpha(source->Placeholder()->Sprite()), 0.5f);
  EXPECT_EQ(source->Content(), nullptr);
  EXPECT_EQ(screenX(icon), 140);
  EXPECT_EQ(game::AmDragActive, 1);
  release(155, 95);
  frame();
  EXPECT_EQ(source->Content(), icon);
  EXPECT_EQ(source->Placeholder(), nullptr);
  EXPECT_EQ(icon->Parent(), source);
  EXPECT_EQ(screenX(icon), 25);
  EXPECT_EQ(agency->Dragged(), nullptr);
  EXPECT_EQ(game::AmDragActive, 0);
  EXPECT_EQ(screen->Ids(), std::vector<int>({game::AMM_OBJ_SELECT, game::AMM_DROPOBJ_CHECK}));
  EXPECT_EQ(screen->received.back().p1, 0);
}

TEST_F(AmDragTest, ADropOnAContainerIsAskedOfTheScreenWithTheDragRecord) {
  dragIconTo(105, 25);
  release(120, 40);
  frame();
  EXPECT_EQ(screen->Ids(), std::vector<int>({game::AMM_OBJ_SELECT, game::AMM_DRAGOBJ_CHECK, game::AMM_DROPOBJ_CHECK}));
  ASSERT_EQ(screen->records.size(), 2u);
  EXPECT_EQ(screen->records[0].target, target);  // hovering
  const AmDragRecord& drop = screen->records[1];
  EXPECT_EQ(drop.source, source);
  EXPECT_EQ(drop.dragged, icon);
  EXPECT_EQ(drop.target, target);
  EXPECT_EQ(drop.targetContent, nullptr);
  EXPECT_EQ(target->Content(), icon);
  EXPECT_EQ(source->Content(), nullptr);
  EXPECT_EQ(source->Placeholder(), nullptr);
  EXPECT_EQ(screenX(icon), 105);
}

TEST_F(AmDragTest, ARightClickCancelsTheDragAndTheScreenHearsItWithoutARecord) {
  dragIconTo(140, 80);
  mouse(platform::msg::RButtonDown, 155, 95);
  frame();
  release(155, 95);
  EXPECT_EQ(screen->Ids().back(), game::AMM_DROPOBJ_CHECK);
  EXPECT_EQ(screen->received.back().p1, 0);
  EXPECT_EQ(source->Content(), icon);
  EXPECT_EQ(game::AmDragActive, 0);
}

TEST_F(AmDragTest, OnlyOneExclusiveDragAtATimeAndAFixedAxisNeverMoves) {
  dragIconTo(140, 80);
  auto* other = new CAmDragObj("icon", 30, 30, 0, nullptr);
  other->MoveTo(300, 300);
  other->BeginDrag(310, 310);
  EXPECT_EQ(other->IsDragging(), 0);
  other->SetExclusive(0);
  other->SetDragBounds(50, 40, 0, 1000);  // x fixed, y free
  other->BeginDrag(310, 310);
  EXPECT_EQ(other->IsDragging(), 1);
  other->DragTo(400, 500);
  int x = 0, y = 0;
  other->GetScreenPosition(&x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({300, 490}));
}

TEST_F(AmDragTest, ADragOutsideAnyContainerIsIgnoredAndEndsItsHold) {
  auto* loose = new CAmDragObj("icon", 30, 30, 0, agency);
  loose->MoveTo(300, 20);
  press(310, 30);
  moveTo(311, 31);
  EXPECT_EQ(game::AmDragActive, 1);
  frame();
  EXPECT_EQ(agency->Dragged(), nullptr);
  release(311, 31);
  frame();
  EXPECT_EQ(game::AmDragActive, 0);
}

// A drag's agency need not be the current one: another screen's agency, made over it (a window
// opened above), is current until it goes. The icon destroyed in the hand is forgotten by its own
// agency all the same; once the other has gone, its own is current again, and a slot made then
// joins it and takes a drop.
TEST_F(AmDragTest, AnIconDestroyedWhileDraggedIsForgottenByItsAgencyCurrentAgainOnceANewerHasGone) {
  dragIconTo(140, 80);
  auto* newer = new game::CAmContainerAgency(0, nullptr);
  ASSERT_EQ(game::AmCurrentAgency(), newer);
  game::AmDelete(icon);
  EXPECT_EQ(agency->Dragged(), nullptr);
  release(155, 95);
  frame();
  game::AmDelete(newer);
  EXPECT_EQ(game::AmCurrentAgency(), agency);
  CAmContainer* late = slot(200, 20);
  EXPECT_EQ(late->Parent(), agency);
  auto* other = new Icon(6, nullptr);
  target->Put(other);  // (105, 25) to (135, 55)
  press(120, 40);
  moveTo(121, 41);
  moveTo(220, 40);
  frame();
  release(220, 40);
  frame();
  EXPECT_EQ(late->Content(), other);
  EXPECT_EQ(game::AmDragActive, 0);
}

TEST_F(AmDragTest, ASlotWithFourPixelsOrLessShowingHides) {
  source->ClipTo({0, 640, 56, 480});  // rows 56 to 60 of the slot: 4 pixels
  EXPECT_EQ(source->IsDisabled(), 1);
  EXPECT_EQ(QxSpriteIsShown(source->Sprite()), 0);
  EXPECT_EQ(QxSpriteIsShown(icon->Sprite()), 0);
  EXPECT_EQ(icon->IsDisabled(), 1);
  source->ClipTo({0, 640, 55, 480});
  EXPECT_EQ(source->IsDisabled(), 0);
  EXPECT_EQ(QxSpriteIsShown(source->Sprite()), 1);
  EXPECT_EQ(QxSpriteIsShown(icon->Sprite()), 1);
  int top = 0, height = 0;
  QxSpriteGetSourceRect(source->Sprite(), nullptr, &top, nullptr, &height);
  EXPECT_EQ(std::vector<int>({top, height}), std::vector<int>({35, 5}));
}

TEST_F(AmDragTest, AListViewGrowsByRowsAndScrollsByCellsAndSubSteps) {
  auto* list = new game::CAmListView("plain", 200, 100, 0, screen, game::CAmListView::kVertical);
  list->MoveTo(0, 200);
  list->SetViewRect(10, 10, 160, 80);
  list->CreateCells("slot", 40, 40, 7);
  ASSERT_EQ(list->Cells().size(), 8u);
  EXPECT_EQ(list->Cells()[5]->Value(), 5);
  for (int i = 0; i < 3; ++i) list->PutFirstFree(new Icon(i, nullptr));
  EXPECT_EQ(list->CountFree(), 5);
  list->EnsureFree();  // (16 - 5) / 4 + 1 rows
  EXPECT_EQ(list->Rows(), 5);
  EXPECT_EQ(list->CountFree(), 17);
  auto* far = new Icon(9, nullptr);
  EXPECT_EQ(list->PutAt(far, 25), list->Cells()[25]);  // (25 - 20 + 1) / 4 + 1 more rows
  EXPECT_EQ(list->Cells().size(), 28u);
  EXPECT_EQ(list->FindSame(far), nullptr);

  // Rows below the view are hidden until scrolled to.
  EXPECT_EQ(QxSpriteIsShown(list->Cells()[8]->Sprite()), 0);
  list->OnMessage(game::AMM_SCROLLING, 1, 2, nullptr);  // not from a bar of value 1: only clips
  EXPECT_EQ(list->ScrollOffset(), 0);
  auto* fromBar = new CAmObject(1);
  list->OnMessage(game::AMM_SCROLLING, 1, 2, fromBar);
  EXPECT_EQ(list->ScrollOffset(), 40 + 2 * 40 / 5);
  EXPECT_EQ(QxSpriteIsShown(list->Cells()[0]->Sprite()), 0);
  EXPECT_EQ(QxSpriteIsShown(list->Cells()[8]->Sprite()), 1);

  // A list without cells takes nothing.
  auto* empty = new game::CAmListView("plain", 200, 100, 0, screen, game::CAmListView::kVertical);
  auto* refused = new Icon(0, nullptr);
  EXPECT_EQ(empty->PutAt(refused, 0), nullptr);
  EXPECT_EQ(empty->PutAfterLast(refused), nullptr);
  empty->AddRows(3);
  EXPECT_TRUE(empty->Cells().empty());
}

}  // namespace
