/*
 * Runs the choice mode of the extended dialogue box. StartChoice loads an entry, keeps its first
 * speech as the question and up to four later speeches as choice texts, and LayoutChoices builds
 * the text image, one blank image per choice and a background for the box kind. Step and Continue
 * then type the question through TypeQuestionCharacter; once it runs out, ShowChoices draws every
 * choice image. Mouse moves and presses arrive directly or through the registered message sender:
 * OnMouseMove keeps hovered_ current, and OnClick turns a hovered shown choice into chosen_ and
 * closes the choices. Outside choice mode the overrides fall through to CDialogPlayer.
 */
#include "game/cutscene/dialog_player_ex.h"

#include <algorithm>

#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"
#include "game/data/code_page_converter.h"

namespace game {
namespace {

constexpr float kDialogChoiceBackgroundAlpha = 0.62f;
constexpr std::array<int, 3> kDialogChoiceShadowColour = {50, 50, 50};
constexpr std::array<int, 3> kDialogChoicePlainColour = {250, 240, 180};
constexpr std::array<int, 3> kDialogChoiceHoverColour = {255, 100, 100};

// Both bounds are clamped into the text, so speech bounds past its end give a shorter or empty
// string rather than throwing. Example: size 10, start 12, end 3 gives from 10, to 10 and "". Size
// 300, start 0, end 300 keeps 255 bytes.
std::string DialogChoiceTextCut(const std::string& text, int start, int end) {
  const int from = std::clamp(start, 0, static_cast<int>(text.size()));
  const int to = std::clamp(end, from, static_cast<int>(text.size()));
  return text.substr(static_cast<std::size_t>(from),
                     std::min(static_cast<std::size_t>(to - from), kDialogChoiceTextBytes));
}

}  // namespace

CDialogPlayerEx::~CDialogPlayerEx() { CloseChoices(); }

// Parsed as (active_ || choiceMode_) ? 1 : 0. StartChoice never sets active_, so choice mode alone
// has to count as active.
int CDialogPlayerEx::IsActive() const { return active_ || choiceMode_ ? 1 : 0; }

int CDialogPlayerEx::StartEx(std::string_view name, int kind, int waitMode, int instant, CMenuAgency* target,
                             const char* substitute) {
  // A failed Start returns before Register, so no sender is made for an entry that did not start.
  if (!Start(name, kind, waitMode, instant, substitute)) return 0;
  Register(target);
  return 1;
}

void CDialogPlayerEx::Register(CMenuAgency* target) {
  // A null target, or a sender already in place, leaves the registration as it is, so a second
  // start does not attach the box twice.
  if (!target || sender_) return;
  // A sender retired by CloseChoices is freed only here, when a new one replaces it, or when the
  // box is destroyed. By then its delivery has finished.
  retiredSender_.reset();
  sender_ = std::make_unique<CGMMsgSender>(kDialogSenderId);
  sender_->SetTarget(this);
  sender_->AttachReceiver(target);
}

int CDialogPlayerEx::StartExDefault(std::string_view name, CMenuAgency* target, const char* substitute) {
  // The kind, wait mode and instant flag are the ones stored by SetModes or an earlier start.
  return StartEx(name, kind_, waitMode_, instant_, target, substitute);
}

int CDialogPlayerEx::StartChoiceDefault(std::string_view name, CMenuAgency* target, const char* substitute) {
  return StartChoice(name, kind_, target, substitute);
}

int CDialogPlayerEx::StartChoice(std::string_view name, int kind, CMenuAgency* target, const char* substitute) {
  SelectFont();
  question_.clear();
  for (std::string& text : choiceTexts_) text.clear();
  kind_ = kind;
  afterColon_ = false;
  // An entry the file lacks is told by FindEntry (a file that did not open, by Open); one whose
  // text lies outside the file is told here.
  const int index = FindEntry(name);
  if (index < 0) return 0;
  if (!LoadEntry(index, substitute)) {
    TellFile(file_.Path());
    return 0;
  }
  // Reached only after the entry's text loaded, so every state change below belongs to a working
  // entry.
  entryIndex_ = index;
  colour_ = layout_.defaultColour;
  ended_ = false;
  // -1 means no choice is hovered or chosen.
  hovered_ = chosen_ = -1;
  choiceMode_ = true;
  choicesShown_ = false;
  typingPosition_ = 0;
  Register(target);
  LayoutChoices();
  return 1;
}

void CDialogPlayerEx::CloseChoices() {
  // The handle is zeroed after destruction, so later code that checks textSprite_ sees no image.
  if (textSprite_) QxSpriteDestroy(textSprite_);
  textSprite_ = 0;
  DestroyNode(choiceBackground_);
  for (QxHandle& bar : choiceBars_) DestroyNode(bar);
  for (QxHandle& image : choiceImages_) {
    if (image) QxSpriteDestroy(image);
    image = 0;
  }
  // Borders are only hidden here: MakeBorders destroys and rebuilds them on the next layout.
  for (QxHandle border : borders_)
    if (border) QxNodeSetVisible(border, 0);
  if (sender_) {
    // A click through the sender closes the choices while the sender is still delivering it:
    // the sender leaves the agency now and is freed later.
    sender_->SetTarget(nullptr);
    sender_->DetachReceiver();
    retiredSender_ = std::move(sender_);
  }
  choiceMode_ = choicesShown_ = false;
  choiceCount_ = 0;
}

void CDialogPlayerEx::LayoutChoices() {
  penX_ = layout_.leftMargin;
  penY_ = layout_.top;
  const std::string& text = chunks_->Text();
  const auto& speeches = chunks_->Speeches();
  // The question runs from the start of the text to the end of the first speech, or over the whole
  // text when there are no speeches.
  question_ = DialogChoiceTextCut(text, 0, speeches.empty() ? static_cast<int>(text.size()) : speeches[0].textEnd);
  // One speech per choice after the question, at most four. Example: 6 speeches give 4 choices, 1
  // speech gives 0, and 0 speeches give -1, clamped to 0.
  choiceCount_ = std::clamp(static_cast<int>(speeches.size()) - 1, 0, kDialogMaxChoices);
  for (int i = 0; i < choiceCount_; ++i) {
    const DialogSpeech& speech = speeches[static_cast<std::size_t>(i + 1)];
    choiceTexts_[static_cast<std::size_t>(i)] = DialogChoiceTextCut(text, speech.textStart, speech.textEnd);
    // Each choice image is a blank 620 x 18 image, keyed and filled with the key colour so it
    // shows nothing until DrawChoice writes into it.
    QxSpriteCreateBegin(0);
    QxSpriteCreateSetBlank(1, 1, 1, kDialogChoiceWidth, kDialogFontSize);
    QxHandle& image = choiceImages_[static_cast<std::size_t>(i)];
    image = QxSpriteCreateEnd(0);
    QxSpriteSetColorKey(image, kDialogTextKey[0], kDialogTextKey[1], kDialogTextKey[2], 1);
    QxSpriteFrameFill(image, 0, kDialogTextKey[0], kDialogTextKey[1], kDialogTextKey[2]);
  }
  const DialogSpeech first = speeches.empty() ? DialogSpeech() : speeches[0];
  questionLines_ = first.lines;
  const int n = choiceCount_;
  const int w = layout_.charWidth;
  if (kind_ == kDialogBottom || kind_ == kDialogCentre) {
    layout_.rightLimit = 600;
    layout_.bottomLimit = 46;
    // A two-byte pair or a mark-up character should not count as a character of its own, so one is
    // subtracted for each.
    const int characters = static_cast<int>(question_.size()) - first.doubleByteCount - first.controlCount;
    // The line count is estimated from the width the characters need at 600 pixels a line.
    // Example: 70 characters, charWidth 18, margin 16 gives 1276 / 600 + 1 = 3 lines.
    questionLines_ = std::max(questionLines_, (characters * w + layout_.leftMargin) / 600 + 1);
    // The box is stacked up from the bottom of a 24-line screen. Example: 3 question lines and 2
    // choices give top (23 - 5) * 20 = 360. The choices land at 426 and 446, and the background
    // spans 360 to 480.
    const int top = (23 - questionLines_ - n) * 20;
    MakeTextSprite(640, layout_.top + questionLines_ * layout_.lineHeight, 0, top);
    for (int i = 0; i < n; ++i) QxSpriteSetPosition(choiceImages_[static_cast<std::size_t>(i)], 4, (i - n) * 20 + 466);
    MakeChoiceBackground(0, top, 640, (questionLines_ + n + 1) * 20);
  } else {
    int widest = 0;
    for (const DialogSpeech& speech : speeches) widest = std::max(widest, speech.widestLine);
    const int width = layout_.leftMargin + (w + 2) * widest;
    layout_.rightLimit = layout_.leftMargin + width;
    const int height = layout_.top + layout_.lineHeight * (questionLines_ + n - 1);
    const int x = bubbleX_ + kDialogCornerSize;
    // The image sits above and to the right of the bubble point. MakeBorders places the border
    // from the flip flags left by the last PlaceBubble.
    const int y = bubbleY_ - kDialogCornerSize - height;
    MakeTextSprite(width, layout_.lineHeight * (questionLines_ + 1), x, y);
    DestroyNode(choiceBackground_);
    const float grey[3] = {100 / 255.0f, 100 / 255.0f, 100 / 255.0f};
    choiceBackground_ = MakeDecorQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height), nullptr, grey);
    MakeBorders(width, height, bubbleX_, bubbleY_);
    for (int i = 0; i < n; ++i)
      QxSpriteSetPosition(choiceImages_[static_cast<std::size_t>(i)], bubbleX_ + layout_.leftMargin + kDialogCornerSize,
                          (i + questionLines_ - n) * layout_.lineHeight + bubbleY_ - layout_.top - kDialogCornerSize);
  }
}

