// The talk player the game uses: the walk of CBaseTalkPlayer shown in a box of its own. A
// translucent screen-space quad is the box; the speaker's name and the sentence are typed
// character by character into a screen-sized text sprite, with inline colour, line and pause
// codes, pages, horizontal or vertical text, and the sentence's voice; options are offered
// with a keyboard and mouse cursor. Style sizes are those of the 800 x 600 design screen,
// scaled to the screen.
//
// Codes in a text, after a backslash (read within at most 20 bytes, ending at the letter):
//   r,g,b c  the colour (each part 0-255)   rc  back to the text colour
//   n        a new line                      p   hold until Enter or a click
//   m        nothing
// A doubled backslash types one backslash.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/qx_core.h"
#include "game/talk/talk_player_base.h"

namespace game {

// Virtual-key codes the talk box answers to.
inline constexpr int kTalkKeyEnter = 13;
inline constexpr int kTalkKeyUp = 0x26;
inline constexpr int kTalkKeyDown = 0x28;

// The box quad lies just in front of everything else on screen.
inline constexpr float kTalkBoxDepth = 0.001f;
// The text sprite's transparent colour: filling with it clears the text.
inline constexpr std::array<int, 3> kTalkTextKey = {200, 255, 255};

class CTalkPlayer : public CBaseTalkPlayer {
 public:
  CTalkPlayer();
  // Releases the voice, the text sprite, the box and its material.
  ~CTalkPlayer() override;

  void ShowChoices(int cursor) override;
  void ShowSentence() override;
  void EndSentence() override;
  void Finish() override;
  // 10 while paused; otherwise steps as the base does and, while a sentence is shown, types on:
  // one character per poll once the box's stopwatch reached the time per character, or the
  // whole text at once for a speed of 0 or less.
  int Poll() override;
  void OnClick() override;
  // The base operation, then the box and the text sprite made again for the new screen.
  void SetScreenSize(int width, int height) override;
  void Pause() override;
  void Resume() override;
  virtual void OnMouseMove(int x, int y);
  virtual void OnKey(int key);

  // The name the lines the player speaks show from now on; the game gives its leader's.
  void SetPlayerName(const std::string& name) { playerName = name; }
  // Shows or hides the box and the text sprite.
  void SetVisible(int boxShown, int textShown);

  QxHandle BoxNode() const { return boxNode_; }
  QxHandle BoxMaterial() const { return boxMaterial_; }
  QxHandle TextSprite() const { return textSprite_; }
  QxHandle Voice() const { return voice_; }
  const std::string& DisplayText() const { return displayText_; }
  std::size_t TypedCount() const { return typed_; }
  float PenX() const { return penX_; }
  float PenY() const { return penY_; }
  const std::array<int, 3>& CurrentColour() const { return colour_; }
  float SecondsPerCharacter() const { return secondsPerCharacter_; }

  int graphicsEnabled = 1;

 private:
  void CreateGraphics();
  void DestroyGraphics();
  void ClearText();
  void ReleaseVoice();
  bool AllTyped() const { return typed_ >= displayText_.size(); }
  // Font size and pen at the top of the node's box.
  void StartPen(const CBaseListContainer& node);
  void SetFont(const CBaseListContainer& node);
  // The box of the node's style, clamped to the screen.
  void DrawBox(const CBaseListContainer& node);
  // Types one character of the display text in the node's style; with pauseHolds false a
  // pause code is read and ignored.
  void TypeNext(CBaseListContainer& node, bool pauseHolds = true);
  // Types until the typed count reaches `end` or the state leaves 3 (pauses holding).
  void TypeWhileShowing(CBaseListContainer& node, std::size_t end);
  // Types the whole display text, no pause holding.
  void TypeAll(CBaseListContainer& node);
  // Reads the code after a backslash at the typed position.
  void ReadCode(CBaseListContainer& node, bool pauseHolds);
  void DrawGlyph(const std::string& glyph, const CBaseListContainer& node);
  void NewLine(const CBaseListContainer& node);
  void NewPage();
  void DrawOption(CBaseListContainer& option, bool highlighted);
  // Enter or a click: choose, finish or continue the text, next page, or release a pause.
  void Advance();

  QxHandle boxNode_ = 0;
  QxHandle boxMaterial_ = 0;
  QxHandle textSprite_ = 0;
  QxHandle voice_ = 0;
  const CBaseListContainer* voiceOwner_ = nullptr;

  std::string displayText_;
  std::size_t typed_ = 0;
  float penX_ = 0;
  float penY_ = 0;
  int fontWidth_ = 0;
  int fontHeight_ = 0;
  std::array<int, 3> colour_{};
  std::array<int, 3> outline_{};
  float secondsPerCharacter_ = -1;
};

}  // namespace game
