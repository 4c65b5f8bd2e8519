// The kernel of the sprite-window library: the one registry of top-level sprite windows
// (sprite_wnd.h) with their layers, the mouse dispatch to them, the release notification
// that tells a pressed window the button went up elsewhere, the fonts of text lines and a
// table of sounds of which one plays at a time. The plain functions act on the one kernel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_core.h"

namespace game::vkt {

class CSpriteWnd;
class CKeyCheat;

// Message codes of the sprite windows. Mouse codes carry x and y.
constexpr int kMsgMouseMove = 0x10001;
constexpr int kMsgLButtonDown = 0x10002;
constexpr int kMsgLButtonUp = 0x10004;
constexpr int kMsgMouse8 = 0x10008;
constexpr int kMsgMouse10 = 0x10010;
constexpr int kMsgMouse20 = 0x10020;
constexpr int kMsgMouse40 = 0x10040;
constexpr int kMsgConsumed100 = 0x10100;
constexpr int kMsgMouseEnter = 0x11003;
constexpr int kMsgMouseLeave = 0x11004;
constexpr int kMsgBringChildToTop = 0x11005;  // the child window as the first value
constexpr int kMsgClicked = 0x11006;
constexpr int kMsgCommand = 0x11007;
constexpr int kMsgReleaseNotify = 0x11008;
// Reports of a control to its parent, the sender's identifier first.
constexpr int kMsgControlClicked = 0x11009;
constexpr int kMsgControlCommand = 0x1100A;
constexpr int kMsgGroupClicked = 0x1100B;
constexpr int kMsgControl0C = 0x1100C;
constexpr int kMsgControlPressed = 0x1100D;
constexpr int kMsgControlReleased = 0x1100E;
constexpr int kMsgControlMouse10 = 0x1100F;
constexpr int kMsgControlSpare = 0x11010;
constexpr int kMsgControl11 = 0x11011;
constexpr int kMsgControl12 = 0x11012;
constexpr int kMsgControl13 = 0x11013;
constexpr int kMsgControl14 = 0x11014;
constexpr int kMsgControl18000 = 0x18000;

// The always-on-top layer.
constexpr int kTopMostLayer = 0x70;

// A font of text lines: face, width and height, shared by every line that uses them.
struct FONTDESC {
  std::string face;
  int width = 0;
  int height = 0;
};

// Splits a packed colour 0x00BBGGRR into red, green, blue (and, for count 4, the high byte).
void SplitColor(std::uint32_t color, int* components, int count);

class CSpKernel {
 public:
  struct SPAPPDESC {
    CSpriteWnd* window = nullptr;
    int layer = 0;
  };
  struct LastMouse {
    int code = 0, x = 0, y = 0;
  };

  CSpKernel();
  // Deletes the key-entry window and frees the waves of the sound table.
  ~CSpKernel();
  CSpKernel(const CSpKernel&) = delete;
  CSpKernel& operator=(const CSpKernel&) = delete;

  int AddWindow(CSpriteWnd* window);
  int RemoveWindow(CSpriteWnd* window);
  void Dispatch(int code, int x, int y);
  void Update(int frames);
  int GetLayer(const CSpriteWnd* window, int* layer) const;
  void SetReleaseNotify(CSpriteWnd* window, int code, std::intptr_t value1, std::intptr_t value2);
  CSpriteWnd* ReleaseWindow() const { return releaseWindow_; }
  int DragId() const { return cursor_.dragId; }
  FONTDESC* GetFont(const char* face, int width, int height);
  int LoadSound(const char* fileName, int soundId);
  // Stops the sound last played when it still plays; then plays the first entry of the id.
  int PlaySound(int soundId, int flags);
  // A window that goes away is no longer hovered nor the release window.
  void ForgetWindow(const CSpriteWnd* window);

  CSpriteWnd* Hovered() const { return hovered_; }
  int TopLayer() const { return topLayer_; }
  LastMouse Last() const { return last_; }
  CKeyCheat* KeyEntryWindow() const { return keyEntry_.get(); }
  bool IsDestroying() const { return destroying_; }
  int WindowCount() const { return static_cast<int>(applications_.size()); }

 private:
  SPAPPDESC* Find(const CSpriteWnd* window);
  void MoveToLayer(CSpriteWnd* window, int oldLayer, int newLayer);
  CSpriteWnd* HitTest(int x, int y) const;

  // The mouse-cursor image of a drag: never filled in this program.
  struct CursorRecord {
    int width = 0, height = 0;
    QxHandle image = 0;
    int dragId = 0;
  };

  std::vector<SPAPPDESC> applications_;
  std::vector<std::unique_ptr<FONTDESC>> fonts_;
  CSpriteWnd* hovered_ = nullptr;
  std::unique_ptr<CKeyCheat> keyEntry_;
  CursorRecord cursor_;
  int topLayer_ = 0;
  LastMouse last_;
  CSpriteWnd* releaseWindow_ = nullptr;
  int releaseCode_ = 0;
  std::intptr_t releaseValues_[2] = {};
  std::vector<std::pair<int, QxHandle>> sounds_;
  int lastPlayed_ = -1;
  bool destroying_ = false;
};

// The one kernel of the program.
CSpKernel& SpKernel();

void SpKernelMouseMove(int x, int y);
void SpKernelMouseDown(int x, int y);
void SpKernelMouseUp(int x, int y);
int SpKernelAddWindow(CSpriteWnd* window);
int SpKernelRemoveWindow(CSpriteWnd* window);
void SpKernelUpdate(int frames);
int SpKernelGetLayer(const CSpriteWnd* window, int* layer);
void SpKernelSetReleaseNotify(CSpriteWnd* window, int code, std::intptr_t value1, std::intptr_t value2);
CSpriteWnd* SpKernelGetReleaseWindow();
int SpKernelGetDragId();
FONTDESC* SpKernelGetFont(const char* face, int width, int height);
int SpKernelLoadSound(const char* fileName, int soundId);
int SpKernelPlaySound(int soundId, int flags);

}  // namespace game::vkt
