// Vector and 2D geometry functions of the kro library. A vector is 3 floats (x, y, z); the
// 2D functions work in x and y, the horizontal plane (z is up), and leave z alone. Angles are
// radians. Every intermediate value is single precision.
#pragma once

#include "library/kro_export.h"

namespace vkt {

// Writes the directory of the running program (no trailing separator) into path; the result
// is always terminated within size characters.
KRO_API void GetExeFilePath(char* path, int size);
// "0x"/"0X" followed by hex digits: value = those digits (as a 32-bit word), returns 1.
// Any other text: returns 0 and leaves value alone.
KRO_API int StringToHex(const char* text, int* value);

// Distance from a to b in 3D.
KRO_API float GetVectorLength(const float* a, const float* b);
// Distance from a to b in 3D (three != 0) or in x and y only (three == 0).
KRO_API float GetVectorLength(const float* a, const float* b, int three);

// The normalisations report "len!=0.0f" for a vector of length 0 and leave it the zero vector.
// v becomes a unit vector.
KRO_API void NormalizeVector(float* v);
// out = unit vector from a to b.
KRO_API void NormalizeVector(const float* a, const float* b, float* out);
// out = unit vector from a to b.
KRO_API void NormalizeVector3(const float* a, const float* b, float* out);
// dst = src made a unit vector.
KRO_API void NormalizeVector3(const float* src, float* dst);
// v's x and y scaled to length 1; z untouched.
KRO_API void NormalizeVector2(float* v);
// dst's x and y = src's x and y scaled to length 1; dst's z untouched.
KRO_API void NormalizeVector2(const float* src, float* dst);
// out's x and y = unit 2D vector from a to b; out's z untouched.
KRO_API void NormalizeVector2(const float* a, const float* b, float* out);

// out = a x b; out must not be a or b.
KRO_API void VectorCross(const float* a, const float* b, float* out);
// The same operation as VectorCross.
KRO_API void CrossVector3(const float* a, const float* b, float* out);
// 1 when a and b point the same way, 2 when opposite, 0 otherwise (tolerance 1e-6 per
// component of the unit vectors).
KRO_API int GetVectorsRelation(const float* a, const float* b);

// 1 when segment a-b crosses segment c-d (end points included; parallel segments never cross).
KRO_API int Is2DLineCross(const float* a, const float* b, const float* c, const float* d);
// 1 when the segments (lines == 0) or the infinite lines (lines != 0) meet; the point goes to
// out's x and y when out is given. Parallel lines never meet.
KRO_API int Get2DLineIntersection(const float* a, const float* b, const float* c, const float* d,
                                  float* out, int lines);
// 1 when p lies in triangle a, b, c; a point on an edge or on an edge's extension counts.
// The last argument is not used.
KRO_API int IsVertexInPolygon(const float* a, const float* b, const float* c, const float* p, int n);
// 1 when p lies in triangle a, b, c or b, c, d (corners in triangle-strip order).
KRO_API int IsVertexInPolygon(const float* a, const float* b, const float* c, const float* d,
                              const float* p, int n);

// Angle between two unit vectors over x, y (type low word 2) or x, y, z (low word 3); with a
// non-zero high word and 3D, negative when a.y b.z - a.z b.y < 0. Other types: 0.
KRO_API float GetDotProductAngle(const float* a, const float* b, int type);
// Type 2: heading from a to b in the horizontal plane, in (-pi, pi]. Other types: 0.
KRO_API float GetVectorAngle(const float* a, const float* b, int type);
// rv's x and y = v's x and y turned counter-clockwise by angle (rv may be v); returns 1.
// A null pointer is reported ("v && rv") and 0 is returned without writing.
KRO_API int Turn2DVectorAngle(const float* v, float angle, float* rv);
// 1 when p lies within radius of centre and its direction from centre is at least angle away
// from dir (the region outside the angle); else 0.
KRO_API int CheckFanRegion(const float* centre, const float* dir, const float* p, float angle,
                           float radius);

}  // namespace vkt
