/*
 * Builds a tree of sprite windows, each with images, text areas, children and frame timers. A
 * top-level window registers with the kernel, which gives its layer; a child takes its layer from
 * its parent's counter. Each window's draw key adds its own layer, shifted by depth, to its
 * parent's key, so children draw above their parent. Mouse codes go down to the topmost visible
 * child under the point, made local at each level, while SendMessageTo searches the tree for one
 * target.
 */
#include "game/interface/sprite_wnd.h"

#include <algorithm>

#include "engine/assets/qx_images.h"
#include "engine/core/qx_unloadable.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/sprite_images.h"

namespace game::vkt {
namespace {

// Only these codes take the hit-tested route; kMsgMouse8 and kMsgMouse40 pass this check, but
// WindowProc answers them with 0.
bool SpIsRoutedMouseCode(int code) {
  switch (code) {
    case kMsgMouseMove:
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgMouse8:
    case kMsgMouse10:
    case kMsgMouse20:
    case kMsgMouse40:
      return true;
    default:
      return false;
  }
}

// A layer shifted to the bits of its depth: bits 24-31 at the top level, then 16-23, 8-15.
std::uint32_t SpShiftedLayer(int layer, int depth) {
  // Depth 0 shifts by 24, depth 1 by 16, depth 2 by 8 and deeper by none: layer 5 at depth 1 gives
  // 0x00050000.
  const int shift = std::max(0, 24 - 8 * depth);
  return static_cast<std::uint32_t>(layer) << shift;
}

}  // namespace

CSpriteWnd::CSpriteWnd() { CSpriteWnd::Reset(); }

CSpriteWnd::~CSpriteWnd() {
  Unlink();
  CSpriteWnd::Destroy();
}

void CSpriteWnd::Unlink() {
  if (parent_) parent_->RemoveChild(this);
  // Children are orphaned, not destroyed, so they never call back into this window.
  for (CSpriteWnd* child : children_) child->parent_ = nullptr;
  children_.clear();
  hoveredChild_ = nullptr;
  CSpKernel& kernel = SpKernel();
  // While the kernel itself is being torn down, its lists are left alone.
  if (kernel.IsDestroying()) return;
  kernel.RemoveWindow(this);
  kernel.ForgetWindow(this);
}

int CSpriteWnd::SetDescriptor(int x, int y, int width, int height, int style, CSpriteWnd* parent) {
  if (x < 0 || y < 0 || width < 0 || height < 0) return 0;
  // Coordinates are relative to the parent, and the window must fit inside it.
  if (parent && (parent->width_ < x + width || parent->height_ < y + height)) return 0;
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  id_ = kNoId;
  style_ = style;
  // AddChild pre-increments this, so the first child gets layer 2 and layer 1 is left for the text
  // areas.
  childCounter_ = 1;
  if (style & kStyleVisible) {
    status_ |= kVisible;
  } else {
    status_ &= static_cast<std::uint16_t>(~kVisible);
  }
  if (parent) {
    parent->AddChild(this);
    return 1;
  }
  // If the kernel refuses a top-level window, this fails with the fields already set.
  if (!SpKernelAddWindow(this)) return 0;
  int layer = 0;
  SpKernelGetLayer(this, &layer);
  depth_ = 0;
  SetLayer(layer);
  return 1;
}

int CSpriteWnd::AddImage(QxHandle* handle, const char* picture, std::uint32_t fillColor) {
  if (!handle || !picture) return 0;
  if (*picture) {
    *handle = CreatePictureSprite(picture, 0, width_, height_);
    // The picture is cut into one cell of the window's size; a picture smaller than the window
    // holds none, so it is reported once and dropped.
    if (*handle && !HoldsWholeCell(*handle)) {
      QxTellUnloadableFileOnce(QxPictureFind(picture).file);
      DestroySprite(*handle);
      return 0;
    }
  } else {
    *handle = CreateBlankSprite(width_, height_);
    int rgb[3];
    SplitColor(fillColor, rgb, 3);
    QxSpriteFrameFill(*handle, 0, rgb[0], rgb[1], rgb[2]);
  }
  if (!*handle) return 0;
  // The handle's address is stored, not its value; adding the same handle again does not register
  // it twice.
  if (std::find(images_.begin(), images_.end(), handle) == images_.end()) images_.push_back(handle);
  QxSpriteSetAnchor(*handle, 0, 0, GetDrawKey());
  return 1;
}

int CSpriteWnd::OnMouseMessage(int code, int x, int y, std::intptr_t value, CSpriteWnd* target) {
  if (!SpIsRoutedMouseCode(code)) return 0;
  // x and y arrive in the parent's space. Parent at (100, 50), child at (10, 10) sized 20 by 20:
  // point (115, 65) becomes (15, 15), which is inside the child, and the child makes it (5, 5).
  x -= x_;
  y -= y_;
  if (PreTranslateMouse(code, x, y, value)) return 1;
  CSpriteWnd* hit = HitTestChildren(x, y);
  // The previous hovered child is told it was left only when the hit changes and that child is
  // enabled.
  if (hoveredChild_ && hoveredChild_ != hit && hoveredChild_->Has(kEnabled))
    hoveredChild_->SendMessageTo(kMsgMouseLeave, 0, 0, 0, hoveredChild_);
  if (hit) {
    hoveredChild_ = hit;
    return hit->OnMouseMessage(code, x, y, value, target);
  }
  hoveredChild_ = nullptr;
  const int dragId = SpKernelGetDragId();
  // During a drag, only a window whose acceptId_ matches the drag id handles the code.
  if (dragId != 0 && dragId != acceptId_) return 0;
  return WindowProc(code, x, y, 0);
}

int CSpriteWnd::SendMessageTo(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
                              CSpriteWnd* target) {
  if (target == this) return WindowProc(code, value1, value2, value3);
  // The walk uses a copy, since a handler may add or remove children.
  const std::vector<CSpriteWnd*> children = children_;
  for (CSpriteWnd* child : children)
    if (child->SendMessageTo(code, value1, value2, value3, target) == 1) return 1;
  return 0;
}

int CSpriteWnd::WindowProc(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t) {
  const int x = static_cast<int>(value1), y = static_cast<int>(value2);
  switch (code) {
    case kMsgMouseMove:
      OnMouseMove(x, y);
      return 1;
    case kMsgLButtonDown:
      OnLButtonDown(x, y);
      return 1;
    case kMsgLButtonUp:
      OnLButtonUp(x, y);
      return 1;
    case kMsgMouse10:
      OnMouseMessage10(x, y);
      return 1;
    case kMsgMouse20:
    case kMsgConsumed100:
      return 1;
    case kMsgMouseEnter:
      OnMouseEnter();
      return 1;
    case kMsgMouseLeave:
      OnMouseLeave();
      return 1;
    case kMsgBringChildToTop:
      BringChildToTop(reinterpret_cast<CSpriteWnd*>(value1));
      return 1;
    case kMsgClicked:
      OnClicked(value1, value2);
      return 1;
    case kMsgCommand:
      OnCommand7(value1, value2);
      return 1;
    case kMsgReleaseNotify:
      SetReleaseState(value1, value2);
      return 1;
    default:
      return 0;
  }
}

// Lets a derived window take a mouse code before its children see it; the base takes none.
int CSpriteWnd::PreTranslateMouse(int, int, int, std::intptr_t) { return 0; }

void CSpriteWnd::NotifyChildren() {
  for (CSpriteWnd* child : children_) child->NotifyChildren();
}

int CSpriteWnd::Create(const char* picture, int x, int y, int width, int height, int style, CSpriteWnd* parent) {
  if (!SetDescriptor(x, y, width, height, style, parent)) return 0;
  // A null picture gives a window with no image.
  if (!picture) return 1;
  AddImage(&mainImage_, picture, backColor_);
  // A blank image keyed by its own fill colour shows nothing.
  if (!*picture) SetColorKey(&mainImage_, backColor_, 1);
  UpdateSpritePositions();
  QxSpriteShow(mainImage_, Has(kVisible) ? 1 : 0);
  return 1;
}

void CSpriteWnd::Reset() {
  // Images, texts and event sounds are not cleared here; Destroy releases the images and texts
  // first.
  status_ = kVisible | kEnabled;
  mainImage_ = 0;
  id_ = 0;
  style_ = 0;
  x_ = y_ = width_ = height_ = 0;
  depth_ = 0;
  layer_ = 0;
  childCounter_ = 0;
  parent_ = nullptr;
  hoveredChild_ = nullptr;
  frameState_ = kFrameIdle;
  runningTimer_ = nullptr;
  callCount_ = 0;
  timers_.clear();
  children_.clear();
}

void CSpriteWnd::Destroy() {
  DestroyImages();
  texts_.clear();
  Reset();
}

void CSpriteWnd::UpdateTree(int frames) {
  Update(frames);
  const std::vector<CSpriteWnd*> children = children_;
  // Parents update before their children; the copy guards against changes made by a callback.
  for (CSpriteWnd* child : children) child->UpdateTree(frames);
}

void CSpriteWnd::Update(int frames) { RunFrameCallback(frames); }

int CSpriteWnd::RunFrameCallback(int) {
  // Returns 1 when nothing ran and 0 after a call.
  if (!runningTimer_ || frameState_ != kFrameRunning) return 1;
  const int count = callCount_++;
  const int keepRunning = runningTimer_->proc(count, this);
  // The callback may stop or restart the timer, so the state is replaced only while it is still
  // running. A callback that returns 0 on its third call finishes the timer, and it is not called
  // again.
  if (frameState_ == kFrameRunning) frameState_ = keepRunning ? kFrameRunning : kFrameFinished;
  return 0;
}

void CSpriteWnd::Enable(int flag) {
  // Without a main image, or when already in the requested state, nothing changes, children
  // included.
  if (!mainImage_ || Has(kEnabled) == (flag != 0)) return;
  if (flag) {
    status_ |= kEnabled;
  } else {
    status_ &= static_cast<std::uint16_t>(~kEnabled);
  }
  // Text is redrawn over the image in the normal or disabled state, without clearing it first.
  for (const auto& text : texts_) text->SetEnabled(flag);
  for (CSpriteWnd* child : children_) child->Enable(flag);
}

void CSpriteWnd::Show(int flag) {
  QxSpriteShow(mainImage_, flag ? 1 : 0);
  if (flag) {
    status_ |= kVisible;
  } else {
    status_ &= static_cast<std::uint16_t>(~kVisible);
  }
  for (const auto& text : texts_) text->Show(flag);
  // Children and texts follow the flag whatever their own state.
  for (CSpriteWnd* child : children_) child->Show(flag);
}

int CSpriteWnd::SetImageName(const char* baseName) {
  if (!baseName) return 0;
  DestroyImages();
  // Base name "btn" loads "btn00", after every registered image has been destroyed.
  const int made = AddImage(&mainImage_, (std::string(baseName) + "00").c_str(), backColor_);
  UpdateSpritePositions();
  return made;
}

void CSpriteWnd::UpdateSpritePositions() {
  int x = 0, y = 0;
  GetScreenOffset(&x, &y);
  for (QxHandle* image : images_) QxSpriteSetPosition(*image, x, y);
  for (const auto& text : texts_) text->UpdatePosition(x, y);
  for (CSpriteWnd* child : children_) child->UpdateSpritePositions();
}

void CSpriteWnd::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  UpdateSpritePositions();
}

