/*
 * Builds the caret control and the key-entry window the kernel holds. CKeyCheat::Create lays a
 * picture over the window, then one text area as large as the window holding one hidden line, then
 * a caret child; AddKey fills a bounded key buffer.
 */
#include "game/interface/sp_key_cheat.h"

#include "engine/twod/qx_sprites.h"

namespace game::vkt {
namespace {

// "宋体" in GB2312, the face of the key-entry line.
constexpr char kKeyEntryFace[] = "\xCB\xCE\xCC\xE5";

}  // namespace

int CSpCaret::Create(const char* picture, int x, int y, int width, int height, int style, int id,
                     CSpriteWnd* parent, std::uint32_t color, int blinkPeriod) {
  // A sibling already using the id makes this fail; with style 0, as CKeyCheat passes, kVisible is
  // cleared and the caret starts hidden.
  if (!CreateWithId(x, y, width, height, style, id, parent)) return 0;
  AddImage(&mainImage_, picture, color);
  UpdateSpritePositions();
  QxSpriteShow(mainImage_, Has(kVisible) ? 1 : 0);
  blinkPeriod_ = blinkPeriod;
  return 1;
}

CKeyCheat::CKeyCheat() { CKeyCheat::Reset(); }

CKeyCheat::~CKeyCheat() {
  // The caret, a member, goes before the window's own images.
  caret_.DestroyTree();
}

void CKeyCheat::Reset() {
  CSpriteWnd::Reset();
  keys_.clear();
  // Destroy clears the text areas before it resets, so the pointer into them is dropped here.
  text_ = nullptr;
}

int CKeyCheat::Create(const char* picture, int x, int y, int width, int height, int style, CSpriteWnd* parent) {
  if (!SetDescriptor(x, y, width, height, style, parent)) return 0;
  AddImage(&mainImage_, picture, backColor_);
  UpdateSpritePositions();
  QxSpriteSetAnchor(mainImage_, 0, 0, GetDrawKey());
  QxSpriteShow(mainImage_, 1);
  text_ = CreateText(0, 0, width, height);
  if (text_) {
    CSpriteText::TEXTDESC line;
    line.id = kLineId;
    line.width = width;
    line.height = height;
    // These flags lack kAlignRight, so TextLineDrawX keeps the line at x 0.
    line.flags = 0x11;
    line.colors[0] = 0xFFFFFF;
    line.face = kKeyEntryFace;
    AddTextLine("", line);
    text_->Show(0);
  }
  caret_.Create("", 0, 0, 2, 16, 0, kCaretId, this, 0xFFFFFF, 20);
  return 1;
}

int CKeyCheat::AddKey(char key) {
  // With kKeyBufferBytes 32, keys 1 to 31 are stored and the 32nd is refused.
  if (static_cast<int>(keys_.size()) >= kKeyBufferBytes - 1) return 0;
  keys_.push_back(key);
  return 1;
}

}  // namespace game::vkt
