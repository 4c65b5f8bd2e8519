// The field's two small boards: the message board shows one formatted line for a while, the
// scene banner shows a newly entered scene's name at the top of the screen and fades it out.
#pragma once

#include <memory>
#include <string>

namespace game {

class CGMBoard;

class MessageBoard {
 public:
  static constexpr const char* kPicture = "MsgBoard";  // 240 x 120, the board's background
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 120;
  static constexpr int kX = 520;
  static constexpr int kY = 174;
  static constexpr int kTextSize = 18;
  static constexpr int kShowFrames = 45;
  static constexpr std::size_t kMessageBytes = 256;

  MessageBoard();
  ~MessageBoard();
  MessageBoard(const MessageBoard&) = delete;
  MessageBoard& operator=(const MessageBoard&) = delete;

  // 1: a new board at (520, 174) with text size 18, shown for 45 frames; 0 deletes the board.
  void Show(int on);
  // The text in grey one pixel to the right, then in white over it.
  void WriteLine(int x, int y, const char* text);
  // Formats into 256 bytes (a longer text is cut) and shows it at (20, 36).
  void ShowMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // One frame of the countdown; the board goes when it runs out.
  void Step();

  CGMBoard* Board() const { return board_.get(); }
  int countdown = 0;
  std::string lastMessage;

 private:
  std::unique_ptr<CGMBoard> board_;
};

class SceneBanner {
 public:
  static constexpr int kHeight = 44;
  static constexpr int kCentreX = 600;
  static constexpr int kTextSize = 20;

  SceneBanner();
  ~SceneBanner();
  SceneBanner(const SceneBanner&) = delete;
  SceneBanner& operator=(const SceneBanner&) = delete;

  // A board 22 x the text's bytes + 66 wide, centred on x 600 at the top, for `frames` steps.
  void Show(const char* shown, int frames);
  // One mode step: the banner fades by (remaining - 1) / duration and goes after its last step.
  void Step();
  bool Active() const { return board_ != nullptr; }
  static int WidthFor(const char* text);

  CGMBoard* Board() const { return board_.get(); }
  std::string text;  // what the last banner showed
  int remaining = 0;
  int duration = 0;

 private:
  std::unique_ptr<CGMBoard> board_;
};

}  // namespace game
