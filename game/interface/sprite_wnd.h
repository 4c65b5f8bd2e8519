// The sprite window: a rectangle of engine 2D images with child windows, text areas, frame
// procedures and event sounds. Top-level windows are registered with the kernel
// (sp_kernel.h), which orders them in layers and feeds them the mouse; a window routes the
// mouse on to the child under it. Every image draws at the window's draw key: its layer
// shifted left by 24 - 8 x depth, plus the parent's key, so that children draw in front of
// their parent and later layers in front of earlier ones.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/interface/sp_kernel.h"
#include "game/interface/sprite_text.h"

namespace game::vkt {

class CSpriteWnd {
 public:
  // Status bits.
  static constexpr std::uint16_t kEnabled = 1 << 0;
  static constexpr std::uint16_t kHovered = 1 << 2;
  static constexpr std::uint16_t kPressed = 1 << 3;
  static constexpr std::uint16_t kVisible = 1 << 7;
  static constexpr std::uint16_t kLatched = 1 << 10;
  // Styles.
  static constexpr int kStyleVisible = 0x2;
  static constexpr int kStyleLatch = 0x8;
  static constexpr int kStyleDrop = 0x10;
  static constexpr int kStyleTopMost = 0x20;
  static constexpr int kStyleCheckable = 0x20000;
  static constexpr int kNoId = 0x10001;
  // Event sounds.
  static constexpr int kSoundEnter = 1;
  static constexpr int kSoundPress = 2;

  // A frame procedure takes the call count and the window; non-zero keeps it running.
  using FrameProc = int (*)(int count, CSpriteWnd* window);
  struct TimerEntry {
    int id = 0;
    int period = 0;
    FrameProc proc = nullptr;
  };
  enum FrameState { kFrameIdle = 0, kFrameRunning = 1, kFrameFinished = 2 };

  CSpriteWnd();
  // Leaves the parent and the kernel, forgets the children, then Destroy.
  virtual ~CSpriteWnd();
  CSpriteWnd(const CSpriteWnd&) = delete;
  CSpriteWnd& operator=(const CSpriteWnd&) = delete;

  virtual int SetDescriptor(int x, int y, int width, int height, int style, CSpriteWnd* parent);
  // A picture at the window's size, a blank image filled with the colour for an empty name,
  // nothing for null; the handle variable joins the window's images. A picture smaller than the
  // window (not one whole cell of its size) cannot be drawn: it makes no image and is told once a
  // run by its file, the window made without it as without a missing picture.
  virtual int AddImage(QxHandle* handle, const char* picture, std::uint32_t fillColor);
  virtual int OnMouseMessage(int code, int x, int y, std::intptr_t value, CSpriteWnd* target);
  virtual int SendMessageTo(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
                            CSpriteWnd* target);
  virtual int WindowProc(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);
  virtual int PreTranslateMouse(int code, int x, int y, std::intptr_t value);
  virtual void NotifyChildren();
  virtual int Create(const char* picture, int x, int y, int width, int height, int style, CSpriteWnd* parent);
  virtual void Reset();
  virtual void Destroy();
  virtual void Idle() {}
  virtual void UpdateTree(int frames);
  virtual void Update(int frames);
  virtual int RunFrameCallback(int frames);
  virtual void Enable(int flag);
  virtual void Show(int flag);
  virtual int SetImageName(const char* baseName);
  virtual void UpdateSpritePositions();
  virtual void MoveTo(int x, int y);
  virtual void SetOwner(CSpriteWnd* parent) { parent_ = parent; }
  virtual void SetBackColor(std::uint32_t color, int enable);
  virtual void OnMouseMove(int x, int y);
  virtual void OnLButtonDown(int x, int y);
  virtual void OnLButtonUp(int x, int y);
  virtual void OnMouseMessage10(int, int) {}
  virtual void OnSpare1(int, int) {}
  virtual void OnSpare2(int, int) {}
  virtual void OnMouseEnter();
  virtual void OnMouseLeave();
  virtual void OnClicked(std::intptr_t, std::intptr_t) {}
  virtual void OnCommand7(std::intptr_t, std::intptr_t) {}
  virtual void SetLatch() { status_ |= kLatched; }
  virtual void OnDrop() {}
  virtual void ClearLatch() { status_ &= static_cast<std::uint16_t>(~kLatched); }
  virtual void ClearLatch2() { ClearLatch(); }

