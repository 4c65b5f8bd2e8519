// The span functions of the vector spans (device3d_vector_span.h) for each instruction set, each
// compiled in its own source: the baseline's four lanes and, called only where the processor has
// AVX2, eight. Internal to platform/; x86-64 only.
#pragma once

#include "platform/device3d_vector_span.h"

namespace platform::detail {

void drawVectorSpanBaseline(const VectorSpanDraw& draw, const VectorSpan& span);
void drawVectorSpanAvx2(const VectorSpanDraw& draw, const VectorSpan& span);

}  // namespace platform::detail
