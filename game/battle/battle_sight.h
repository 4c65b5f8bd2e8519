// The battle camera's sight lines kept clear of the fighters' bodies. An eye from which a body
// hides what the camera must show, or that stands in a body or close to one, is shifted on its
// sphere round the point it looks at: raised (no steeper than the orbit's lowest pitch allows),
// turned aside, drawn back or in, as little as will show the most of what it must show.
#pragma once

#include <array>
#include <vector>

namespace game {

class CBattleSys;
class CFightingMan;

// A box in the world round a fighter's body part.
struct SightBody {
  std::array<float, 3> low{};
  std::array<float, 3> high{};
};

// The steepest the battle camera looks down on what it looks at, in radians below the level:
// the orbit's pitch limit below its level start.
inline constexpr float kSteepestSight = 1.0f;

// The boxes round the body parts of the fighters still in the fight: the enemies but
// `except`, and the hero too when `withHero`.
std::vector<SightBody> BodiesInTheFight(const CBattleSys& battle, const CFightingMan* except, bool withHero);

// What the camera must show: points of a body to keep in sight, and the boxes of the body's
// parts, which the lines may enter but the eye may not come near.
struct SightSubject {
  std::vector<std::array<float, 3>> points;
  std::vector<SightBody> parts;
};

// The subject of a fighter: its body box's vertical middle line at half, three quarters and
// all of its height, and its parts; false when it has no body parts.
bool SightSubjectOf(const CFightingMan& fighter, SightSubject& subject);

// How many of the subject's points an eye at `eye` sees past the bodies; 0 when the eye stands
// in or close to a body or the subject's own parts.
int SightPointsShown(const float* eye, const SightSubject& subject, const std::vector<SightBody>& bodies);

// An eye's shift on its sphere round the point it looks at, from where it stands: turned round
// the point (radians), raised (radians of pitch) and its distance scaled.
struct SightShift {
  float turn = 0.0f;
  float raise = 0.0f;
  float scale = 1.0f;
};

// The shift of `eye` round `lookPoint` that shows the most of the subject: none when the eye
// shows every point; else, of these, the least that shows the most points: turned aside round
// the point, a step at a time up to a quarter turn either way, and raised step by step up to
// kSteepestSight above the level; at the highest pitch, drawn back step by step to twice its
// distance or drawn in to a quarter of it. The size of a shift is twice its turn, its raise
// and its change of distance (as a share) added up.
SightShift ChooseSightShift(const float* eye, const float* lookPoint, const SightSubject& subject,
                            const std::vector<SightBody>& bodies);

// `eye` shifted round `lookPoint`.
void ApplySightShift(float* eye, const float* lookPoint, const SightShift& shift);

}  // namespace game
