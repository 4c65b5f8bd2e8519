// The caret of the sprite windows and the key-entry window that the kernel holds: a window
// with one text line over its picture and a caret, and a bounded buffer of typed keys.
#pragma once

#include <string>

#include "game/interface/sp_control.h"

namespace game::vkt {

class CSpCaret : public CSpControl {
 public:
  int Create(const char* picture, int x, int y, int width, int height, int style, int id, CSpriteWnd* parent,
             std::uint32_t color, int blinkPeriod);
  int BlinkPeriod() const { return blinkPeriod_; }

 private:
  using CSpControl::Create;
  int blinkPeriod_ = 0;
};

class CKeyCheat : public CSpriteWnd {
 public:
  static constexpr int kKeyBufferBytes = 32;  // with the terminator
  static constexpr int kLineId = 0x1000;
  static constexpr int kCaretId = 0x10102;

  CKeyCheat();
  ~CKeyCheat() override;

  int Create(const char* picture, int x, int y, int width, int height, int style, CSpriteWnd* parent) override;
  void Reset() override;
  // Appends a typed key; refused (0) once the buffer holds 31.
  int AddKey(char key);

  const std::string& Keys() const { return keys_; }
  CSpriteText* Text() const { return text_; }
  CSpCaret& Caret() { return caret_; }

 private:
  std::string keys_;
  CSpriteText* text_ = nullptr;
  CSpCaret caret_;
};

}  // namespace game::vkt
