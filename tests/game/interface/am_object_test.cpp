// Toolkit objects: the tree and its depths, hit tests, post-order delivery, message queueing
// and delivery, destruction, and the tracked allocation with its exit sweep.
#include <new>

#include "game/interface/am_tracked_allocation.h"
#include "interface_fixture.h"

namespace {

using game::AmMessageId;
using game::CAmObject;
using interface_test::RecordingWnd;

class AmObjectTest : public interface_test::ToolkitTest {};

// Messages carry addresses (the drag record, senders) in full.
static_assert(sizeof(game::AmMessage::p1) == sizeof(void*) && sizeof(game::AmMessage::p2) == sizeof(void*));

// An object that takes keys when asked to and records who was offered one.
class KeyTaker : public CAmObject {
 public:
  KeyTaker(int value, CAmObject* parent, int takes, std::vector<int>* offered)
      : CAmObject(nullptr, 10, 10, value, parent, 0), takes_(takes), offered_(offered) {}
  int OnKey(int, int) override {
    offered_->push_back(Value());
    return takes_;
  }

 private:
  int takes_;
  std::vector<int>* offered_;
};

// An object that posts one message of its own when it receives one with a given id.
class Relay : public CAmObject {
 public:
  Relay(CAmObject* parent, int onId, int postId) : CAmObject(nullptr, 4, 4, 0, parent, 0), onId_(onId), postId_(postId) {}
  int OnMessage(int id, std::intptr_t, std::intptr_t, CAmObject*) override {
    if (id == onId_) PostMessage(postId_, 0, 0, this);
    return id == onId_;
  }