void CSpriteWnd::SetBackColor(std::uint32_t color, int enable) {
  if (!mainImage_) return;
  backColor_ = color;
  SetColorKey(&mainImage_, color, enable);
}

void CSpriteWnd::OnMouseMove(int, int) {
  // A window the mouse moves into without an enter message still becomes hovered.
  if (Has(kEnabled) && !Has(kHovered)) OnMouseEnter();
}

void CSpriteWnd::OnLButtonDown(int, int) {
  status_ |= kPressed;
  // A drop-style window runs OnDrop when the kernel's drag id equals acceptId_; otherwise a
  // latch-style window latches.
  if ((style_ & kStyleDrop) && SpKernelGetDragId() == acceptId_) {
    OnDrop();
  } else if (style_ & kStyleLatch) {
    SetLatch();
  }
  PlayEventSound(kSoundPress);
}

void CSpriteWnd::OnLButtonUp(int x, int y) {
  // A click counts only when the press began on this window.
  if (!Has(kPressed)) return;
  status_ &= static_cast<std::uint16_t>(~kPressed);
  OnClicked(x, y);
}

void CSpriteWnd::OnMouseEnter() {
  status_ |= kHovered;
  // Coming back while pressed cancels the release notification set on leaving, so releasing here
  // clicks.
  if (Has(kPressed) && SpKernelGetReleaseWindow() == this) SpKernelSetReleaseNotify(nullptr, 0, 0, 0);
  PlayEventSound(kSoundEnter);
}

