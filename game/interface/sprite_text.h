// A text area of a sprite window: one blank image inside the window that holds lines of text
// in the engine font, each with its own rectangle, alignment and a colour per state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/interface/sp_kernel.h"

namespace game::vkt {

class CSpriteWnd;

class CSpriteText {
 public:
  // Line flags.
  static constexpr int kAlignRight = 0x4;
  static constexpr int kRightWide = 0x8;    // with kAlignRight: x + width - length x (font width / 2 + 1)
  static constexpr int kRightNarrow = 0x10;  // with kAlignRight: x + width + 1 - length x font width / 2
  // Text states, the index into a line's colours.
  static constexpr int kStateNormal = 0;
  static constexpr int kStateDisabled = 1;
  static constexpr int kStateHovered = 2;
  static constexpr int kStatePressed = 3;
  static constexpr int kStateClicked = 4;
  static constexpr int kStateCount = 6;
  static constexpr std::uint32_t kDefaultBackground = 0x101010;
  static constexpr int kFirstLine = -1;

  // What a caller fills to place a line; colours are 0x00BBGGRR, -1 for none.
  struct TEXTDESC {
    int id = 0;
    int x = 0, y = 0, height = 0, width = 0;
    int flags = 0;
    std::int32_t colors[kStateCount] = {0, -1, -1, -1, -1, -1};
    std::string face = "Arial";
    int fontWidth = 16, fontHeight = 16;
  };
  struct TEXTLINE {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int flags = 0;
    int drawX = 0, drawY = 0;
    std::string text;
    std::vector<std::uint32_t> colors;  // (state << 24) | colour
    FONTDESC* font = nullptr;
  };

  CSpriteText() = default;
  ~CSpriteText();
  CSpriteText(const CSpriteText&) = delete;
  CSpriteText& operator=(const CSpriteText&) = delete;

  // An area inside the window (0 when it does not fit): a blank image of its size in the
  // background colour, keyed by it, drawn one step above the window's images.
  int Create(int x, int y, int width, int height, int value, CSpriteWnd* window);
  // Appends a line record with the identifier (placed by SetLine).
  void AddLine(int id);
  // Places an existing line (kFirstLine: the first); 0 without image or line, or when the
  // line does not fit the area or is smaller than one character.
  int SetLine(const char* text, const TEXTDESC& desc);
  int SetLineString(const char* text, int id);
  // Redraws the lines in state 0 or 1 over what the image holds.
  void SetEnabled(int enabled);
  // Clears the image and draws every line in the state.
  void Redraw(int state);
  void Show(int visible);
  void SetDrawKey(int key);
  // Places the image at the window's screen offset plus the area's position.
  void UpdatePosition(int offsetX, int offsetY);
  void SetStateBits(std::uint8_t bits) { stateBits_ = bits; }
  void SetId(int id) { value_ = id; }

  QxHandle Image() const { return image_; }
  std::uint8_t StateBits() const { return stateBits_; }
  int Value() const { return value_; }
  TEXTLINE* FindLine(int id);
  const std::vector<std::unique_ptr<TEXTLINE>>& Lines() const { return lines_; }

 private:
  void DrawLines(int state);
  void Clear();

  QxHandle image_ = 0;
  int value_ = 1;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::uint32_t background_ = kDefaultBackground;
  int visible_ = 1;
  std::uint8_t stateBits_ = 0;
  CSpriteWnd* window_ = nullptr;
  std::vector<std::unique_ptr<TEXTLINE>> lines_;
};

// The drawing x of a line: right-aligned lines step back by the byte length.
int TextLineDrawX(int x, int width, int flags, int length, int fontWidth);

}  // namespace game::vkt
