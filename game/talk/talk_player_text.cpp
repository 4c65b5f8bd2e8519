// What the talk box shows: the box of a node's style, sentences typed with their codes, and
// the options of an optional list.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/audio/qx_sound.h"
#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_script_parse.h"

namespace game {
namespace {

// The most bytes a code may take after its backslash.
constexpr std::size_t kTalkCodeMaxBytes = 20;

bool IsTalkCodeLetter(char c) {
  // Case-blind. A code ends at its first C, M, N or P; the switch in ReadCode acts only on C, N
  // and P.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == 'C' || upper == 'M' || upper == 'N' || upper == 'P';
}

// Reads "r,g,b" as %d,%d,%d does, stopping at the first part that is not there; each part
// read is kept within 0-255.
void ReadTalkCodeColour(const std::string& text, std::array<int, 3>& colour) {
  const char* at = text.c_str();
  // Example: "300,x" sets colour[0] to 255 and stops at "x", so colour[1] and colour[2] keep their
  // previous values.
  for (std::size_t i = 0; i < colour.size(); ++i) {
    if (i > 0) {
      if (*at != ',') return;
      ++at;
    }
    char* end = nullptr;
    const long value = std::strtol(at, &end, 10);
    if (end == at) return;
    colour[i] = static_cast<int>(std::clamp(value, 0L, 255L));
    at = end;
  }
}

// The colour as the text is drawn in it: each value truncated to an integer (one that is no number
// is 0, one beyond the integers their end).
std::array<int, 3> TalkColour(const StyleColor& colour) {
  return {TruncateToInt(colour[0]), TruncateToInt(colour[1]), TruncateToInt(colour[2])};
}

// The root style has both linexstep and fontystep at 0, so it is horizontal.
bool IsHorizontalTalkText(const TalkStyle& style) { return style.linexstep == 0 || style.fontystep == 0; }

}  // namespace

// The first line sits one font height below the box top. Example for the root style at 0.8 scale:
// font 16 x 16, pen at x 4, y (400 + 20) x 0.8 = 336.
void CTalkPlayer::StartPen(const CBaseListContainer& node) {
  const TalkStyle& style = node.style;
  fontWidth_ = static_cast<int>(style.fontsize[0] * scaleX);
  fontHeight_ = static_cast<int>(style.fontsize[1] * scaleY);
  penX_ = style.position[0] * scaleX;
  penY_ = (style.position[1] + style.fontsize[1]) * scaleY;
}

void CTalkPlayer::SetFont(const CBaseListContainer& node) {
  // It uses the sizes StartPen or DrawOption computed, so it must be called after them.
  QxFontCreate(node.style.font.c_str(), fontWidth_, fontHeight_);
}

// The box gets a 3-pixel margin on the left and top, and every edge is clamped to the screen.
// Example for the root style at 640 x 480: x 4, y 320; left 1, top 317, right min(639, 4 + 560) =
// 564, bottom min(479, 320 + 120) = 440.
void CTalkPlayer::DrawBox(const CBaseListContainer& node) {
  if (!boxNode_) return;
  const TalkStyle& style = node.style;
  const float x = style.position[0] * scaleX;
  const float y = style.position[1] * scaleY;
  const float left = std::max(0.0f, x - 3);
  const float top = std::max(0.0f, y - 3);
  const float right = std::min(static_cast<float>(screenWidth - 1), x + style.size[0] * scaleX);
  const float bottom = std::min(static_cast<float>(screenHeight - 1), y + style.size[1] * scaleY);
  int perFrame = 0;
  int stride = 0;
  float* vertices = QxMeshGetVertices(boxNode_, &perFrame, nullptr, &stride);
  // Vertices are written only when the mesh holds at least the quad's 4 vertices and each vertex
  // is wide enough; the material colours and alpha below are set regardless.
  if (vertices && perFrame >= 4 && stride >= kQxVertexFloats) {
    const std::uint32_t colour =
        QxPackColor(style.bgcolor[0] / 255.0f, style.bgcolor[1] / 255.0f, style.bgcolor[2] / 255.0f, style.opaque);
    for (int i = 0; i < 4; ++i) {
      float* vertex = vertices + i * stride;
      vertex[0] = kQuadCorners[i][0] != 0 ? right : left;
      vertex[1] = kQuadCorners[i][1] != 0 ? bottom : top;
      vertex[2] = kTalkBoxDepth;
      QxVertexSetColour(vertex, colour);
    }
  }
  const float colours[3] = {style.bgcolor[0] / 255.0f, style.bgcolor[1] / 255.0f, style.bgcolor[2] / 255.0f};
  QxMaterialSetColors(boxMaterial_, colours, colours, colours, colours);
  QxNodeSetAlpha(boxNode_, style.opaque);
  QxNodeSetVisible(boxNode_, 1);
}

void CTalkPlayer::ShowSentence() {
  CBaseTalkPlayer::ShowSentence();
  auto& sentence = static_cast<CSentence&>(*currentNode);
  // The previous voice is released before a new one loads; voiceOwner_ records which sentence the
  // playing voice belongs to.
  ReleaseVoice();
  if (!sentence.audio.empty()) {
    voice_ = QxWaveLoad(sentence.audio.c_str());
    if (voice_) {
      voiceOwner_ = &sentence;
      QxWavePlay(voice_, 0);
    }
  }
  StartPen(sentence);
  // The speaker and header are typed as part of the same string, so typed_ counts them too.
  displayText_ = sentence.speaker + sentence.style.header + sentence.text;
  typed_ = 0;
  ClearText();
  DrawBox(sentence);
  if (textSprite_) QxSpriteShow(textSprite_, 1);
  SetFont(sentence);

  colour_ = TalkColour(sentence.style.speakercolor);
  outline_ = TalkColour(sentence.style.bgcolor);
  TypeWhileShowing(sentence, sentence.speaker.size() + sentence.style.header.size());
  colour_ = TalkColour(sentence.style.fontcolor);
  // Speed 0 or less types the rest now. Otherwise the box clock starts with 1 / speed seconds per
  // character; speed 20 gives 0.05 s.
  if (sentence.style.speed <= 0) {
    secondsPerCharacter_ = -1;
    TypeWhileShowing(sentence, displayText_.size());
  } else {
    QxNodeStartClock(boxNode_);
    secondsPerCharacter_ = 1.0f / sentence.style.speed;
  }
}

void CTalkPlayer::TypeWhileShowing(CBaseListContainer& node, std::size_t end) {
  while (typed_ < end && typed_ < displayText_.size() && state == kTalkShowing) TypeNext(node);
}

// Pause codes are ignored here (pauseHolds false), so the loop runs to the end of the text
// whatever the state.
void CTalkPlayer::TypeAll(CBaseListContainer& node) {
  while (!AllTyped()) TypeNext(node, false);
}

// typed_ is just past the backslash. Up to 20 bytes are scanned for a code letter, and the bytes
// before the letter are the code's argument. Example: "\255,0,0cAb" sets the colour to 255,0,0 and
// leaves typed_ at "A". "\rc" resets the colour to fontcolor. If no letter is found, up to 20
// bytes are skipped and nothing is drawn for them.
void CTalkPlayer::ReadCode(CBaseListContainer& node, bool pauseHolds) {
  const std::size_t start = typed_;
  const std::size_t limit = std::min(displayText_.size(), start + kTalkCodeMaxBytes);
  std::size_t letter = start;
  while (letter < limit && !IsTalkCodeLetter(displayText_[letter])) ++letter;
  // No letter was found within the limit or before the end of the text.
  if (letter == limit) {
    typed_ = limit;
    return;
  }
  typed_ = letter + 1;
  switch (std::toupper(static_cast<unsigned char>(displayText_[letter]))) {
    case 'C':
      if (letter > start && std::toupper(static_cast<unsigned char>(displayText_[letter - 1])) == 'R')
        colour_ = TalkColour(node.style.fontcolor);
      else
        ReadTalkCodeColour(displayText_.substr(start, letter - start), colour_);
      break;
    case 'N':
      NewLine(node);
      break;
    case 'P':
      if (pauseHolds) state = kTalkHeld;
      break;
    default:
      break;
  }
}

void CTalkPlayer::TypeNext(CBaseListContainer& node, bool pauseHolds) {
  if (AllTyped()) return;
  // A doubled backslash skips the code reading and types the second backslash as an ordinary
  // glyph.
  if (displayText_[typed_] == '\\') {
    ++typed_;
    if (typed_ < displayText_.size() && displayText_[typed_] != '\\') ReadCode(node, pauseHolds);
  }
  // A held pause leaves the glyph after the code untyped until typing resumes.
  if (state == kTalkHeld || AllTyped()) return;
  const TalkStyle& style = node.style;
  // A byte of 0x80 or more starts a two-byte glyph, as long as a second byte follows. Such a glyph
  // advances a full fontxstep; a single byte advances half. Example at 0.8 scale: 17.6 and 8.8
  // pixels.
  const bool pair = static_cast<unsigned char>(displayText_[typed_]) >= 0x80 && typed_ + 1 < displayText_.size();
  const std::string glyph = displayText_.substr(typed_, pair ? 2 : 1);
  typed_ += glyph.size();
  DrawGlyph(glyph, node);
  penX_ += style.fontxstep * scaleX * (pair ? 1.0f : 0.5f);
  penY_ += style.fontystep * scaleY;
  if (IsHorizontalTalkText(style)) {
    // The line wraps when the next glyph would pass the box's right edge. Example for the root
    // style at 0.8 scale: 705 x 0.8 = 564, so the wrap comes once penX is past 548.
    if ((style.size[0] + style.position[0]) * scaleX < penX_ + style.fontsize[0] * scaleX) NewLine(node);
  } else if ((style.size[1] + style.position[1]) * scaleY < penY_ + style.fontsize[1] * scaleY) {
    NewLine(node);
  }
}

void CTalkPlayer::DrawGlyph(const std::string& glyph, const CBaseListContainer& node) {
  if (!textSprite_) return;
  const int x = static_cast<int>(penX_);
  const int y = static_cast<int>(penY_);
  // The outline is drawn one pixel right and one up, under the main text, and only for a bordered
  // box that is not fully transparent.
  if (node.style.border != 0 && node.style.opaque > 0)
    QxSpriteFrameDrawText(textSprite_, 0, x + 1, y - 1, glyph.c_str(), outline_[0], outline_[1], outline_[2]);
  QxSpriteFrameDrawText(textSprite_, 0, x, y, glyph.c_str(), colour_[0], colour_[1], colour_[2]);
}

void CTalkPlayer::NewLine(const CBaseListContainer& node) {
  const TalkStyle& style = node.style;
  const bool horizontal = IsHorizontalTalkText(style);
  // Continuation lines are indented past the speaker and header. Example: a 6-byte speaker and a
  // ":" header with fontxstep 22 give 7 x 22 x 0.5 = 77.
  const float lead = style.headerspace >= 0
                         ? style.headerspace
                         : static_cast<float>(node.speaker.size() + style.header.size()) *
                               (horizontal ? style.fontxstep : style.fontystep) * 0.5f;
  if (horizontal) {
    penX_ = (lead + style.position[0]) * scaleX;
    penY_ += style.lineystep * scaleY;
    // Only a sentence being typed pages; options stay on their one page.
    if (penY_ > (style.size[1] + style.position[1]) * scaleY && state == kTalkShowing) state = kTalkPageFull;
  } else {
    // For vertical text, columns restart at the top plus the lead and move across by linexstep.
    penY_ = (lead + style.position[1]) * scaleY;
    penX_ += style.linexstep * scaleX;
  }
}

void CTalkPlayer::NewPage() {
  // Only the pen's y goes back to the first line; x keeps the line start that the page-filling
  // NewLine gave it.
  if (currentNode) penY_ = (currentNode->style.position[1] + currentNode->style.fontsize[1]) * scaleY;
  ClearText();
  if (state == kTalkPageFull) state = kTalkShowing;
}

void CTalkPlayer::ShowChoices(int cursor) {
  if (!currentNode || currentNode->NodeType() != kOptionalNode) return;
  CBaseListContainer& list = *currentNode;
  StartPen(list);
  // Only a negative cursor clears the text; a cursor move redraws over what is already shown.
  if (cursor < 0) ClearText();
  CBaseListContainer* question = list.Parent();
  // When the list sits under a sentence, that sentence is redrawn in its own box as the question,
  // with pause codes ignored. Otherwise the list's own box is drawn.
  if (question && question->NodeType() == kSentenceNode) {
    auto& sentence = static_cast<CSentence&>(*question);
    displayText_ = sentence.speaker + sentence.style.header + sentence.text;
    typed_ = 0;
    DrawBox(sentence);
    if (textSprite_) QxSpriteShow(textSprite_, 1);
    SetFont(sentence);
    colour_ = TalkColour(sentence.style.speakercolor);
    outline_ = TalkColour(sentence.style.bgcolor);
    while (typed_ < sentence.speaker.size() + sentence.style.header.size() && !AllTyped()) TypeNext(sentence, false);
    colour_ = TalkColour(sentence.style.fontcolor);
    TypeAll(sentence);
  } else {
    DrawBox(list);
  }
  optionRects.clear();
  // Only the first passingCount children are drawn. i stays the child index even when a
  // non-sentence child is skipped, so cursor and SelectChoice positions match it.
  for (int i = 0; i < list.passingCount; ++i) {
    CBaseListContainer* option = list.GetChild(i);
    if (!option || option->NodeType() != kSentenceNode) continue;
    outline_ = TalkColour(option->style.bgcolor);
    DrawOption(*option, i == cursor);
  }
}

void CTalkPlayer::DrawOption(CBaseListContainer& option, bool highlighted) {
  auto& sentence = static_cast<CSentence&>(option);
  // Precedence: the cursor's highlight, then selectedcolor for an option picked before, then the
  // plain fontcolor.
  const StyleColor chosen = highlighted                 ? sentence.style.highlight
                            : sentence.chosenCount > 0 ? sentence.style.selectedcolor
                                                       : sentence.style.fontcolor;
  displayText_ = sentence.text;
  typed_ = 0;
  // The top is taken before NewLine, so the option's rectangle starts where the previous option
  // ended.
  const int top = static_cast<int>(penY_);
  NewLine(sentence);
  colour_ = TalkColour(chosen);
  fontWidth_ = static_cast<int>(sentence.style.fontsize[0] * scaleX);
  fontHeight_ = static_cast<int>(sentence.style.fontsize[1] * scaleY);
  SetFont(sentence);
  // A colour-reset code inside the option goes back to the option's own colour.
  const StyleColor fontcolor = sentence.style.fontcolor;
  // fontcolor is swapped only while the option is typed, so a colour-reset code inside it gives
  // the chosen colour; the original is restored right after.
  sentence.style.fontcolor = chosen;
  TypeAll(sentence);
  sentence.style.fontcolor = fontcolor;
  const int left = static_cast<int>(style.position[0] * scaleX);
  // The rectangle's bottom is the pen's y after typing, so a wrapped option gets a taller
  // rectangle.
  optionRects.push_back({left, top, static_cast<int>(left + sentence.style.size[0] * scaleX), static_cast<int>(penY_)});
}

}  // namespace game