void CSpriteWnd::OnMouseLeave() {
  status_ &= static_cast<std::uint16_t>(~kHovered);
  if (CSpriteWnd* child = hoveredChild_) {
    hoveredChild_ = nullptr;
    child->SendMessageTo(kMsgMouseLeave, 0, 0, 0, child);
  }
  // The values 3 and 0 are the pair SetReleaseState takes to clear kPressed.
  if (Has(kPressed)) SpKernelSetReleaseNotify(this, kMsgLButtonUp, 3, 0);
}

void CSpriteWnd::PlayEventSound(int event) {
  const auto found = eventSounds_.find(event);
  if (found != eventSounds_.end()) SpKernelPlaySound(found->second, 0);
}

int CSpriteWnd::CreateWithId(int x, int y, int width, int height, int style, int id, CSpriteWnd* parent) {
  if (parent && !parent->IsIdUnique(id)) return 0;
  if (!SetDescriptor(x, y, width, height, style, parent)) return 0;
  // SetDescriptor sets kNoId, so the id is stored after it.
  id_ = id;
  return 1;
}

void CSpriteWnd::DestroyTree() {
  if (parent_) parent_->RemoveChild(this);
  const std::vector<CSpriteWnd*> children = children_;
  // Children are handled depth-first over a copy, since each one removes itself from children_;
  // windows are emptied, not deleted.
  for (CSpriteWnd* child : children) child->DestroyTree();
  CSpKernel& kernel = SpKernel();
  if (!kernel.IsDestroying()) {
    kernel.RemoveWindow(this);
    kernel.ForgetWindow(this);
  }
  Destroy();
}

