// Cameras of the kro library. Every camera places its eye, or its look-at point, on a sphere
// (a centre, a radius, the azimuth theta in the x-y plane from +x towards +y, and the polar
// angle phi from +z) and produces a 4x4 camera matrix in the layout of matrix.h that places
// the camera in the world, looking along its local -z with x to the right and y up.
// Angles are radians.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/kro_export.h"
#include "library/matrix.h"

namespace vkt {

// The cameras' pi: the single-precision value one unit below pi (bits 0x40490FDA).
constexpr float kCameraPi = 3.1415925f;
constexpr float kCameraHalfPi = kCameraPi / 2.0f;
// The full turn that angles are wrapped by.
constexpr float kFullTurn = 6.283185f;

// Fields of a SPHEREDESC that count (its flags).
constexpr int kSphereCenter = 1;
constexpr int kSphereRadius = 2;
constexpr int kSphereTheta = 4;
constexpr int kSpherePhi = 8;
// Modes used with a descriptor.
constexpr int kSphereSet = 4;  // set the chosen fields
constexpr int kSphereAdd = 8;  // add the chosen fields

// Sphere values exchanged with the cameras; flags choose the fields that count.
struct SPHEREDESC {
  int flags;
  float center[3];
  float radius;
  float theta;
  float phi;
};

// A point on a sphere. All values are 0 after construction.
class KRO_API CSphereSys {
 public:
  CSphereSys() = default;

  // Mode kSphereSet copies, kSphereAdd adds the flagged fields (other modes change nothing);
  // then the angles are wrapped. The radius is taken as given. Null d: nothing.
  void SetValue(const SPHEREDESC* d, int mode);
  // Makes p the sphere's point about the current centre (angles kept when p is the centre).
  void SetValueD(const float* p);
  // Copies each value to its non-null destination (centre as 3 floats).
  void GetValue(float* center, float* radius, float* theta, float* phi) const;
  // p = the sphere's point (the centre when the radius is 0).
  void GetValueD(float* p) const;
  // Wraps theta, then phi.
  void NormalizeRadian();

  void SetCenter(const float* c);
  // Radius r, at least 0.00001.
  void SetRadius(float r);
  // Stored as given, without wrapping.
  void SetTheta(float theta) { theta_ = theta; }
  void SetPhi(float phi) { phi_ = phi; }

  float GetRadius() const { return radius_; }
  float GeTheta() const { return theta_; }
  float GetPhi() const { return phi_; }

  // Copies centre, radius, theta and phi whatever the flags, without wrapping.
  CSphereSys& operator=(const SPHEREDESC& d);
  // All four values, flags 0.
  operator SPHEREDESC() const;

 private:
  float center_[3] = {0.0f, 0.0f, 0.0f};
  float radius_ = 0.0f;
  float theta_ = 0.0f;
  float phi_ = 0.0f;
};

// Turns mouse movement into a descriptor of angle changes. The base produces nothing.
class KRO_API CCameraBumper {
 public:
  CCameraBumper() = default;
  virtual ~CCameraBumper() = default;

  // Takes the mouse position; returns 1 when it produced new content.
  virtual int Update(int x, int y, int button);
  // The deltas of the last successful Update (all 0 before the first).
  SPHEREDESC GetContent() const { return content_; }
  void SetInputPrecision(float precision) { precision_ = precision; }

 protected:
  // While button is held: content = theta and phi deltas of sign (sx, sy) times the precision.
  // Always remembers (x, y). Returns 1 when button is held.
  int TakeMovement(int x, int y, int button, float signX, float signY);

 private:
  int lastX_ = 0;
  int lastY_ = 0;
  float precision_ = 1.0f;
  SPHEREDESC content_ = {};
};

// theta += (x - last x) * precision, phi += (last y - y) * precision while a button is held.
class KRO_API CCameraBumperA : public CCameraBumper {
 public:
  int Update(int x, int y, int button) override;
};

// As CCameraBumperA with both signs reversed.
class KRO_API CCameraBumperFL : public CCameraBumper {
 public:
  int Update(int x, int y, int button) override;
};

// A pre-processor that may veto a change before a camera applies it. The base does nothing.
class KRO_API CCameraPPX {
 public:
  virtual ~CCameraPPX() = default;
  virtual void Operate(CSphereSys* sphere, SPHEREDESC* desc);
};

// Cancels a phi change that would take the wrapped phi outside [lower, upper].
class KRO_API CCamFlipAngle : public CCameraPPX {
 public:
  CCamFlipAngle() = default;
  CCamFlipAngle(float lower, float upper) : lower_(lower), upper_(upper) {}

  void SetFlipAngle(float lower, float upper);
  void Operate(CSphereSys* sphere, SPHEREDESC* desc) override;

