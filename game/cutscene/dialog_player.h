// The dialogue box of the cut-scenes: types an entry of a dialogue file character by
// character into a 2D text image over the 3D view, as a box along the bottom of the screen
// (kind 0), a box in the centre (kind 1) or a speech bubble pointing at a screen position
// (kind 2). It waits for the player at page ends and speaker changes, or goes on by itself
// after a delay.
//
// Mark-up in an entry's text: newline, carriage return (ignored), "#" ends a speech, "/" ends
// the entry, "$" a cyan colour until the speech ends, "^" toggles highlighting, ":" after a
// name indents the wrapped lines, "*" is drawn only after the colon.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/qx_core.h"
#include "game/components/society.h"
#include "game/cutscene/dialog_chunks.h"
#include "game/cutscene/dialog_file.h"

namespace game {

enum DialogKind { kDialogBottom = 0, kDialogCentre = 1, kDialogBubble = 2 };
enum DialogWaitMode { kDialogWaitForPlayer = 0, kDialogContinueBySelf = 1 };

// Where the box and its text go, and how the text is drawn.
struct DialogLayout {
  std::array<int, 5> paletteRed{0, 63, 0, 0, 56};
  std::array<int, 5> paletteGreen{0, 12, 44, 31, 16};
  std::array<int, 5> paletteBlue{0, 0, 3, 78, 56};
  std::array<int, 3> textBack{76, 70, 30};  // handed to the text renderer with each character
  int boxX = 0;
  int boxY = 408;
  int backgroundHeight = 72;
  int centreX = 0;  // the centre box stands 80 to the right of this
  int centreY = 100;
  int leftMargin = 16;
  int top = 20;
  int charWidth = 18;
  int lineHeight = 20;
  int rightLimit = 600;
  int bottomLimit = 66;
  int noDraw = 0;  // characters advance the pen but are not drawn
  std::array<int, 3> defaultColour{255, 255, 255};
};

inline constexpr int kDialogFontSize = 18;
inline constexpr int kDialogCornerSize = 32;
inline constexpr int kDialogBubbleTopMargin = 26;
// The text image's transparent colour (pure blue).
inline constexpr std::array<int, 3> kDialogTextKey = {0, 0, 255};

// The pen advance of a character of the dialogue font (a pair is full width), truncated.
int DialogCharWidth(const std::string& character, int fullWidth);

class CDialogPlayer : public CGCBase {
 public:
  // Opens the dialogue file at once (a file that does not open is told, see Open).
  explicit CDialogPlayer(std::string_view path);
  // Destroys the text image and every quad and closes the file.
  ~CDialogPlayer() override;

  int Update(int ticks) override { return Step(ticks); }
  int UpdateFrame(int) override {
    Animate();
    return 1;
  }
  // Shows or hides the text image and the box decoration.
  void Show(int visible) override;

  // Per-frame typing: after the typing delay, up to `ticks` characters, stopping while the
  // box waits; 0 when inactive, without a file, or at the end of the text. A text that runs
  // out without its "/" (a damaged entry) counts as ended, so that the next click hides it.
  virtual int Step(int ticks);
  // While active, the side bars' texture scrolls once per 60 frames.
  virtual void Animate();
  // When active: clears the text, hides the decoration, and the box becomes inactive.
  virtual void Hide();
  // When active: an ended text hides the box, a waiting one goes to a new page, otherwise
  // the text is typed until the page waits or the text ends (ended too when it runs out
  // without its "/").
  virtual void Continue();
  virtual int IsActive() const { return active_; }