// The background uses the palette colour at alpha 0.62. The bars are made only while
// choiceBars_[0] is empty, so a later layout keeps the first bars' place and height until
// CloseChoices destroys them.
void CDialogPlayerEx::MakeChoiceBackground(int x, int y, int width, int height) {
  DestroyNode(choiceBackground_);
  choiceBackground_ = MakeQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                               static_cast<float>(height), nullptr, kDialogChoiceBackgroundAlpha);
  if (choiceBars_[0]) return;
  const auto h = static_cast<float>(height);
  choiceBars_[0] = MakeQuad(static_cast<float>(x), static_cast<float>(y), 10, h, "DialBGSQ", 1.0f);
  choiceBars_[1] = MakeQuad(static_cast<float>(x + width - 10), static_cast<float>(y), 10, h, "DialBGSQ", 1.0f);
}

int CDialogPlayerEx::Step(int ticks) {
  // In choice mode each call types exactly one question character whatever ticks is, and always
  // returns 1.
  if (!choiceMode_) return CDialogPlayer::Step(ticks);
  if (!choicesShown_) TypeQuestionCharacter();
  return 1;
}

void CDialogPlayerEx::Continue() {
  if (!choiceMode_) {
    CDialogPlayer::Continue();
    return;
  }
  while (choiceMode_ && !choicesShown_) TypeQuestionCharacter();
}