void CSpriteWnd::AddChild(CSpriteWnd* child) {
  if (!child || std::find(children_.begin(), children_.end(), child) != children_.end()) return;
  children_.push_back(child);
  child->parent_ = this;
  child->depth_ = depth_ + 1;
  // The child's depth is one more than its parent's, so its layer sits one byte lower in the draw
  // key.
  child->SetLayer(++childCounter_);
}

void CSpriteWnd::RemoveChild(CSpriteWnd* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  child->SetLayer(childCounter_);
  children_.erase(found);
  // The next child added reuses the freed counter value.
  --childCounter_;
  child->parent_ = nullptr;
  if (hoveredChild_ == child) hoveredChild_ = nullptr;
}

void CSpriteWnd::BringChildToTop(CSpriteWnd* child) {
  if (!child || std::find(children_.begin(), children_.end(), child) == children_.end()) return;
  // Layers 2, 3 and 4 with the child at 2: the others become 2 and 3, and the child takes 4.
  const int layer = child->layer_;
  for (CSpriteWnd* other : children_)
    if (other != child && other->layer_ > layer) other->SetLayer(other->layer_ - 1);
  child->SetLayer(childCounter_);
}

void CSpriteWnd::SetLayer(int layer) {
  layer_ = layer;
  const int key = GetDrawKey();
  for (QxHandle* image : images_) QxSpriteSetAnchor(*image, 0, 0, key);
  for (const auto& text : texts_) text->SetDrawKey(GetTextDrawKey());
  // Children keep their layer but recompute their keys, since the parent's key is part of theirs.
  for (CSpriteWnd* child : children_) child->SetLayer(child->layer_);
}

int CSpriteWnd::GetDrawKey() const {
  const std::uint32_t parentKey = parent_ ? static_cast<std::uint32_t>(parent_->GetDrawKey()) : 0;
  // A top-level window with layer 5 gives 0x05000000; its child with layer 3 gives 0x05030000.
  return static_cast<int>(SpShiftedLayer(layer_, depth_) + parentKey);
}

// Adds layer 1 one byte lower: 0x05010000 for that top-level window, which is above its images and
// below its children, whose layers start at 2.
int CSpriteWnd::GetTextDrawKey() const { return static_cast<int>(static_cast<std::uint32_t>(GetDrawKey()) + SpShiftedLayer(1, depth_ + 1)); }