 private:
  float lower_ = 0.0f;
  float upper_ = 0.0f;
};

class KRO_API CCamera_Base {
 public:
  virtual ~CCamera_Base() = default;

 protected:
  // Applies desc (may be null) to the sphere in the given mode and rebuilds the matrix.
  virtual void Operate(SPHEREDESC* desc, int mode) = 0;
};

// The sphere-driven cameras. Every update does nothing and returns 0 while the lock flag is 0
// (its state after construction); a non-zero lock flag lets the camera work. The bumper and
// the pre-process items are not owned.
class KRO_API CCamera : public CCamera_Base {
 public:
  CCamera() = default;
  ~CCamera() override = default;

  virtual int Initialize(CCameraBumper* bumper, const SPHEREDESC* desc);
  virtual int Update();
  virtual int Update(int value);
  virtual int Update(int x, int y, int button);

  void Lock(int lock) { lock_ = lock; }
  int Lock() const { return lock_; }
  float* GetCameraMatrix() { return matrix_; }
  // Appends an item to the pre-process list.
  void SetPreProcessItem(CCameraPPX* item) { preProcess_.push_back(item); }
  void SetInputBumper(CCameraBumper* bumper) { bumper_ = bumper; }
  CCameraBumper* GetInputBumper() const { return bumper_; }
  // Forwards to the bumper; without one it is reported ("_bumper").
  void SetInputPrecision(float precision);
  void SetOrgAngle(float theta, float phi);
  // Locked cameras only. Mode kSphereSet: radius r; kSphereAdd: radius + r. Matrix not rebuilt.
  void SetRadius(float r, int mode);

 protected:
  // Lets every pre-process item change desc, in list order.
  void DoPreProcess(SPHEREDESC* desc);
  // The bumper's content after the pre-processors, when the bumper produced any. A missing
  // bumper is reported ("_bumper").
  bool TakeBumperInput(int x, int y, int button, SPHEREDESC* desc);

  int lock_ = 0;
  float orgTheta_ = 0.0f;
  float orgPhi_ = 0.0f;
  CMatrix matrix_{kMatrixSize44};
  CSphereSys sphere_;
  CCameraBumper* bumper_ = nullptr;
  std::vector<CCameraPPX*> preProcess_;
};

// The eye rides on the sphere around a followed object position and looks at it.
class KRO_API CCameraFC : public CCamera {
 public:
  using CCamera::Update;

  // bumper (when non-null) becomes the input bumper; the sphere takes desc; object position
  // cleared. Returns 1; the matrix is built by the next update.
  int Initialize(CCameraBumper* bumper, const SPHEREDESC* desc) override;
  // Rebuilds the matrix from the unchanged sphere; 1.
  int Update() override;
  // Applies the bumper's deltas; 1 when the bumper produced some.
  int Update(int x, int y, int button) override;
  // Follows the translation of the 4x4 matrix m: 0 when it has not moved, else the sphere
  // centre moves and the eye position in the matrix follows (orientation kept); 1.
  int Update(int unused, const float* m);
  // Object position and sphere centre = p; the matrix is not rebuilt.
  void SetObjPos(const float* p);
  void ClearObjPos();

 protected:
  void Operate(SPHEREDESC* desc, int mode) override;

 private:
  float objPos_[3] = {0.0f, 0.0f, 0.0f};
};

// The eye stands at the sphere centre and looks out along the angles.
class KRO_API CCameraFL : public CCamera {
 public:
  using CCamera::Update;

  // bumper becomes the input bumper (also when null); the sphere takes desc. Returns 1.
  int Initialize(CCameraBumper* bumper, const SPHEREDESC* desc) override;
  // Applies the bumper's deltas; 1 when the bumper produced some.
  int Update(int x, int y, int button) override;

 protected:
  void Operate(SPHEREDESC* desc, int mode) override;
};

// A camera whose matrix is an object matrix given at initialisation.
class KRO_API CCameraFCEx {
 public:
  CCameraFCEx() = default;
  virtual ~CCameraFCEx() = default;

  // bumper becomes the input bumper; the object matrix = the 16 floats of m. Returns 1.
  virtual int Initialize(CCameraBumper* bumper, const float* m);
  // Change nothing; 1.
  int Update(int x, int y, int button);
  int Update(int unused, const float* m);

  float* GetCameraMatrix() { return objMatrix_; }
  void Lock(int lock) { lock_ = lock; }
  void SetPreProcessItem(CCameraPPX* item) { preProcess_.push_back(item); }
  void SetInputBumper(CCameraBumper* bumper) { bumper_ = bumper; }
  CCameraBumper* GetInputBumper() const { return bumper_; }
  // Forwards to the bumper; without one it is reported ("_bumper").
  void SetInputPrecision(float precision);