void CDialogPlayerEx::Animate() {
  CDialogPlayer::Animate();
  // The base class scrolls its own bars only while active_. The choice bars scroll whenever choice
  // mode or shown choices are set, one step per frame over a 30-frame cycle.
  if (!choicesShown_ && !choiceMode_) return;
  choiceBarFrame_ = (choiceBarFrame_ + 1) % 30;
  for (QxHandle bar : choiceBars_)
    if (bar) MeshSetQuadUV(bar, static_cast<float>(choiceBarFrame_) / 30.0f, 0, 0.2f, 1);
}

void CDialogPlayerEx::Hide() {
  // Choices are closed first; the base Hide then acts only if the plain box is active.
  CloseChoices();
  CDialogPlayer::Hide();
}

void CDialogPlayerEx::TypeQuestionCharacter() {
  // In a bubble the question starts after the first speech's name and its colon.
  const auto& speeches = chunks_->Speeches();
  const std::size_t start =
      kind_ == kDialogBubble && !speeches.empty() ? static_cast<std::size_t>(speeches[0].textStart) : 0;
  // Typing never starts before the name-skipping start. In a bubble, question_ positions equal
  // text positions because the question is cut from position 0.
  typingPosition_ = std::max(typingPosition_, start);
  // At the end the position is reset for the next question and the choices appear.
  if (typingPosition_ >= question_.size()) {
    typingPosition_ = 0;
    ShowChoices();
    return;
  }
  const auto lead = static_cast<unsigned char>(question_[typingPosition_]);
  // A byte of 0x80 or more is the lead of a two-byte character, except as the last byte, where it
  // is taken alone.
  const bool pair = lead >= 0x80 && typingPosition_ + 1 < question_.size();
  const std::string c = question_.substr(typingPosition_, pair ? 2 : 1);
  typingPosition_ += c.size();
  bool draw = true;
  if (!pair) {
    switch (c[0]) {
      case '\n':
        penX_ = layout_.leftMargin;
        penY_ += layout_.lineHeight;
        draw = false;
        break;
      case '\r':
        draw = false;
        break;
      case '$':
        colour_ = {50, 50, 255};
        draw = false;
        break;
      case '*':
        draw = afterColon_;
        break;
      case ':':
        // The pen's x at the colon becomes the indent for every later character and for the choice
        // texts in DrawChoice. The pen then restarts at half a character, so wrapped lines align
        // after the name. Example: "Ann" from margin 16 at width 18 gives an indent of 70, and the
        // colon itself is drawn at 79.
        choiceIndentX_ = penX_;
        afterColon_ = true;
        penX_ = layout_.charWidth / 2;
        break;
      case '^':
        highlight_ = !highlight_;
        draw = false;
        break;
      default:
        break;
    }
  }
  if (!draw) return;
  if (highlight_)
    DrawChar(c, penX_ + choiceIndentX_, penY_, 255, 100, 100);
  else
    DrawChar(c, penX_ + choiceIndentX_, penY_, colour_[0], colour_[1], colour_[2]);
  penX_ += DialogCharWidth(c, layout_.charWidth);
  // Wrapping tests the indented position, but the pen returns to leftMargin with the indent still
  // added. There is no check against the bottom.
  if (penX_ + choiceIndentX_ > layout_.rightLimit) {
    penX_ = layout_.leftMargin;
    penY_ += layout_.lineHeight;
  }
}

