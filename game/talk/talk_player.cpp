// The talk box's engine objects, its frame poll and the reader's input.
#include "game/talk/talk_player.h"

#include <algorithm>

#include "engine/audio/qx_sound.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"

namespace game {
namespace {

// Render options the box switches off: the depth test and depth writes, so that it shows over
// the scene whatever stands under it.
constexpr int kTalkBoxDepthTestOption = 1;
constexpr int kTalkBoxDepthWriteOption = 19;

}  // namespace

CTalkPlayer::CTalkPlayer() = default;

// The voice is released first, then the graphics; DestroyGraphics skips zero handles, so graphics
// that were never created are simply passed over.
CTalkPlayer::~CTalkPlayer() {
  ReleaseVoice();
  DestroyGraphics();
}

void CTalkPlayer::SetScreenSize(int width, int height) {
  CBaseTalkPlayer::SetScreenSize(width, height);
  // With graphics off, only the new size is recorded; otherwise the screen-sized text sprite has
  // to be rebuilt, and the box with it.
  if (!graphicsEnabled) return;
  DestroyGraphics();
  CreateGraphics();
}

void CTalkPlayer::CreateGraphics() {
  const float white[3] = {1, 1, 1};
  boxMaterial_ = QxMaterialCreate(white, white, white, white, 1.0f, nullptr, 0, 0, 0, 0, 0);
  // A 1 x 1 quad around the origin, corners in kQuadCorners order; DrawBox moves them onto the box.
  float corners[16];
  float texcoords[8];
  for (int i = 0; i < 4; ++i) {
    const float u = kQuadCorners[i][0];
    const float v = kQuadCorners[i][1];
    // Each corner is its texture coordinate shifted by -0.5, so texture coordinates (1,0) place
    // the corner at (0.5,-0.5), at the box depth with w of 1.
    const float corner[4] = {u - 0.5f, v - 0.5f, kTalkBoxDepth, 1};
    std::copy_n(corner, 4, corners + 4 * i);
    texcoords[2 * i] = u;
    texcoords[2 * i + 1] = v;
  }
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshScreenSpace);
  QxMeshAddPolygon(0, corners, nullptr, texcoords, 4, boxMaterial_, 0);
  boxNode_ = QxNodeCreate(0);
  QxNodeSetRenderOption(boxNode_, kTalkBoxDepthTestOption, 0);
  QxNodeSetRenderOption(boxNode_, kTalkBoxDepthWriteOption, 0);
  QxNodeSetCulling(boxNode_, 0);
  QxNodeSetVisible(boxNode_, 0);

  QxSpriteCreateBegin(0);
  // The sprite covers the whole screen, which is why a new screen size requires a rebuild.
  QxSpriteCreateSetBlank(1, 1, 1, screenWidth, screenHeight);
  textSprite_ = QxSpriteCreateEnd(0);
  QxSpriteSetAnchor(textSprite_, 0, 0, 0);
  // Pixels of the key colour are transparent, so ClearText, which fills the sprite with that
  // colour, erases all text without touching the box.
  QxSpriteSetColorKey(textSprite_, kTalkTextKey[0], kTalkTextKey[1], kTalkTextKey[2], 1);
  ClearText();
  QxSpriteShow(textSprite_, 0);
}

void CTalkPlayer::DestroyGraphics() {
  if (textSprite_) QxSpriteDestroy(textSprite_);
  if (boxNode_) QxNodeDestroy(boxNode_);
  if (boxMaterial_) QxMaterialDestroy(boxMaterial_);
  // Zeroing all three handles makes a later call, such as the destructor after SetScreenSize, find
  // nothing to destroy.
  textSprite_ = boxNode_ = boxMaterial_ = 0;
}

void CTalkPlayer::ClearText() {
  if (textSprite_) QxSpriteFrameFill(textSprite_, 0, kTalkTextKey[0], kTalkTextKey[1], kTalkTextKey[2]);
}