 private:
  int onId_, postId_;
};

TEST_F(AmObjectTest, DeepAttachGoesAboveTheWholeSubtreeAndDepthsAnchorAtTheCentre) {
  auto* window = new RecordingWnd(1, nullptr);
  CAmObject* chain = window;
  for (int depth = 1; depth <= 7; ++depth) chain = new CAmObject(nullptr, 10, 10, depth, chain, 0);
  EXPECT_EQ(window->GetMaxDepth(), 7);
  auto* top = new CAmObject(nullptr, 30, 20, 0, nullptr, 0);
  auto* child = new CAmObject(nullptr, 6, 6, 0, top, 0);
  top->AttachWithSprite(window, 1);
  EXPECT_EQ(top->Depth(), 8);
  EXPECT_EQ(child->Depth(), 9);
  // The sprite draws at the depth, sorted at its centre.
  top->MoveTo(100, 50);
  int x = 0, y = 0, depth = 0;
  QxSpriteGetDrawPosition(top->Sprite(), &x, &y, &depth);
  EXPECT_EQ(std::vector<int>({x, y, depth}), std::vector<int>({100 + 15, 50 + 10, 8}));
  // A shallow attach sits one below its parent.
  child->AttachTo(window, 0);
  EXPECT_EQ(child->Depth(), 1);
}

TEST_F(AmObjectTest, HitTestsIncludeAllFourBordersAndFailWhenDisabled) {
  auto* object = new CAmObject(nullptr, 10, 5, 0, nullptr, 0);
  object->MoveTo(20, 30);
  struct Case {
    int x, y, hit;
  };
  for (const Case& c : {Case{20, 30, 1}, Case{30, 35, 1}, Case{31, 35, 0}, Case{30, 36, 0}, Case{19, 30, 0}})
    EXPECT_EQ(object->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  const game::AmRect rect = object->GetScreenRect();
  EXPECT_EQ(std::vector<int>({rect.left, rect.right, rect.top, rect.bottom}), std::vector<int>({20, 30, 30, 35}));
  object->SetDisabled(1);
  EXPECT_EQ(object->HitTest(25, 32), 0);
  // Show does nothing while disabled.
  object->Show(0);
  EXPECT_EQ(object->IsVisible(), 1);
  EXPECT_EQ(QxSpriteIsShown(object->Sprite()), 0);  // a sprite without images starts hidden
}

TEST_F(AmObjectTest, ShowTreeKeepsVisibleFlagsAndClipRectsAreInclusive) {
  picture("tile", 20, 20, [](int, int) { return interface_test::Rgb{1, 2, 3}; });
  auto* parent = new CAmObject("tile", 20, 20, 0, nullptr, 0);
  auto* child = new CAmObject("tile", 20, 20, 0, parent, 0);
  child->Show(0);
  parent->ShowTree(1);
  EXPECT_EQ(QxSpriteIsShown(parent->Sprite()), 1);
  EXPECT_EQ(QxSpriteIsShown(child->Sprite()), 0);
  EXPECT_EQ(child->IsVisible(), 0);
  parent->MoveTo(100, 100);
  child->MoveTo(5, 0);
  child->SetClipRect(107, 102, 110, 119);
  int rect[4] = {};
  QxSpriteGetSourceRect(child->Sprite(), &rect[0], &rect[1], &rect[2], &rect[3]);
  EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>({2, 2, 4, 18}));
}

TEST_F(AmObjectTest, KeysGoToChildrenFirstAndStopAtTheFirstTaker) {
  std::vector<int> offered;
  auto* window = new RecordingWnd(1, nullptr);
  auto* parent = new KeyTaker(10, window, 1, &offered);
  new KeyTaker(11, parent, 1, &offered);
  new KeyTaker(12, parent, 0, &offered);
  frame();  // the window enters the stack
  keyDown('K');
  EXPECT_EQ(offered, std::vector<int>({11}));
  EXPECT_EQ(window->keys, std::vector<int>{});  // the window was not asked either
  EXPECT_EQ(game::AmInputConsumed, 0);         // cleared after the dispatch
  keyUp('K');
  keyDown('K');
  EXPECT_EQ(offered, std::vector<int>({11, 11}));
}

TEST_F(AmObjectTest, TheFirstHundredMessagesArriveInOrderAndTheRestIsLost) {
  auto* window = new RecordingWnd(1, nullptr);
  auto* control = new CAmObject(nullptr, 4, 4, 0, window, 0);
  for (int i = 0; i < 101; ++i) control->PostMessage(game::AMM_USER + i, i, -i, control);
  frame();
  ASSERT_EQ(window->received.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(window->received[static_cast<std::size_t>(i)].id, game::AMM_USER + i);
    EXPECT_EQ(window->received[static_cast<std::size_t>(i)].p2, -i);
  }
  EXPECT_EQ(game::AmCurrentWindowManager()->PendingMessages(), 0u);
}

TEST_F(AmObjectTest, APostDuringDeliveryArrivesInTheSamePassAndNeverReachesItsSender) {
  auto* window = new RecordingWnd(1, nullptr);
  auto* relay = new Relay(window, game::AMM_USER, game::AMM_USER + 1);
  auto* source = new CAmObject(nullptr, 4, 4, 0, relay, 0);
  source->PostMessage(game::AMM_USER, 0, 0, source);     // the relay handles it and posts again
  relay->PostMessage(game::AMM_USER, 0, 0, relay);       // the relay is not offered its own
  frame();
  EXPECT_EQ(window->Ids(), std::vector<int>({game::AMM_USER, game::AMM_USER + 1}));
  EXPECT_EQ(window->received[1].sender, relay);
}

TEST_F(AmObjectTest, ADestroyedObjectsMessagesAreSkippedByIdentityNotByAddress) {
  auto* window = new RecordingWnd(1, nullptr);
  auto* doomed = new CAmObject(nullptr, 4, 4, 0, window, 0);
  doomed->PostMessage(game::AMM_BUTTONUP, 0, 0, doomed);
  delete doomed;
  // A new object built where an old one was keeps its own messages.
  alignas(CAmObject) unsigned char place[sizeof(CAmObject)];
  auto* first = ::new (place) CAmObject(nullptr, 4, 4, 1, window, 0);
  first->PostMessage(game::AMM_BUTTONDOWN, 0, 0, first);
  first->~CAmObject();
  auto* second = ::new (place) CAmObject(nullptr, 4, 4, 2, window, 0);
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  second->PostMessage(game::AMM_MOUSEHOVER, 0, 0, second);
  frame();
  EXPECT_EQ(window->Ids(), std::vector<int>({game::AMM_MOUSEHOVER}));
  second->~CAmObject();
}

TEST_F(AmObjectTest, DestroyingAParentLeavesItsChildrenAsRootsOnTheScreen) {
  auto* parent = new CAmObject(nullptr, 10, 10, 0, nullptr, 0);
  auto* child = new CAmObject(nullptr, 4, 4, 0, parent, 0);
  parent->MoveTo(50, 60);
  child->MoveTo(1, 2);
  delete parent;
  EXPECT_EQ(child->Parent(), nullptr);
  int x = 0, y = 0;
  QxSpriteGetAbsolutePosition(child->Sprite(), &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({1, 2}));
  delete child;
}

// Objects that record their destruction; an owner deletes the piece it holds.
std::vector<std::string> destroyed;
class Piece : public CAmObject {
 public:
  explicit Piece(int value) : CAmObject(nullptr, 4, 4, value, nullptr, 0) {}
  ~Piece() override { destroyed.push_back("piece " + std::to_string(Value())); }
};
class Owner : public CAmObject {
 public:
  explicit Owner(int value) : CAmObject(nullptr, 4, 4, value, nullptr, 0) {}
  ~Owner() override {
    destroyed.push_back("owner " + std::to_string(Value()));
    game::AmDelete(piece);
  }
  CAmObject* piece = nullptr;
};

TEST_F(AmObjectTest, TheExitSweepDestroysEveryObjectOnceWhateverOrderItsOwnerCameIn) {
  game::AmSweepTrackedObjects();  // the manager's own objects go first
  EXPECT_EQ(game::AmTrackedBlockCount(), 0u);
  destroyed.clear();
  auto* pieceFirst = new Piece(1);  // swept before its owner, which then must not delete it again
  (new Owner(1))->piece = pieceFirst;
  auto* ownerFirst = new Owner(2);  // deletes its piece itself
  ownerFirst->piece = new Piece(2);
  new Piece(3);
  EXPECT_EQ(game::AmTrackedBlockCount(), 5u);
  game::AmSweepTrackedObjects();
  EXPECT_EQ(game::AmTrackedBlockCount(), 0u);
  EXPECT_EQ(destroyed, std::vector<std::string>({"piece 1", "owner 1", "owner 2", "piece 2", "piece 3"}));
}

TEST_F(AmObjectTest, TheExitSweepAfterTheEngineStoppedMakesNoEngineCalls) {
  auto* window = new RecordingWnd(1, nullptr);
  new CAmObject(nullptr, 4, 4, 0, window, 0);
  frame();
  QxEngineShutdown(1);
  game::AmSweepTrackedObjects();
  EXPECT_EQ(game::AmTrackedBlockCount(), 0u);
  EXPECT_EQ(game::AmCurrentWindowManager(), nullptr);
  EXPECT_TRUE(game::AmEngineCallsAllowed());
}

}  // namespace
