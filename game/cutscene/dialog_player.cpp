/*
 * Types one dialogue entry into a text sprite, one character per TypeNext call. The text comes
 * from a DialogFile opened at construction, parsed into CGDialogChunks for the chosen entry. Start
 * finds the entry, resets the pen, colour and counters, and shows the box. Step, called each
 * frame, paces typing by the typing delay and stops while the box waits for a page turn. Continue
 * answers the player by hiding the box, turning the page or typing the rest at once. The pen moves
 * by per-character widths and wraps at the right and bottom limits; a full page sets the waiting
 * flag.
 */
#include "game/cutscene/dialog_player.h"

#include <algorithm>
#include <cstring>

#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"
#include "game/data/code_page_converter.h"
#include "game/interface/smooth_text.h"

namespace game {
namespace {

// Characters of their own width in the dialogue font, as fractions of the full width.
bool DialogCharIn(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

}  // namespace

// Example with full width 24: 'm' is 16, 'E' is 14, 'i' is 8, 'W' is 19, a space is 12, and any
// two-byte pair is 24.
int DialogCharWidth(const std::string& character, int fullWidth) {
  const float w = static_cast<float>(fullWidth);
  if (character.size() == 2) return fullWidth;
  const char c = character.empty() ? '\0' : character[0];
  if (DialogCharIn(c, "BGMRXYmw")) return static_cast<int>(w * 2 / 3);
  if (DialogCharIn(c, "ENOPQ")) return static_cast<int>(w * 0.6f);
  if (DialogCharIn(c, "Ifijlrt")) return static_cast<int>(w / 3);
  if (c == 'W') return static_cast<int>(w * 0.8f);
  return static_cast<int>(w * 0.5f);
}

// Opens the file and builds the background, then hides the bottom-kind decor, so a new box shows
// nothing until a line starts.
CDialogPlayer::CDialogPlayer(std::string_view path) {
  colour_ = layout_.defaultColour;
  lineStartX_ = layout_.leftMargin;
  Open(path);
  MakeBackground(palette_, layout_.backgroundHeight, 1);
  ShowDecorOfKind(kDialogBottom, 0);
}

CDialogPlayer::~CDialogPlayer() {
  if (textSprite_) QxSpriteDestroy(textSprite_);
  DestroyNode(background_);
  for (QxHandle& bar : bars_) DestroyNode(bar);
  for (QxHandle& border : borders_) DestroyNode(border);
}

int CDialogPlayer::Open(std::string_view path) {
  // The sprite is made only once and is kept when another file is opened.
  if (!textSprite_) MakeTextSprite(640, 200, layout_.boxX, layout_.boxY);
  // Each open allows one more report of an unloadable file.
  fileTold_ = false;
  if (file_.Open(path)) return 1;
  TellFile(path);
  return 0;
}

int CDialogPlayer::FindEntry(std::string_view name) {
  if (!file_.IsOpen()) return -1;
  const int index = file_.Find(name);
  if (index < 0) TellFile(file_.Path());
  return index;
}

void CDialogPlayer::TellFile(std::string_view path) {
  // fileTold_ limits reports to one per opened file, however many lookups fail.
  if (fileTold_) return;
  fileTold_ = true;
  ReportUnloadableFile(path);
}

void CDialogPlayer::SelectFont() { fontFace_ = SelectLocaleFont(nullptr, kDialogFontSize, kDialogFontSize); }

int CDialogPlayer::Start(std::string_view name, int kind, int waitMode, int instant, const char* substitute) {
  if (!file_.IsOpen()) return 0;
  SelectFont();
  const int index = FindEntry(name);
  if (index < 0) return 0;
  penX_ = lineStartX_ = layout_.leftMargin;
  penY_ = layout_.top;
  colour_ = layout_.defaultColour;
  waitMode_ = waitMode;
  instant_ = instant;
  framesShown_ = delayCounter_ = autoContinueCounter_ = 0;
  entryIndex_ = index;
  waiting_ = ended_ = afterColon_ = newSpeech_ = false;
  // An entry whose text lies outside the file is refused rather than shown empty.
  if (!LoadEntry(index, substitute)) {
    TellFile(file_.Path());
    return 0;
  }
  active_ = true;
  SetKind(kind);
  ShowDecor(1);
  return 1;
}

int CDialogPlayer::StartAt(std::string_view name, int x, int y, const char* substitute) {
  SetPosition(x, y);
  return Start(name, kDialogBubble, waitMode_, instant_, substitute);
}

int CDialogPlayer::StartDefault(std::string_view name, const char* substitute) {
  return Start(name, kind_, waitMode_, instant_, substitute);
}

int CDialogPlayer::LoadEntry(int index, const char* substitute) {
  std::optional<std::string> text = file_.ReadText(index);
  // A failed read still replaces the chunks with empty text, so the previous entry cannot go on
  // typing.
  chunks_ = std::make_unique<CGDialogChunks>(text.value_or(std::string()));
  speechIndex_ = 0;
  if (!text) return 0;
  chunks_->ParseEntry(substitute);
  return 1;
}

void CDialogPlayer::Close(int flag) {
  if (flag) {
    ClearText();
    ShowDecorOfKind(kDialogBottom, 0);
    active_ = false;
  } else {
    // With flag 0 the box stays up, marked as ended and waiting, so the next Continue hides it.
    ended_ = waiting_ = true;
  }
  instant_ = 0;
  highlight_ = false;
  lineStartX_ = layout_.leftMargin;
}

void CDialogPlayer::Hide() {
  if (!active_) return;
  ClearText();
  ShowDecor(0);
  active_ = false;
  waiting_ = ended_ = highlight_ = false;
}

void CDialogPlayer::ClearPage() {
  ClearText();
  penX_ = lineStartX_;
  penY_ = layout_.top;
}

void CDialogPlayer::NewLine() {
  penX_ = lineStartX_;
  penY_ += layout_.lineHeight;
  // Passing the bottom limit makes the box wait for a page turn; ClearPage then returns the pen to
  // layout_.top.
  if (penY_ > layout_.bottomLimit) {
    waiting_ = true;
    penY_ = kDialogBubbleTopMargin;
  }
}

void CDialogPlayer::Continue() {
  if (!active_) return;
  if (ended_) {
    Hide();
  } else if (waiting_) {
    waiting_ = false;
    ClearPage();
  } else {
    // Types until the page fills, the entry ends or the text runs out; EndTextRunOut then marks a
    // text that has no '/' as ended.
    while (active_ && !waiting_ && !ended_ && TypeNext()) {
    }
    EndTextRunOut();
  }
}

void CDialogPlayer::EndTextRunOut() {
  if (active_ && !waiting_ && !ended_) Close(0);
}

int CDialogPlayer::TypeNext() {
  if (!chunks_) return 0;
  do {
    std::string c;
    int kind = chunks_->ReadChar(c);
    if (kind < 0) return 0;
    // In bubble mode, the character read after '#' triggers a jump to the next speech's text
    // start, unless that character is the entry's closing '/'.
    if (kind_ == kDialogBubble && newSpeech_ && !(kind == 0 && c[0] == '/')) {
      const auto& speeches = chunks_->Speeches();
      // Running past the last parsed speech closes the box.
      if (static_cast<std::size_t>(++speechIndex_) >= speeches.size()) {
        Hide();
        return 0;
      }
      const DialogSpeech& speech = speeches[static_cast<std::size_t>(speechIndex_)];
      // The next speech's bubble points at the same place, sized for its own text.
      PlaceBubble(bubbleX_, bubbleY_);
      afterColon_ = true;
      chunks_->Seek(speech.textStart);
      kind = chunks_->ReadChar(c);
      if (kind < 0) return 0;
    }
    newSpeech_ = false;
    const char single = kind == 0 ? c[0] : '\0';
    bool draw = true;
    switch (single) {
      case '\n':
        NewLine();
        draw = false;
        break;
      case '\r':
        draw = false;
        break;
      case '#':
        // At '#' the pen goes back to the left margin one line down, the colour resets and the box
        // waits for the player.
        penX_ = lineStartX_ = layout_.leftMargin;
        penY_ += layout_.lineHeight;
        newSpeech_ = waiting_ = true;
        colour_ = layout_.defaultColour;
        afterColon_ = false;
        draw = false;
        break;
      case '$':
        colour_ = {100, 255, 255};
        draw = false;
        break;
      case '*':
        // '*' is drawn only inside a speech's text, so the placeholder mark in a name stays
        // hidden.
        draw = afterColon_;
        break;
      case '/':
        Hide();
        return 0;
      case ':':
        // A name's colon at the left margin is hidden and the text starts there; otherwise the
        // colon is drawn and later lines indent half a character past it.
        if (penX_ == layout_.leftMargin) {
          lineStartX_ = penX_;
          draw = false;
        } else {
          lineStartX_ = penX_ + layout_.charWidth / 2;
        }
        afterColon_ = true;
        break;
      case '^':
        highlight_ = !highlight_;
        draw = false;
        break;
      default:
        break;
    }
    if (draw) {
      if (!layout_.noDraw) {
        if (highlight_)
          DrawChar(c, penX_, penY_, 255, 100, 100);
        else
          DrawChar(c, penX_, penY_, colour_[0], colour_[1], colour_[2]);
      }
      penX_ += DialogCharWidth(c, layout_.charWidth);
      if (penX_ > layout_.rightLimit) NewLine();
    }
  } while (instant_ && !waiting_ && !ended_);
  return 1;
}

int CDialogPlayer::IsWaiting() {
  // When waiting for the player, only Continue clears the flag; otherwise the page turns by itself
  // once it has waited more than autoContinueFrames_ calls, so the 16th call turns it for 15.
  if (waitMode_ == kDialogWaitForPlayer) return waiting_ ? 1 : 0;
  if (!waiting_) return 0;
  if (++autoContinueCounter_ > autoContinueFrames_) {
    autoContinueCounter_ = 0;
    waiting_ = false;
    ClearPage();
  }
  return 1;
}

int CDialogPlayer::Step(int ticks) {
  if (!active_ || !file_.IsOpen()) return 0;
  ++framesShown_;
  // With a typing delay of 1, typing happens on every second call: the counter reaches 1 and
  // skips, then reaches 2, resets and types.
  if (++delayCounter_ <= typingDelay_) return 1;
  delayCounter_ = 0;
  int count = ticks;
  if (ticks < 0) {
    // Types the text again from its start up to the frame that many frames back.
    if (framesShown_ + ticks < 0) return 1;
    count = framesShown_ + ticks;
    chunks_->Seek(0);
    penX_ = 0;
    penY_ = layout_.top;
  }
  for (int i = 0; i < count; ++i) {
    if (IsWaiting()) return 1;
    if (!TypeNext()) {
      // Only forward typing marks a text that ran out as ended.
      if (ticks >= 0) EndTextRunOut();
      return 0;
    }
  }
  return 1;
}

int CDialogPlayer::SetTimings(std::optional<int> autoContinueFrames, std::optional<int> typingDelay) {
  // If either value is negative, both are refused; an empty value keeps the current setting.
  if ((autoContinueFrames && *autoContinueFrames < 0) || (typingDelay && *typingDelay < 0)) return 0;
  if (autoContinueFrames) autoContinueFrames_ = *autoContinueFrames;
  if (typingDelay) typingDelay_ = *typingDelay;
  return 1;
}

int CDialogPlayer::SetSpeed(int speed) {
  // Each row holds the auto-continue frames and the typing delay: speed 1 gives 15 frames and a
  // delay of 1, and speed 2 gives 6 and 0.
  static constexpr std::array<std::array<int, 2>, 3> kDialogSpeeds = {{{24, 2}, {15, 1}, {6, 0}}};
  if (speed < 0 || speed > 2) return 0;
  autoContinueFrames_ = kDialogSpeeds[static_cast<std::size_t>(speed)][0];
  typingDelay_ = kDialogSpeeds[static_cast<std::size_t>(speed)][1];
  return 1;
}

int CDialogPlayer::SetPosition(int x, int y) {
  // Accepts an anchor from 0 to 640 across and 0 to 480 down, edges included.
  if (x < 0 || x > 640 || y < 0 || y > 480) return 0;
  bubbleX_ = x;
  bubbleY_ = y;
  return 1;
}

int CDialogPlayer::SetModes(std::optional<int> kind, std::optional<int> waitMode, std::optional<int> instant) {
  // Modes cannot change while a line is shown.
  if (active_) return 0;
  if (kind) kind_ = *kind;
  if (waitMode) waitMode_ = *waitMode;
  if (instant) instant_ = *instant;
  return 1;
}

void CDialogPlayer::DrawChar(const std::string& character, int x, int y, int red, int green, int blue) {
  if (!textSprite_) return;
  const std::string converted = ConvertTextCodePage(character);
  TEXTFONTDESC font;
  font.fontWidth = kDialogFontSize;
  font.fontSize = kDialogFontSize;
  SetTextFontFace(font, fontFace_.c_str());
  font.red = red;
  font.green = green;
  font.blue = blue;
  const auto& back = layout_.textBack;
  // When GDI drawing returns a negative result, the character is drawn twice instead: first a
  // shadow one pixel down and right, its colour blended halfway with the palette colour, then the
  // character itself.
  if (DrawGdiTextToImage(textSprite_, x, y, converted.c_str(), font, back[0], back[1], back[2]) >= 0) return;
  const auto index = static_cast<std::size_t>(palette_);
  DrawConvertedText(textSprite_, 0, x + 1, y + 1, character.c_str(), (red + layout_.paletteRed[index]) / 2,
                    (green + layout_.paletteGreen[index]) / 2, (blue + layout_.paletteBlue[index]) / 2);
  DrawConvertedText(textSprite_, 0, x, y, character.c_str(), red, green, blue);
}

}  // namespace game
