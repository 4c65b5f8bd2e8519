#include "game/battle/thrown_weapons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/qx_render.h"
#include "game/battle/after_image.h"
#include "game/battle/battle_system.h"
#include "game/components/vector_math.h"
#include "game/effects/player_hero.h"
#include "platform/random.h"

namespace game {

namespace {

constexpr char kShotWeaponDirectory[] = "creature\\battle\\weapon";
constexpr float kShotFadeSpeed = 0.1f;
constexpr float kShotBoxOpacity = 0.1f;
constexpr int kShotTrailInterval = 4;
constexpr int kShotTrailLifetime = 16;

// The twelve triangles of a box whose corners are numbered as QxNodeGetWorldBox gives them.
constexpr std::int32_t kShotBoxTriangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 7, 6}, {4, 6, 5}, {0, 3, 7}, {0, 7, 4},
                                                   {1, 5, 6}, {1, 6, 2}, {0, 4, 5}, {0, 5, 1}, {3, 2, 6}, {3, 6, 7}};

}  // namespace

CXShot::CXShot(std::string modelName) : modelName_(std::move(modelName)) {
  flightTimer_.Set(kFlightTicks, 1);
  flightTimer_.Start();
}

CXShot::~CXShot() {
  if (afterImage_) {
    CAfterImage* trail = CAfterImage::Instance();
    trail->Clear();
    trail->SetSource(nullptr);
  }
  if (hitBox_) QxNodeDestroy(hitBox_);  // frees the material its faces show
  if (hitMaterial_) QxMaterialDestroy(hitMaterial_);
  weapon_.reset();
}

void CXShot::Load(CSociety* society, QxNodeHandle ground) {
  weapon_ = std::make_unique<CGrenholt>();
  weapon_->Load(modelName_.c_str(), kShotWeaponDirectory);
  AttachToSociety(society);
  ground_ = ground;
}

void CXShot::Load(CBattleSys* battle) {
  if (battle) Load(battle->Society(), battle->GroundNode());
}

void CXShot::SetPlacement(const float* position, const float* direction, const float* up) {
  if (position) std::copy(position, position + 3, position_.begin());
  if (direction) std::copy(direction, direction + 3, direction_.begin());
  if (up) std::copy(up, up + 3, up_.begin());
  if (!weapon_) return;
  QxNodeMatrixFromPlacement(weapon_->BaseNode(), position_.data(), direction_.data(), up_.data());
  CreateHitBox();
}

