// The internal calls of VeltoEngine.Random, over the one shared generator.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/Random.h"

namespace
{
// Passes three kinds of random draw on to one generator, which keeps the state that this layer
// lacks. A draw through one call therefore affects what the others return next, so adding or
// reordering draws changes a repeatable sequence.
float Random_Range(float min, float max)
{
    return GetSharedRandom().Range(min, max);
}

// The bounds go through unchanged, with no ordering or swap here.
int Random_RandomRangeInt(int min, int max)
{
    return GetSharedRandom().RangeInt(min, max);
}

float Random_get_value()
{
    return GetSharedRandom().GetFloat();
}

const InternalCallTable kRandomCalls("VeltoEngine.Random", {
                                                               INTERNAL_CALL("Range", Random_Range),
                                                               INTERNAL_CALL("RandomRangeInt", Random_RandomRangeInt),
                                                               INTERNAL_CALL("get_value", Random_get_value),
                                                           });
} // namespace
