// The span functions of the vector spans (device3d_vector_span.h) for each instruction set, each
// compiled in its own source: the baseline's four lanes and, used only where the processor has
// AVX2, eight. Internal to platform/; x86-64 only.
#pragma once

#include "platform/device3d_vector_span.h"

namespace platform::detail {

// The function that draws the spans of a prepared draw, made for its states.
VectorSpanDraw::Function baselineSpanFunction(const VectorSpanDraw& draw);
VectorSpanDraw::Function avx2SpanFunction(const VectorSpanDraw& draw);

}  // namespace platform::detail