void CSpriteWnd::GetScreenOffset(int* x, int* y) const {
  int sumX = 0, sumY = 0;
  for (const CSpriteWnd* window = this; window; window = window->parent_) {
    sumX += window->x_;
    sumY += window->y_;
  }
  if (x) *x = sumX;
  if (y) *y = sumY;
}

bool CSpriteWnd::ContainsPoint(int x, int y) const {
  // The range is half-open and in the parent's space: x_ 10 with width 20 holds x from 10 to 29.
  return x >= x_ && x < x_ + width_ && y >= y_ && y < y_ + height_;
}

CSpriteWnd* CSpriteWnd::HitTestChildren(int x, int y) const {
  CSpriteWnd* hit = nullptr;
  for (CSpriteWnd* child : children_) {
    if (!child->Has(kVisible) || !child->ContainsPoint(x, y)) continue;
    // The highest draw key wins, and on a tie the earlier child stays; the enabled state is not
    // checked.
    if (!hit || child->GetDrawKey() > hit->GetDrawKey()) hit = child;
  }
  return hit;
}

void CSpriteWnd::SetReleaseState(std::intptr_t value1, std::intptr_t value2) {
  // Only value 3 changes the pressed bit, here and in each text area's state bits; every call
  // clears the kernel's notification.
  if (value1 == 3) {
    if (value2) {
      status_ |= kPressed;
    } else {
      status_ &= static_cast<std::uint16_t>(~kPressed);
    }
    for (const auto& text : texts_) {
      const std::uint8_t bits = text->StateBits();
      text->SetStateBits(value2 ? bits | kPressed : bits & static_cast<std::uint8_t>(~kPressed));
    }
  }
  SpKernelSetReleaseNotify(nullptr, 0, 0, 0);
}

bool CSpriteWnd::IsIdUnique(int id) const {
  return std::none_of(children_.begin(), children_.end(), [id](const CSpriteWnd* child) { return child->id_ == id; });
}

void CSpriteWnd::DestroyImages() {
  for (QxHandle* image : images_) DestroySprite(*image);
  images_.clear();
}

void CSpriteWnd::SetColorKey(QxHandle* image, std::uint32_t color, int enable) {
  int rgb[3];
  SplitColor(color, rgb, 3);
  if (image) {
    QxSpriteSetColorKey(*image, rgb[0], rgb[1], rgb[2], enable);
    return;
  }
  for (QxHandle* each : images_) QxSpriteSetColorKey(*each, rgb[0], rgb[1], rgb[2], enable);
}

CSpriteText* CSpriteWnd::CreateText(int x, int y, int width, int height) {
  auto text = std::make_unique<CSpriteText>();
  // texts_ owns the area, and the returned pointer stays valid until Destroy.
  if (!text->Create(x, y, width, height, 1, this)) return nullptr;
  texts_.push_back(std::move(text));
  return texts_.back().get();
}

int CSpriteWnd::AddTextLine(const char* text, const CSpriteText::TEXTDESC& desc) {
  if (texts_.empty()) return 0;
  CSpriteText& area = *texts_.back();
  // Lines go into the most recently created area and are added there when missing.
  if (!area.FindLine(desc.id)) area.AddLine(desc.id);
  return area.SetLine(text, desc);
}

// The first area holding the line takes the text; returns 0 when no area has it.
int CSpriteWnd::SetTextString(const char* text, int lineId) {
  for (const auto& area : texts_)
    if (area->FindLine(lineId)) return area->SetLineString(text, lineId);
  return 0;
}

int CSpriteWnd::AddTimer(const TimerEntry& entry) {
  // A missing callback or an id already present is refused; the map stores a copy of the entry.
  if (!entry.proc || timers_.count(entry.id)) return 0;
  timers_.emplace(entry.id, entry);
  return 1;
}

int CSpriteWnd::StartTimer(int id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return 0;
  runningTimer_ = &found->second;
  frameState_ = kFrameRunning;
  // The first callback receives count 1.
  callCount_ = 1;
  return 1;
}

void CSpriteWnd::StopTimer() {
  frameState_ = kFrameIdle;
  callCount_ = 0;
  runningTimer_ = nullptr;
}

}  // namespace game::vkt