void CDialogPlayerEx::ShowChoices() {
  choicesShown_ = true;
  for (int i = 0; i < choiceCount_; ++i) DrawChoice(i, false);
}

void CDialogPlayerEx::DrawChoice(int index, bool hovered) {
  const QxHandle image = choiceImages_[static_cast<std::size_t>(index)];
  if (!image) return;
  const char* text = choiceTexts_[static_cast<std::size_t>(index)].c_str();
  const std::array<int, 3>& colour = hovered ? kDialogChoiceHoverColour : kDialogChoicePlainColour;
  // The image is cleared to the key colour first, so the previous colour does not show through the
  // redraw. The text is then drawn over a grey shadow one pixel right and down.
  QxSpriteFrameFill(image, 0, kDialogTextKey[0], kDialogTextKey[1], kDialogTextKey[2]);
  DrawConvertedText(image, 0, choiceIndentX_ + 1, 19, text, kDialogChoiceShadowColour[0], kDialogChoiceShadowColour[1],
                    kDialogChoiceShadowColour[2]);
  DrawConvertedText(image, 0, choiceIndentX_, 18, text, colour[0], colour[1], colour[2]);
}

void CDialogPlayerEx::OnMouseMove(int x, int y) {
  if (!choicesShown_) return;
  for (int i = 0; i < choiceCount_; ++i) {
    // The first choice whose image contains the point wins; the same choice again causes no
    // redraw.
    if (!QxSpriteHitTest(choiceImages_[static_cast<std::size_t>(i)], x, y, 0)) continue;
    if (i == hovered_) return;
    if (hovered_ >= 0) DrawChoice(hovered_, false);
    DrawChoice(i, true);
    hovered_ = i;
    return;
  }
  // The point is off every choice, so any highlighted one is drawn plainly again.
  if (hovered_ >= 0) DrawChoice(hovered_, false);
  hovered_ = -1;
}

void CDialogPlayerEx::OnClick(int, int) {
  if (waitingMark) return;
  // Captured before Continue, because Continue can show the choices now. A click that only
  // finishes the question must not also close a question without choices.
  const bool shownBefore = choicesShown_;
  Continue();
  // hovered_ stays -1 until the choices are shown, so the click that reveals them cannot pick one.
  // chosen_ survives CloseChoices and stays readable.
  if (hovered_ >= 0 && choicesShown_) {
    chosen_ = hovered_;
    CloseChoices();
  } else if (shownBefore && choiceCount_ == 0) {
    CloseChoices();
  }
}

}  // namespace game