 private:
  int lock_ = 0;
  CMatrix44 objMatrix_;
  CCameraBumper* bumper_ = nullptr;
  std::vector<CCameraPPX*> preProcess_;
};

// camera matrix = origin matrix x object matrix. Updates need a non-zero lock flag.
class KRO_API CCameraLC {
 public:
  CCameraLC() = default;

  // Origin = the 16 floats of m; 1.
  int Initialize(const float* m);
  // Origin = Rx(phi) x Rz(theta) x translation(pos); 1.
  int Initialize(const float* pos, float theta, float phi);
  // Rebuilds from the stored object matrix; 1 (0 while unlocked).
  int Update();
  // 0 when m equals the stored object matrix; else stores it and rebuilds; 1.
  int Update(const float* m);

  float* GetCameraMatrix() { return camera_; }
  float* GetOrgMatrix() { return origin_; }
  // Mode 4: origin translation = p; other modes: += p.
  void SetOrgPos(const float* p, int mode);
  // Along the origin translation's direction: mode 4 sets its length to r, mode 8 adds r.
  void SetOrgRadius(float r, int mode);
  float GetOrgRaidus() const;
  // Mode 8: turns the origin about its own z by a; other modes: nothing.
  void SetOrgTheta(float a, int mode);
  // Not supported: changes nothing.
  void SetOrgPhi(float, int) {}
  void ClearObjMatrix();
  void Lock(int lock) { lock_ = lock; }
  int Lock() const { return lock_; }

 protected:
  // camera = origin x m.
  void Operate(const float* m);

 private:
  int lock_ = 0;
  CMatrix44 camera_;
  CMatrix44 origin_;
  float objMatrix_[16] = {};
};

// The mouse-driven orbit camera: circles a look-at centre that follows a target matrix,
// turns with the mouse while a button is held (eased over several frames), keeps phi in a
// band, shortens its radius and raises its centre as it tilts, and turns the target to face
// the camera's heading. Inactive until InitCamera.
class KRO_API CLCTCamera {
 public:
  // Row 1: the camera's own orientation; row 2: the turn of the target.
  static const float __original_angle[3][2];

  CLCTCamera() = default;

  // Centre offset (in the target's frame; 0 when null) and the original angles and base
  // radius from desc; the sphere takes desc with theta turned by dir's heading. Active; 1.
  int InitCamera(const float* dir, const float* offset, const SPHEREDESC* desc);
  void Lock(int lock) { lock_ = lock; }
  // v clamped to [0, 1] gives a precision of 0.001 to 0.010.
  void SetMousePrecision(float v);
  // While active and a button is held, movement since the last message is added to the
  // pending movement. The first message only records the position.
  void GetMouseMessage(int x, int y, int button);
  void ClearMouseBumper();
  float GetBumperX() const { return pendingX_; }
  // Keeps phi within [half pi - below, half pi + above].
  void SetRestrictAngle(float below, float above);
  // Levels 1 and 2 ease pending movement; other levels never drain it.
  void SetSmoothLevel(int level) { smoothLevel_ = level; }
  void SetLCTRadius(float radius) { baseRadius_ = radius; }
  float GetLCTRadius() const { return sphere_.GetRadius(); }
  float GetLCTAngleTheta() const { return sphere_.GeTheta(); }
  float GetLCTAnglePhi() const { return sphere_.GetPhi(); }
  // out = the centre offset placed in the 4x4 target's frame; 0 while inactive.
  int GetLCTCenter(float* out, const float* target) const;
  // Not supported: reported ("0"), changes nothing.
  void LockCameraAxis(int, int);
  // One frame: drains the pending movement and recomputes when something moved (or force
  // is -1); target may be turned to the camera's heading, out gets the camera matrix.
  // 1 when recomputed.
  int Update(int force, float* target, float* out);
  // Recomputes the camera from desc (may be null) in the given mode; see Update.
  void Operate(SPHEREDESC* desc, int mode, float* target, float* out);

 private:
  void RestrictAngle(float* dphi) const;
  void SetFixedSphericalRadius();
  void SetFixedSphericalCenter();
  // The next eased step of a pending movement; level 1 and 2 add the given quadratic part.
  float DrainStep(float& pending, float eased) const;

  int lock_ = 0;
  bool hasLastPos_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
  int angleLimit_ = 0;
  float lowerPhi_ = 0.0f;
  float upperPhi_ = 0.0f;
  float precision_ = 0.006f;
  CSphereSys sphere_;
  float pendingX_ = 0.0f;
  float pendingY_ = 0.0f;
  float delayedTheta_ = 0.0f;
  float delayedPhi_ = 0.0f;
  float currentTheta_ = 0.0f;
  float currentPhi_ = 0.0f;
  float offset_[3] = {0.0f, 0.0f, 0.0f};
  float orgTheta_ = 0.0f;
  float orgPhi_ = 0.0f;
  float baseRadius_ = 0.0f;
  int smoothLevel_ = 1;
};

// A burst of four angle deltas after a hold time. Initialize before use.
class KRO_API CLCTBumper {
 public:
  CLCTBumper() = default;

