/*
 * Drives two CGMBoard widgets: MessageBoard, which counts frames down, and SceneBanner, which
 * fades out. Each Show deletes the old board before building a new one. Each Step counts down and
 * deletes the board when its time runs out.
 */
#include "game/flow/message_board.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/twod/qx_sprites.h"
#include "game/interface/gm_board.h"

namespace game {
namespace {

constexpr int kBoardWidgetKind = 3;
constexpr int kBannerGlyphWidth = 22;
constexpr int kBannerMargin = 66;
constexpr int kBannerTextX = 1;
constexpr int kBannerTextY = 33;
constexpr int kMessageTextX = 20;
constexpr int kMessageTextY = 36;

// Puts the board at (x, y): its picture, or, without one, its text layer.
void PlaceFieldBoard(CGMBoard& board, int x, int y) {
  // A board without a picture is moved by its text layer instead.
  if (board.Image()) board.MoveTo(x, y);
  else QxSpriteSetPosition(board.Overlay(), x, y);
}

void DrawFieldBoardLine(CGMBoard& board, int x, int y, const char* text) {
  // The grey copy is drawn first, so the white text lies over it as a shadow.
  board.DrawText(x + 1, y, text, 100, 100, 100);
  board.DrawText(x, y, text, 255, 255, 255);
}

}  // namespace

MessageBoard::MessageBoard() = default;
MessageBoard::~MessageBoard() = default;

void MessageBoard::Show(int on) {
  // The old board is always deleted first, so Show(0) and Show(1) both reset the countdown.
  board_.reset();
  countdown = 0;
  if (!on) return;
  board_ = std::make_unique<CGMBoard>(kPicture, kWidth, kHeight, kBoardWidgetKind);
  board_->MoveTo(kX, kY);
  board_->SetFontSize(kTextSize);
  countdown = kShowFrames;
}

void MessageBoard::WriteLine(int x, int y, const char* text) {
  if (!board_ || !text) return;
  DrawFieldBoardLine(*board_, x, y, text);
  // Placement follows every line, so a board with no picture still lands at (520, 174) through its
  // text layer.
  PlaceFieldBoard(*board_, kX, kY);
}

void MessageBoard::ShowMessage(const char* format, ...) {
  char text[kMessageBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  lastMessage = text;
  Show(1);
  // Show(1) replaces any board still showing, so a new message restarts the 45-frame countdown.
  WriteLine(kMessageTextX, kMessageTextY, text);
  board_->Show(1);
}

void MessageBoard::Step() {
  // Show(1) sets 45, so the board goes on the 45th Step after it; without a board the countdown is
  // left alone.
  if (board_ && --countdown <= 0) Show(0);
}

SceneBanner::SceneBanner() = default;
SceneBanner::~SceneBanner() = default;

int SceneBanner::WidthFor(const char* text) {
  // Width grows by 22 per byte: a 5-byte name gives 22 * 5 + 66 = 176, placed at x 600 - 88 = 512.
  return kBannerGlyphWidth * static_cast<int>(text ? std::strlen(text) : 0) + kBannerMargin;
}

void SceneBanner::Show(const char* shown, int frames) {
  board_.reset();
  text = shown ? shown : "";
  const int width = WidthFor(text.c_str());
  board_ = std::make_unique<CGMBoard>(nullptr, width, kHeight, kBoardWidgetKind);
  board_->SetFontSize(kTextSize);
  board_->DrawText(kBannerTextX, kBannerTextY, text.c_str(), 255, 255, 255);
  // The banner sits at y 0, its left edge half its width left of x 600.
  PlaceFieldBoard(*board_, kCentreX - width / 2, 0);
  board_->Show(1);
  remaining = duration = frames;
}

void SceneBanner::Step() {
  if (!board_) return;
  // With 3 frames, the first Step sets opacity (2 - 1) / 3, the second sets 0, and the third
  // deletes the board. A count of 1 or less deletes it at the first Step.
  if (remaining-- <= 1) {
    board_.reset();
    return;
  }
  const float opacity = duration > 0 ? static_cast<float>(remaining - 1) / static_cast<float>(duration) : 0.0f;
  QxSpriteSetAlpha(board_->Image(), opacity);
  QxSpriteSetAlpha(board_->Overlay(), opacity);
}

}  // namespace game
