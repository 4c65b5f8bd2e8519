#include "game/battle/battle_sight.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/components/engine_helpers.h"
#include "game/components/geometry.h"

namespace game {
namespace {

constexpr int kSightRaiseSteps = 20;
constexpr int kSightDistanceSteps = 15;
constexpr float kSightFarthest = 2.0f;  // of the distance, the farthest the eye is drawn back
constexpr float kSightNearest = 0.25f;  // and the nearest it is drawn in
constexpr int kSightTurnSteps = 6;
constexpr float kSightWidestTurn = 1.5707963f;  // the farthest the eye turns aside, each way
// How far the eye stays from every body, which would fill the view that near.
constexpr float kSightOffBodies = 40.0f;

bool sightEyeNear(const float* eye, const SightBody& body) {
  for (std::size_t axis = 0; axis < 3; ++axis)
    if (eye[axis] < body.low[axis] - kSightOffBodies || eye[axis] > body.high[axis] + kSightOffBodies) return false;
  return true;
}

void addSightBodies(const CFightingMan& fighter, std::vector<SightBody>& bodies) {
  // Part by part: the box round a whole figure turned aside or reaching out is far larger than
  // the figure.
  for (const QxNodeHandle part : fighter.PartMeshes()) {
    SightBody body;
    if (NodesWorldBox({part}, body.low.data(), body.high.data())) bodies.push_back(body);
  }
}

// Where an eye stands on its sphere round a look point.
struct SightPlace {
  float heading[2] = {1.0f, 0.0f};  // unit, in the level plane, from the point toward the eye
  float pitch = 0.0f;
  float distance = 0.0f;
};

SightPlace sightPlaceOf(const float* eye, const float* lookPoint) {
  const float offset[3] = {eye[0] - lookPoint[0], eye[1] - lookPoint[1], eye[2] - lookPoint[2]};
  const float level = std::hypot(offset[0], offset[1]);
  SightPlace place;
  if (level > 1e-6f) {
    place.heading[0] = offset[0] / level;
    place.heading[1] = offset[1] / level;
  }
  place.pitch = std::atan2(offset[2], level);
  place.distance = std::hypot(level, offset[2]);
  return place;
}

void placeShifted(float* eye, const float* lookPoint, const SightPlace& place, const SightShift& shift) {
  const float pitch = place.pitch + shift.raise, distance = place.distance * shift.scale;
  const float across = distance * std::cos(pitch), c = std::cos(shift.turn), s = std::sin(shift.turn);
  eye[0] = lookPoint[0] + (place.heading[0] * c - place.heading[1] * s) * across;
  eye[1] = lookPoint[1] + (place.heading[0] * s + place.heading[1] * c) * across;
  eye[2] = lookPoint[2] + distance * std::sin(pitch);
}

}  // namespace

std::vector<SightBody> BodiesInTheFight(const CBattleSys& battle, const CFightingMan* except, bool withHero) {
  std::vector<SightBody> bodies;
  const auto add = [&bodies](const CFightingMan& fighter) {
    if (!(fighter.statusFlags & CFightingMan::kOutOfFight)) addSightBodies(fighter, bodies);
  };
  if (withHero && battle.Hero() && battle.Hero() != except) add(*battle.Hero());
  for (int i = 0; i < battle.enemyCount; ++i)
    if (const CFEnemy* enemy = battle.Enemy(i); enemy && enemy != except) add(*enemy);
  return bodies;
}

bool SightSubjectOf(const CFightingMan& fighter, SightSubject& subject) {
  float low[3], high[3];
  if (!fighter.BodyBox(low, high)) return false;
  const float x = (low[0] + high[0]) / 2.0f, y = (low[1] + high[1]) / 2.0f, height = high[2] - low[2];
  subject.points.clear();
  for (const float share : {0.5f, 0.75f, 1.0f}) subject.points.push_back({x, y, low[2] + share * height});
  subject.parts.clear();
  addSightBodies(fighter, subject.parts);
  return true;
}

int SightPointsShown(const float* eye, const SightSubject& subject, const std::vector<SightBody>& bodies) {
  const auto nearEye = [eye](const SightBody& body) { return sightEyeNear(eye, body); };
  if (std::any_of(subject.parts.begin(), subject.parts.end(), nearEye) ||
      std::any_of(bodies.begin(), bodies.end(), nearEye))
    return 0;
  return static_cast<int>(std::count_if(subject.points.begin(), subject.points.end(), [&](const std::array<float, 3>& point) {
    return std::none_of(bodies.begin(), bodies.end(), [&](const SightBody& body) {
      return SegmentTouchesBox(eye, point.data(), body.low.data(), body.high.data());
    });
  }));
}

SightShift ChooseSightShift(const float* eye, const float* lookPoint, const SightSubject& subject,
                            const std::vector<SightBody>& bodies) {
  const int all = static_cast<int>(subject.points.size());
  int best = SightPointsShown(eye, subject, bodies);
  const SightPlace place = sightPlaceOf(eye, lookPoint);
  SightShift chosen;
  if (best == all || place.distance < 1e-4f) return chosen;
  const float topRaise = std::max(kSteepestSight - place.pitch, 0.0f);
  // The least shift of those that show the most; a turn aside counts twice, so that the eye
  // rather rises over a body than goes round it.
  const auto cost = [](const SightShift& shift) {
    return 2.0f * std::abs(shift.turn) + shift.raise + std::abs(shift.scale - 1.0f);
  };
  const auto consider = [&](const SightShift& shift) {
    float candidate[3];
    placeShifted(candidate, lookPoint, place, shift);
    const int shown = SightPointsShown(candidate, subject, bodies);
    if (shown > best || (shown == best && shown > 0 && cost(shift) < cost(chosen))) {
      best = shown;
      chosen = shift;
    }
  };
  // Turned aside (or not) and raised (or not) at the eye's distance; at the highest pitch,
  // drawn back or in.
  for (int turnStep = -kSightTurnSteps; turnStep <= kSightTurnSteps; ++turnStep)
    for (int raiseStep = 0; raiseStep <= kSightRaiseSteps; ++raiseStep)
      consider({kSightWidestTurn * static_cast<float>(turnStep) / kSightTurnSteps,
                topRaise * static_cast<float>(raiseStep) / kSightRaiseSteps, 1.0f});
  for (int step = 1; step <= kSightDistanceSteps; ++step) {
    const float share = static_cast<float>(step) / kSightDistanceSteps;
    consider({0.0f, topRaise, 1.0f + (kSightFarthest - 1.0f) * share});
    consider({0.0f, topRaise, 1.0f - (1.0f - kSightNearest) * share});
  }
  return chosen;
}

void ApplySightShift(float* eye, const float* lookPoint, const SightShift& shift) {
  placeShifted(eye, lookPoint, sightPlaceOf(eye, lookPoint), shift);
}

}  // namespace game