  // Create with an identifier, refused when a sibling already has it.
  int CreateWithId(int x, int y, int width, int height, int style, int id, CSpriteWnd* parent);
  // Leaves the parent, destroys the children's trees, leaves the kernel, then Destroy.
  void DestroyTree();
  void AddChild(CSpriteWnd* child);
  void RemoveChild(CSpriteWnd* child);
  void BringChildToTop(CSpriteWnd* child);
  void SetLayer(int layer);
  int GetDrawKey() const;
  // The draw key of the window's text areas, one step above its images.
  int GetTextDrawKey() const;
  void GetScreenOffset(int* x, int* y) const;
  // Whether the point (in the parent's coordinates, the screen's for a top-level window)
  // lies in the window.
  bool ContainsPoint(int x, int y) const;
  CSpriteWnd* HitTestChildren(int x, int y) const;
  void SetReleaseState(std::intptr_t value1, std::intptr_t value2);
  bool IsIdUnique(int id) const;
  void DestroyImages();
  void SetColorKey(QxHandle* image, std::uint32_t color, int enable);
  CSpriteText* CreateText(int x, int y, int width, int height);
  void SetTextId(CSpriteText* area, int id) { if (area) area->SetId(id); }
  // Adds a line to the window's last text area; 0 without one or when it does not fit.
  int AddTextLine(const char* text, const CSpriteText::TEXTDESC& desc);
  int SetTextString(const char* text, int lineId);
  int AddTimer(const TimerEntry& entry);
  int StartTimer(int id);
  void StopTimer();
  // The kernel sound played for an event (kSoundEnter, kSoundPress).
  void SetEventSound(int event, int soundId) { eventSounds_[event] = soundId; }

  std::uint16_t Status() const { return status_; }
  bool Has(std::uint16_t bits) const { return (status_ & bits) == bits; }
  QxHandle MainImage() const { return mainImage_; }
  int Id() const { return id_; }
  int Style() const { return style_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Depth() const { return depth_; }
  int Layer() const { return layer_; }
  int ChildCounter() const { return childCounter_; }
  void SetAcceptId(int id) { acceptId_ = id; }
  CSpriteWnd* Parent() const { return parent_; }
  CSpriteWnd* HoveredChild() const { return hoveredChild_; }
  const std::vector<CSpriteWnd*>& Children() const { return children_; }
  const std::vector<std::unique_ptr<CSpriteText>>& TextAreas() const { return texts_; }
  int FrameStateValue() const { return frameState_; }
  int CallCount() const { return callCount_; }

 protected:
  void PlayEventSound(int event);
  // Unlinks the window from its parent and the kernel and its children from it.
  void Unlink();

  std::uint16_t status_ = kVisible | kEnabled;
  QxHandle mainImage_ = 0;
  int id_ = kNoId;
  int style_ = 0;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  int depth_ = 0;
  int layer_ = 0;
  int childCounter_ = 0;
  std::uint32_t backColor_ = 0;
  int acceptId_ = 0;
  CSpriteWnd* parent_ = nullptr;
  CSpriteWnd* hoveredChild_ = nullptr;
  std::vector<CSpriteWnd*> children_;
  std::vector<std::unique_ptr<CSpriteText>> texts_;
  std::vector<QxHandle*> images_;  // the main image first
  int frameState_ = kFrameIdle;
  const TimerEntry* runningTimer_ = nullptr;
  int callCount_ = 0;
  std::map<int, TimerEntry> timers_;
  std::map<int, int> eventSounds_;
};

}  // namespace game::vkt
