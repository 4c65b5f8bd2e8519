/*
 * Turns the last picture of a stage into a one-second transition. Grab reads the screen into
 * 16-bit pixels. Start converts them into a 256 x 256 material, creates the hidden "loadt" panel,
 * builds the effect and its sound, and moves viewport 0 onto the effect's camera. Step advances
 * the effect and the panel's alpha until the effect answers -2; EndRunning then tears the effect
 * down, and Step gives the saved camera back. Calls go Grab, Start, then Step and Draw in turn.
 */
#include "game/flow/screen_transition.h"

#include "engine/audio/qx_sound.h"
#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/flow/game_object.h"
#include "game/flow/screen_transition_effects.h"
#include "game/flow/screen_transition_texture.h"
#include "platform/random.h"

namespace game {
namespace {

constexpr const char* kLoadPanelImage = "loadt";
// The third and fourth values given for each corner of the panel polygon below.
constexpr float kLoadPanelDepth = 0.0f;
constexpr float kLoadPanelReciprocalDepth = 0.01f;
const float kTransitionGrey[3] = {0.7f, 0.7f, 0.7f};
const float kLoadPanelWhite[3] = {1.0f, 1.0f, 1.0f};

// The grab as a 256 x 256 material: 24-bit on the 3D device; the software rasteriser takes
// only palette textures, so there the picture is reduced to 256 colours.
QxHandle MakeGrabMaterial(const std::vector<std::uint8_t>& rgb) {
  constexpr int size = ScreenTransition::kTextureSize;
  if (Hardware3DValue) {
    return QxMaterialCreateFromPixels(kTransitionGrey, kTransitionGrey, nullptr, nullptr, 0.0f, 24, rgb.data(), nullptr,
                                      size, size, 0, 0, 0, 0);
  }
  const PaletteTexture reduced = ReduceToPalette(rgb);
  return QxMaterialCreateFromPixels(kTransitionGrey, kTransitionGrey, nullptr, nullptr, 0.0f, 8, reduced.texels.data(),
                                    reduced.palette.data(), size, size, 0, 0, 0, 0);
}

}  // namespace

ScreenTransition::ScreenTransition() = default;

// The effect is reset first because its pieces show material_, which is destroyed after it.
ScreenTransition::~ScreenTransition() {
  running_.reset();
  if (material_) QxMaterialDestroy(material_);
  if (sound_) QxWaveFree(sound_);
  DestroyPanel();
}

void ScreenTransition::Grab() {
  // 640 x 480 pixels of 16 bits each, read as raw bytes; a failed read empties the grab, so Start
  // then answers -1.
  grab_.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  if (!QxWorldReadRect(reinterpret_cast<std::uint8_t*>(grab_.data()), 0, 0, kScreenWidth, kScreenHeight)) grab_.clear();
}

int ScreenTransition::StartRandom() {
  // rand() mod 6 gives only 0..5, so type 6 is reached only through Start.
  return Start(platform::rand() % kRandomTypes);
}

void ScreenTransition::CreatePanel() {
  // A panel left from an earlier start is destroyed first, so handles are never leaked.
  DestroyPanel();
  panelViewport_ = QxViewportCreate(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
  panelMaterial_ = QxMaterialCreate(kLoadPanelWhite, kLoadPanelWhite, nullptr, nullptr, 0.0f, kLoadPanelImage, 0, 0, 0,
                                    0, 0);
  // The panel covers x 201..621 and y 347..475 in screen pixels.
  constexpr float left = kPanelX, top = kPanelY, right = kPanelX + kPanelWidth, bottom = kPanelY + kPanelHeight;
  const float corners[16] = {left,  top,    kLoadPanelDepth, kLoadPanelReciprocalDepth,
                             left,  bottom, kLoadPanelDepth, kLoadPanelReciprocalDepth,
                             right, bottom, kLoadPanelDepth, kLoadPanelReciprocalDepth,
                             right, top,    kLoadPanelDepth, kLoadPanelReciprocalDepth};
  // One u, v pair per corner in the same order, so the image's (0, 0) lands on the top-left
  // corner.
  const float texture[8] = {0, 0, 0, 1, 1, 1, 1, 0};
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshScreenSpace);
  QxMeshAddPolygon(0, corners, nullptr, texture, 4, panelMaterial_, 0);
  panelNode_ = QxNodeCreate(0);
  panelAlpha_ = 0.0f;
  QxNodeSetAlpha(panelNode_, panelAlpha_);
  // The node starts transparent and hidden; Draw shows it only while the panel viewport renders.
  QxNodeSetVisible(panelNode_, 0);
}

void ScreenTransition::DestroyPanel() {
  if (panelNode_) QxNodeDestroy(panelNode_);
  if (panelMaterial_) QxMaterialDestroy(panelMaterial_);
  if (panelViewport_) QxViewportDestroy(panelViewport_);
  // Zeroed so that a second call, from EndRunning and then the destructor, destroys nothing twice.
  panelNode_ = panelMaterial_ = panelViewport_ = 0;
}

void ScreenTransition::EndRunning() {
  // The sound is left alone here; Start and the destructor free it.
  running_.reset();
  if (material_) QxMaterialDestroy(material_);
  material_ = 0;
  finished_ = true;
  DestroyPanel();
}

int ScreenTransition::Start(int type) {
  // Everything from an earlier run is dropped before any check, so even a failed start leaves the
  // driver finished, with a fresh hidden panel.
  EndRunning();
  if (sound_) QxWaveFree(sound_);
  sound_ = 0;
  CreatePanel();
  if (grab_.empty()) return -1;
  if (type < 0 || type >= kTypeCount) return -2;

  // 640 x 480 pixels of 3 bytes each gives 921,600 bytes.
  std::vector<std::uint8_t> screen(grab_.size() * 3);
  ExpandScreenPixels(grab_.data(), static_cast<int>(grab_.size()), QxDisplayGetPixelFormat(), screen.data());
  // Each texel averages an area of 2.5 x 1.875 screen pixels.
  texture_ = ResizeAreaAverage(screen.data(), kScreenWidth, kScreenHeight, kTextureSize, kTextureSize);
  material_ = MakeGrabMaterial(texture_);
  // Without its sound, or its effect scene (told where it is read), the transition still runs
  // its steps: the panel fades in over the same time, in silence or over the bare screen.
  std::unique_ptr<STransEffect> effect = MakeTransitionEffect(type, material_);
  sound_ = QxWaveLoad(TransitionSoundName(type));
  // Begin places the effect's camera, so it runs before that camera is handed to the viewports.
  effect->Begin();
  running_ = std::move(effect);
  savedCamera_ = QxViewportGetCamera(0);
  QxViewportSetCamera(0, running_->GetCamera());
  QxViewportSetCamera(panelViewport_, running_->GetCamera());
  if (sound_) QxWavePlay(sound_, 0);
  finished_ = false;
  steps_ = 0;
  return 0;
}

int ScreenTransition::Step() {
  if (finished_ || !running_) return -3;
  const int result = running_->Step();
  ++steps_;
  // The alpha is steps / 30, so it reaches 1.0 on the 30th step.
  panelAlpha_ = static_cast<float>(steps_) / kPanelAlphaSteps;
  QxNodeSetAlpha(panelNode_, panelAlpha_);
  if (result == -2) {
    EndRunning();
    // Only viewport 0 gets its camera back; the panel viewport was destroyed in EndRunning.
    QxViewportSetCamera(0, savedCamera_);
  }
  return result;
}

void ScreenTransition::Draw() {
  if (finished_ || !running_) return;
  // The screen is cleared once, before the panel: the pieces' view is drawn over it without a
  // colour clear, which would wipe the panel out.
  QxWorldClearRect(0, 0, kScreenWidth, kScreenHeight);
  running_->Draw(0);
  QxNodeSetVisible(panelNode_, 1);
  QxViewportRender(panelViewport_, 1, 1);
  running_->Draw(1);
  QxNodeSetVisible(panelNode_, 0);
  QxViewportRender(0, 0, 1);
}

}  // namespace game