  // Delta scale and hold time; the last two arguments are not used.
  void Initialize(float scale, int hold, float, float);
  void SetOpValue(float scale) { scale_ = scale; }
  // Arms a burst for the movement (x, y); returns the delta scale.
  float GetShiftVector(int x, int y);
  // Counts the hold down; once it has run out, each of four calls writes a delta
  // (flags 12, theta -x * scale, phi y * scale) to out and returns 1. Else 0.
  int Flip(int unused, SPHEREDESC* out);

 private:
  int hold_ = 0;
  int holdTime_ = 0;
  int holdCounter_ = 0;
  float stepSize_ = 0.0f;
  float factor_ = 0.0f;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float factor2_ = 0.0f;
  float scale_ = 0.0f;
  int stepsLeft_ = 0;
};

// Per-frame procedure of a camera track: io is the caller's matrix; the procedure may change
// the sphere's centre, radius, theta and phi and the roll through the pointers. 0 ends the track.
using CameraTrackProc = int (*)(float* io, int frame, float* center, float* radius, float* theta,
                                float* phi, float* turn);

struct CAMERATRACKDESC {
  int id;
  // 1: the eye rides on the sphere and looks at the centre; 2: the eye stands at the centre
  // and looks out along the angles.
  int type;
  // Above 0: the track stops once the frame counter reaches it.
  int frames;
  CameraTrackProc callback;
};

// Plays scripted camera tracks registered as descriptors.
class KRO_API CCameraTrack {
 public:
  CCameraTrack() = default;

  // Registers a copy under d's id; an id already present keeps its first descriptor.
  void AddTrack(const CAMERATRACKDESC* d);
  // 0 for the selected id or an unknown one; else removes it, 1.
  int RemoveTrack(int id);
  // Starts the track (frame 1); 0 for an unknown id.
  int SelectTrack(int id);
  // Restarts the selected track.
  void Reset();
  // Stops the track.
  void ClearFlip();
  int IsPlaying() const { return playing_; }
  // The selected id (-1 before any selection).
  int GetTrackType() const;
  void SetCenterPos(const float* c) { sphere_.SetCenter(c); }
  void SetRadius(float r) { sphere_.SetRadius(r); }
  void SetAngleTheta(float theta) { sphere_.SetTheta(theta); }
  void SetAnglePhi(float phi) { sphere_.SetPhi(phi); }
  // One frame: the result of Flip.
  int Update(int unused, float* m);
  // Calls the track's procedure with m and writes the camera matrix to m; 0 when the track
  // is not playing or ends in this call (m untouched).
  int Flip(int unused, float* m);

 private:
  int playing_ = 0;
  int frameLimit_ = 0;
  int frameCounter_ = 0;
  CameraTrackProc callback_ = nullptr;
  bool hasSelection_ = false;
  int selectedId_ = 0;
  float turn_ = 0.0f;
  int type_ = 0;
  std::map<int, CAMERATRACKDESC> tracks_;
  CSphereSys sphere_;
};

struct CONTROL_KEY {
  int frame;
  float position[3];
};

// One controller of a controller file.
struct CONTROL_INFO {
  int id = 0;
  // Length in frames: the larger of the last camera and last target key frames.
  int c_frame = 0;
  std::string name;
  float param[3] = {0.0f, 0.0f, 0.0f};
  std::vector<CONTROL_KEY> camera_keys;
  std::vector<CONTROL_KEY> target_keys;
};

class CCameraControllerImpl;

// Plays key-framed camera moves read from controller files ("camcon.cc"): camera and target
// positions interpolated linearly frame by frame into a look-at camera matrix.
class KRO_API CCameraController {
 public:
  CCameraController();
  ~CCameraController();
  CCameraController(const CCameraController& other);
  CCameraController& operator=(const CCameraController& other);

  // Appends the controllers of the file to the table; 1, or 0 when the file does not open.
  int LoadController(const char* path);
  // Starts the first controller with this id; 0 (and nothing plays) when there is none.
  int SelectController(int id);
  // The last successfully selected id, -1 before any.
  int GetControllerID() const { return selectedId_; }
  // Builds the pose of the current frame, then advances by elapsed frames; the controller
  // stops once its length is reached. 0 when not playing.
  int Update(int elapsed);
  int IsPlaying() const;
  float* GetCameraMatrix();
  // Appends every controller's id, in table order.
  void GetCameraControlID(std::vector<int>* ids) const;
  // Replaces *out by a copy of the table.
  void GetCameraControlData(std::vector<CONTROL_INFO>* out) const;

 private:
  int selectedId_ = -1;
  std::unique_ptr<CCameraControllerImpl> impl_;
};

}  // namespace vkt