  // The box background with two scrolling "DialBGS" bars beside it, or without them the full
  // screen width; refused (0) for a height of 0 or less.
  int MakeBackground(int palette, int height, int withBars);
  // A new blank text image w x h at (x, y), keyed and filled pure blue so that it shows nothing.
  void MakeTextSprite(int width, int height, int x, int y);
  void MakeBubbleBackground(int width, int height, int x, int y);
  // The bubble's eight border quads: four corners (the one nearest (x, y) with the pointer)
  // and four edges.
  void MakeBorders(int width, int height, int x, int y);
  // Reads an entry's text and builds its speeches; 0 when the entry's text cannot be read.
  int LoadEntry(int index, const char* substitute);
  void SetKind(int kind);
  void PlaceBubble(int x, int y);
  void ShowDecor(int flag) { ShowDecorOfKind(kind_, flag); }
  void ShowDecorOfKind(int kind, int flag);
  // Starts the entry of that name; 0 without file, for an unknown name or an entry whose text
  // cannot be read (both told, see TellFile).
  int Start(std::string_view name, int kind, int waitMode, int instant, const char* substitute = nullptr);
  int StartAt(std::string_view name, int x, int y, const char* substitute = nullptr);
  int StartDefault(std::string_view name, const char* substitute = nullptr);
  // 0 for a file missing or damaged, told (TellFile): every line of it is then refused without
  // a further word.
  int Open(std::string_view path);
  // flag 1: clears the text, hides the box, inactive; flag 0: the text counts as ended.
  void Close(int flag);
  void ClearPage();
  void NewLine();
  // Types the next character; 0 at the end of the text or when "/" hid the box.
  int TypeNext();
  // Wait mode 0: whether the box waits. Wait mode 1: while waiting counts frames and, past the
  // auto-continue frames, goes on to a new page by itself.
  int IsWaiting();
  int SetTimings(std::optional<int> autoContinueFrames, std::optional<int> typingDelay);
  // 0 slow, 1 normal, 2 fast; other values refused (0).
  int SetSpeed(int speed);
  int SetPalette(int index);
  // The bubble position; refused outside the 640 x 480 screen.
  int SetPosition(int x, int y);
  // Each given value is stored; refused (0) while active.
  int SetModes(std::optional<int> kind, std::optional<int> waitMode, std::optional<int> instant);
  // Draws one character into the text image.
  void DrawChar(const std::string& character, int x, int y, int red, int green, int blue);

  // ---- Read-backs ----
  const DialogLayout& Layout() const { return layout_; }
  const DialogFile& File() const { return file_; }
  const CGDialogChunks* Chunks() const { return chunks_.get(); }
  QxHandle TextSprite() const { return textSprite_; }
  QxHandle Background() const { return background_; }
  const std::array<QxHandle, 2>& Bars() const { return bars_; }
  const std::array<QxHandle, 8>& Borders() const { return borders_; }
  int Kind() const { return kind_; }
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }
  int LineStartX() const { return lineStartX_; }
  int SpeechIndex() const { return speechIndex_; }
  bool Waiting() const { return waiting_; }
  bool Ended() const { return ended_; }
  bool Highlighted() const { return highlight_; }
  const std::array<int, 3>& Colour() const { return colour_; }
  int BubbleX() const { return bubbleX_; }
  int BubbleY() const { return bubbleY_; }
  bool FlippedLeft() const { return flipLeft_; }
  bool FlippedDown() const { return flipDown_; }
  const std::string& FontFace() const { return fontFace_; }

 protected:
  std::array<float, 3> PaletteColour() const;
  // The configured face through the locale's font at the dialogue size.
  void SelectFont();
  // The index of the open file's entry of that name; -1 without a file, and for a name the
  // file lacks, which is told (TellFile).
  int FindEntry(std::string_view name);
  // The dialogue file cannot be used whole: the player is told with the game's error box naming
  // it, once for each time the file is opened.
  void TellFile(std::string_view path);
  // A screen-space quad of the box's decoration in the colour (or white, with a texture), drawn
  // on both paths; flipped as CreateTexturedQuadNode flips.
  static QxHandle MakeDecorQuad(float x, float y, float width, float height, const char* texture,
                                const float* colour, int flipHorizontal = 0, int flipVertical = 0);
  // Makes a quad in the palette colour (or white with a texture) at the given place.
  QxHandle MakeQuad(float x, float y, float width, float height, const char* texture, float alpha);
  static void DestroyNode(QxHandle& node);
  void ClearText();
  // An active box whose typing stopped with neither a wait nor an end (its text ran out
  // without "/") counts as ended and waiting.
  void EndTextRunOut();

  DialogLayout layout_;
  DialogFile file_;
  bool fileTold_ = false;  // since the file was last opened
  std::unique_ptr<CGDialogChunks> chunks_;
  int entryIndex_ = -1;
  int speechIndex_ = 0;

  int kind_ = kDialogBottom;
  int waitMode_ = kDialogWaitForPlayer;
  int instant_ = 0;
  std::string fontFace_;
  int palette_ = 0;

  QxHandle textSprite_ = 0;
  QxHandle background_ = 0;
  std::array<QxHandle, 2> bars_{};
  std::array<QxHandle, 8> borders_{};

  int penX_ = 0;
  int penY_ = 0;
  int lineStartX_ = 0;
  std::array<int, 3> colour_{};
  bool highlight_ = false;
  bool active_ = false;
  bool waiting_ = false;
  bool ended_ = false;
  bool afterColon_ = false;
  bool newSpeech_ = false;

  int framesShown_ = 0;
  int delayCounter_ = 0;
  int autoContinueCounter_ = 0;
  int autoContinueFrames_ = 15;
  int typingDelay_ = 1;
  int animationFrame_ = 0;

  int bubbleX_ = 10;
  int bubbleY_ = 100;
  bool flipLeft_ = false;
  bool flipDown_ = false;
};

}  // namespace game
