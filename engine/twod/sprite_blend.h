// Translucent drawing of 16-bit images: the opacity picks a band (nothing, a quarter, a half,
// three quarters, or 16 weight levels) and each band its arithmetic. The fixed bands work on
// two pixels at once in a 32-bit word (low pixel first); a single pixel in the low half with
// the high half 0 gives that pixel's value. Internal to the engine.
#pragma once

#include <cstdint>

#include "platform/surface.h"

enum class QxBlendBand { Nothing, Quarter, Half, ThreeQuarters, Weighted };

// p = trunc(alpha x 100): p <= 4 nothing, 20 < p < 30 a quarter, 45 < p < 55 a half,
// 70 < p < 80 three quarters, anything else the weighted blend.
QxBlendBand QxBlendBandOf(float alpha);
// Source over destination for a fixed band; layout565 for the 5-6-5 formats (codes 1, 2).
std::uint32_t QxBlendPairFixed(QxBlendBand band, std::uint32_t source, std::uint32_t destination, bool layout565);
// One pixel with weights a (source) and b (destination) out of 16.
std::uint16_t QxBlendWeighted(std::uint16_t source, std::uint16_t destination, int a, int b, bool layout565);

// Blends the source rectangle of `source` over the equally large destination rectangle of
// `target` (both inside their surfaces); with `keyed` the source pixels equal to `key` leave
// the destination as it is; `mirror` reads each source row right to left. 16-bit display only.
void QxBlendImage(platform::Surface& target, const platform::Rect& to, platform::Surface& source,
                  const platform::Rect& from, float alpha, bool keyed, std::uint32_t key, bool mirror);
