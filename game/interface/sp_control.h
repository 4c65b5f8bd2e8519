// The sprite-window control, which reports its mouse events to its parent window, and the
// push button with an image per state and an optional caption.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/interface/sprite_wnd.h"

namespace game::vkt {

class CSpControl : public CSpriteWnd {
 public:
  int WindowProc(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) override;
  // A control keeps its geometry and links when destroyed.
  void Reset() override {}
  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;
  void OnMouseMessage10(int x, int y) override;
  void OnSpare1(int x, int y) override;
  void OnClicked(std::intptr_t value1, std::intptr_t value2) override;
  void OnCommand7(std::intptr_t value1, std::intptr_t value2) override;

  virtual void Redraw(int) {}
  virtual void OnChild14(std::intptr_t, std::intptr_t, std::intptr_t) {}
  virtual void OnChildPressed(std::intptr_t, std::intptr_t, std::intptr_t) {}
  virtual void OnChildReleased(std::intptr_t, std::intptr_t, std::intptr_t) {}
  virtual void OnChildMouse10(std::intptr_t, std::intptr_t, std::intptr_t) {}
  virtual void OnChildSpare1(std::intptr_t, std::intptr_t, std::intptr_t) {}
  virtual void OnChildClicked(std::intptr_t) {}
  virtual void OnChildCommand7(std::intptr_t) {}
  virtual void OnChild11(std::intptr_t) {}
  virtual void OnChild12(std::intptr_t) {}
  virtual void OnChild18000(std::intptr_t, std::intptr_t, std::intptr_t) {}
  virtual void OnGroupClicked(std::intptr_t) {}
  virtual void OnChild13(std::intptr_t, std::intptr_t, std::intptr_t) {}
  virtual void OnChild0C(std::intptr_t) {}
  virtual int QueryZero() { return 0; }

 protected:
  void ReportToParent(int code);
};

class CSpButton : public CSpControl {
 public:
  static constexpr int kRedrawImages = 0x10000;
  // Image mask bits: "%s00" .. "%s04".
  static constexpr int kImageNormal = 0x1;
  static constexpr int kImageDisabled = 0x2;
  static constexpr int kImageHovered = 0x4;
  static constexpr int kImagePressed = 0x8;
  static constexpr int kImageExtra = 0x10;  // loaded, never shown
  // Button bits.
  static constexpr int kChecked = 0x1;
  static constexpr int kGroup = 0x2;

  ~CSpButton() override;

  int CreateButton(const char* baseName, int imageMask, int x, int y, int width, int height, int style, int id,
                   CSpriteWnd* parent);
  void Redraw(int code) override;
  void SetEnabled(int flag);
  void Show(int flag) override;
  // Destroys the images and loads those of the mask anew.
  int SetImages(const char* baseName, int imageMask);
  int SetImageName(const char* baseName) override { return SetImages(baseName, kImageNormal); }
  void SetChecked(int flag);
  void SetGroup(int flag) { buttonBits_ = flag ? buttonBits_ | kGroup : buttonBits_ & ~kGroup; }
  // The caption: a text area over the button whose state follows the button's.
  void SetCaption(CSpriteText* caption) { caption_ = caption; }

  void OnMouseMove(int x, int y) override;
  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;
  void OnMouseMessage10(int x, int y) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnClicked(std::intptr_t value1, std::intptr_t value2) override;

  // The image shown now (0 for none) and the image of a state bit of the mask.
  QxHandle Shown() const { return shown_; }
  QxHandle StateImage(int maskBit) const;
  int ButtonBits() const { return buttonBits_; }

 private:
  void LoadImages(const std::string& baseName, int imageMask);
  void DrawCaption(int state);

  QxHandle shown_ = 0;
  std::array<QxHandle, 4> stateImages_{};  // "%s01" .. "%s04"
  CSpriteText* caption_ = nullptr;
  int buttonBits_ = 0;
};

}  // namespace game::vkt