std::array<float, 24> CXShot::WeaponBoxCorners() const {
  float extents[6] = {};
  QxNodeGetBoxExtents(weapon_->BaseNode(), extents);
  std::array<float, 24> corners{};
  for (int i = 0; i < 8; ++i) {
    // The corner order of QxNodeGetWorldBox: x max/min by the pattern, y max for 0-3.
    static constexpr int kHighX[8] = {1, 0, 0, 1, 1, 0, 0, 1};
    static constexpr int kHighZ[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    corners[i * 3 + 0] = extents[kHighX[i] ? 1 : 0];
    corners[i * 3 + 1] = extents[i < 4 ? 3 : 2];
    corners[i * 3 + 2] = extents[kHighZ[i] ? 5 : 4];
  }
  return corners;
}

void CXShot::CreateHitBox() {
  if (hitBox_) return;
  static constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
  static constexpr float kRed[3] = {1.0f, 0.0f, 0.0f};
  boxMaterial_ = QxMaterialCreate(kGreen, kGreen, kGreen, kGreen, 20.0f, nullptr, 0, 0, 0, 0, 0);
  hitMaterial_ = QxMaterialCreate(kRed, kRed, kRed, kRed, 20.0f, nullptr, 0, 0, 0, 0, 0);
  const std::array<float, 24> corners = WeaponBoxCorners();
  float vertices[8 * kMeshVertexFloats] = {};
  for (int i = 0; i < 8; ++i) std::copy(&corners[i * 3], &corners[i * 3] + 3, vertices + i * kMeshVertexFloats);
  std::vector<std::int32_t> words;
  const auto material = static_cast<std::int32_t>(boxMaterial_);
  for (const auto& t : kShotBoxTriangles) words.insert(words.end(), {kQxPrimitiveTriangle, material, 0, t[0], t[1], t[2]});
  QxNodeBegin(QX_NODE_MESH);
  QxMeshAppendGeometry(0, vertices, 8, words.data(), static_cast<int>(words.size()), 12, 1);
  hitBox_ = QxNodeCreate(weapon_->BaseNode());
  QxNodeSetAlpha(hitBox_, kShotBoxOpacity);
  QxNodeSetVisible(hitBox_, boxVisible_);
}

void CXShot::UpdateHitBox() {
  if (!hitBox_) return;
  QxMeshUpdateBounds(weapon_->BaseNode());
  const std::array<float, 24> corners = WeaponBoxCorners();
  int perFrame = 0;
  int stride = kQxVertexFloats;
  float* vertices = QxMeshGetVertices(hitBox_, &perFrame, nullptr, &stride);
  if (!vertices || perFrame < 8) return;
  for (int i = 0; i < 8; ++i) std::copy(&corners[i * 3], &corners[i * 3] + 3, vertices + i * stride);
  QxMeshUpdateBounds(hitBox_);
}

void CXShot::SetSpeed(float speed, float acceleration) {
  speed_ = speed;
  if (speed_ > kTrailSpeed) StartTrail();
  acceleration_ = acceleration;
}

int CXShot::Update(int ticks) {
  if (Dropped()) {
    fadeTimer_.Tick(ticks);
  } else if (!flightTimer_.Tick(ticks)) {
    Drop();
  } else if (weapon_) {
    float distance = 0.0f;
    for (int i = 0; i < ticks; ++i) {
      if (speed_ < kMaxSpeed) speed_ += acceleration_;
      distance += speed_;
    }
    distance /= static_cast<float>(std::max(weapon_->FrameDivisor(), 1));
    const QxNodeHandle node = weapon_->BaseNode();
    while (distance > 0.001f) {
      const float step = std::min(distance, kMaxStep);
      QxNodeWalkForward(node, step, 0, 0.0f, 0, 1);
      if (ground_ && QxObjectsCollide(node, 1, ground_, 1)) {
        Drop();
        break;
      }
      UpdateHitBox();
      if (targetNode && QxObjectsCollide(hitBox_, 1, targetNode, 1)) {
        hit_ = 1;
        QxNodeSetMaterial(hitBox_, boxMaterial_, hitMaterial_);
        std::swap(boxMaterial_, hitMaterial_);
        break;
      }
      distance -= step;
    }
    QxNodeGetWorldFrame(node, position_.data(), direction_.data(), up_.data());
    UpdateHitBox();
  }
  if (afterImage_) AdvanceTrail(ticks);
  return 1;
}

void CXShot::Drop() {
  hit_ = 0;
  flightTimer_.Clear();
  fadeTimer_.Set(kFadeTicks, 1);
  fadeTimer_.Start();
  if (weapon_) weapon_->SetFadeMode(2, kShotFadeSpeed);
}

void CXShot::StartTrail() {
  CAfterImage* trail = CAfterImage::Instance();
  trail->SetSource(weapon_.get());
  trail->SetInterval(kShotTrailInterval);
  trail->SetLifetime(kShotTrailLifetime);
  afterImage_ = 1;
}

void CXShot::AdvanceTrail(int ticks) { CAfterImage::Instance()->Update(ticks); }

void CXShot::MakeHitInfo(FighterMessage& message) const {
  message.type = FighterMessage::kHit;
  message.group = 7;
  message.Set(FighterMessage::kStrength, damage);
  float own[3] = {};
  float other[3] = {};
  if (weapon_) QxNodeGetWorldFrame(weapon_->BaseNode(), nullptr, own, nullptr);
  if (targetNode) QxNodeGetWorldFrame(targetNode, nullptr, other, nullptr);
  const float dot = std::clamp(own[0] * other[0] + own[1] * other[1] + own[2] * other[2], -1.0f, 1.0f);
  float degrees = std::acos(dot) * 180.0f / 3.14159265f;
  if (own[0] * other[1] - own[1] * other[0] < 0.0f) degrees = -degrees;
  message.Set(FighterMessage::kSelector, std::fabs(degrees) > 90.0f ? 1 : 2);
  message.Set(FighterMessage::kSecondSelector, platform::rand() % 6);
}

void CXShot::SetFrameDivisor(int divisor) {
  if (weapon_) weapon_->SetFrameDivisor(divisor);
}

void CXShot::SetBoxVisible(int visible) {
  boxVisible_ = visible;
  if (hitBox_) QxNodeSetVisible(hitBox_, visible);
}

}  // namespace game