void CTalkPlayer::SetVisible(int boxShown, int textShown) {
  if (boxNode_) QxNodeSetVisible(boxNode_, boxShown);
  if (textSprite_) QxSpriteShow(textSprite_, textShown);
}

void CTalkPlayer::ReleaseVoice() {
  if (voice_) QxWaveFree(voice_);
  voice_ = 0;
  voiceOwner_ = nullptr;
}

void CTalkPlayer::EndSentence() {
  // The voice is freed only when the sentence that owns it ends; if the sentence has no audio or
  // another node is current, a playing voice is left alone.
  if (currentNode && currentNode == voiceOwner_ && !currentNode->audio.empty()) ReleaseVoice();
}

void CTalkPlayer::Finish() {
  CBaseTalkPlayer::Finish();
  ClearText();
  SetVisible(0, 0);
}

int CTalkPlayer::Poll() {
  if (paused) return kTalkPaused;
  const int polled = CBaseTalkPlayer::Poll();
  if (polled != kTalkShowing || !currentNode) return polled;
  if (secondsPerCharacter_ > 0) {
    // The stopwatch restarts after each character, so at 0.05 seconds per character a 40-character
    // text takes about two seconds, with at most one character per poll.
    if (!AllTyped() && QxNodeGetClock(boxNode_) >= secondsPerCharacter_) {
      QxNodeStartClock(boxNode_);
      TypeNext(*currentNode);
    }
  } else {
    // With no positive speed, everything is typed in this poll, though a pause code still stops
    // it.
    TypeWhileShowing(*currentNode, displayText_.size());
  }
  // Returns state, not polled, because typing may have moved it on, for example to a full page or
  // a held pause.
  return state;
}

void CTalkPlayer::Advance() {
  switch (state) {
    case kTalkChoosing:
      // A negative cursor means no option is highlighted, so Enter does nothing until the keyboard
      // or the mouse picks one.
      if (choiceCursor >= 0) SelectChoice(choiceCursor);
      break;
    case kTalkShowing:
      // The first press finishes typing the sentence at once; only a second press moves on to the
      // next text.
      if (AllTyped())
        ContinueText();
      else if (currentNode)
        TypeWhileShowing(*currentNode, displayText_.size());
      break;
    case kTalkPageFull:
      NewPage();
      break;
    case kTalkHeld:
      state = kTalkShowing;
      break;
    default:
      break;
  }
}

void CTalkPlayer::OnKey(int key) {
  if (paused) return;
  if (key == kTalkKeyEnter) {
    Advance();
    return;
  }
  if (state != kTalkChoosing || (key != kTalkKeyUp && key != kTalkKeyDown) || !currentNode) return;
  const int options = currentNode->passingCount;
  if (options <= 0) return;
  if (key == kTalkKeyUp)
    choiceCursor = choiceCursor - 1 < 0 ? options - 1 : choiceCursor - 1;
  else
    choiceCursor = (choiceCursor + 1) % options;
  ShowChoices(choiceCursor);
}

void CTalkPlayer::OnClick() {
  if (!paused) Advance();
}

void CTalkPlayer::OnMouseMove(int x, int y) {
  if (paused || state != kTalkChoosing) return;
  for (std::size_t i = 0; i < optionRects.size(); ++i) {
    const TalkOptionRect& rect = optionRects[i];
    // Edges count as inside and the first containing rectangle wins; a point outside every
    // rectangle leaves the cursor where it is.
    if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom) continue;
    if (static_cast<int>(i) != choiceCursor) {
      choiceCursor = static_cast<int>(i);
      ShowChoices(choiceCursor);
    }
    return;
  }
}

void CTalkPlayer::Pause() {
  // Only states that show the box hide it here, and Resume shows it again only for the same
  // states.
  if (state == kTalkChoosing || state == kTalkShowing) SetVisible(0, 0);
  paused = 1;
}

void CTalkPlayer::Resume() {
  if (state == kTalkChoosing || state == kTalkShowing) SetVisible(1, 1);
  paused = 0;
}

}  // namespace game
