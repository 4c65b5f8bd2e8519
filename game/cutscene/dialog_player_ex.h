// The dialogue box cut-scenes use: a CDialogPlayer that can also show a question followed by
// up to four choices, typed into the box and picked with the mouse. The first speech of the
// entry is the question, the next ones (at most four) are the choices; the picked choice is
// the box's result.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/cutscene/dialog_player.h"
#include "game/interface/gm_widget.h"

namespace game {

inline constexpr int kDialogMaxChoices = 4;
inline constexpr int kDialogChoiceWidth = 620;
// Question and choice texts keep at most this many bytes.
inline constexpr std::size_t kDialogChoiceTextBytes = 255;
// The id of the message sender through which the menu agency hands the box the mouse.
inline constexpr int kDialogSenderId = 1234;

class CDialogPlayerEx : public CDialogPlayer, public CGMMsgTarget {
 public:
  explicit CDialogPlayerEx(std::string_view path) : CDialogPlayer(path) {}
  ~CDialogPlayerEx() override;

  // Outside choice mode the plain box's typing; in choice mode one question character per
  // call until the choices are shown.
  int Step(int ticks) override;
  void Animate() override;
  void Hide() override;
  void Continue() override;
  // Active, or in choice mode.
  int IsActive() const override;

  // Starts the entry as a question with choices (an entry of one speech is a question without
  // any); 0, choice mode not entered and nothing else changed, for an entry the file lacks or
  // whose text lies outside it, which is told (FindEntry, TellFile). With a target, the box
  // registers with that menu agency (once) so that its presses and mouse moves reach OnClick
  // and OnMouseMove.
  int StartChoice(std::string_view name, int kind, CMenuAgency* target, const char* substitute = nullptr);
  int StartChoiceDefault(std::string_view name, CMenuAgency* target, const char* substitute = nullptr);
  // The plain box's Start; when it started, registers with the target as StartChoice does.
  int StartEx(std::string_view name, int kind, int waitMode, int instant, CMenuAgency* target,
              const char* substitute = nullptr);
  int StartExDefault(std::string_view name, CMenuAgency* target, const char* substitute = nullptr);
  // Destroys the text image, the choice background, bars and images and the message sender;
  // hides the borders; leaves choice mode.
  void CloseChoices();
  void LayoutChoices();
  void MakeChoiceBackground(int x, int y, int width, int height);
  // Ignored while the waiting mark is set; else continues, and a hovered choice of the shown
  // ones becomes the chosen one. A question without choices, once shown, is closed unanswered
  // by the click: nothing else would close it.
  void OnClick(int x, int y);
  // The first choice under the point is drawn highlighted, the one before plainly.
  void OnMouseMove(int x, int y);

  // What the message sender forwards: a press clicks, a move hovers, a release does nothing.
  void OnSenderPress(int x, int y) override { OnClick(x, y); }
  void OnSenderRelease(int, int) override {}
  void OnSenderMove(int x, int y) override { OnMouseMove(x, y); }

  int waitingMark = 0;  // set by the cut-scene's dialogue actor while it holds the box

  bool ChoiceMode() const { return choiceMode_; }
  bool ChoicesShown() const { return choicesShown_; }
  int ChoiceCount() const { return choiceCount_; }
  const std::string& Question() const { return question_; }
  const std::string& ChoiceText(int index) const { return choiceTexts_[static_cast<std::size_t>(index)]; }
  QxHandle ChoiceImage(int index) const { return choiceImages_[static_cast<std::size_t>(index)]; }
  int QuestionLines() const { return questionLines_; }
  int ChoiceIndentX() const { return choiceIndentX_; }
  int Hovered() const { return hovered_; }
  int Chosen() const { return chosen_; }
  QxHandle ChoiceBackground() const { return choiceBackground_; }
  const CGMMsgSender* Sender() const { return sender_.get(); }

 private:
  void Register(CMenuAgency* target);
  void TypeQuestionCharacter();
  void DrawChoice(int index, bool hovered);
  void ShowChoices();

  bool choiceMode_ = false;
  bool choicesShown_ = false;
  std::array<QxHandle, kDialogMaxChoices> choiceImages_{};
  std::array<std::string, kDialogMaxChoices> choiceTexts_;
  std::string question_;
  int choiceCount_ = 0;
  int questionLines_ = 0;
  int choiceIndentX_ = 0;
  int hovered_ = -1;
  int chosen_ = -1;
  QxHandle choiceBackground_ = 0;
  std::array<QxHandle, 2> choiceBars_{};
  int choiceBarFrame_ = 0;
  std::size_t typingPosition_ = 0;
  std::unique_ptr<CGMMsgSender> sender_;
  std::unique_ptr<CGMMsgSender> retiredSender_;
};

}  // namespace game
