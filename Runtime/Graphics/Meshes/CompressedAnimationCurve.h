// A rotation curve of an animation clip in its compressed stored form: key times in hundredths of a second,
// delta-encoded; key values as 32-bit packed rotations; slopes quantised to 6 bits. Times before 0 come back
// shifted to start at 0. Plain value; any thread.
#pragma once

#include "Core/Math/AnimationCurve.h"
#include "Graphics/Meshes/PackedBitVector.h"

#include <string>

// A clip's rotation curve: the path of the object it moves and its keys.
struct QuaternionCurve
{
    std::string path;
    QuaternionAnimationCurve curve;
};

class CompressedAnimationCurve
{
public:
    static constexpr const char* GetTypeString() { return "CompressedAnimationCurve"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CompressFrom(const QuaternionCurve& source);
    // False, with the curve left as it was, when the vectors do not hold together.
    bool DecompressInto(QuaternionCurve& curve) const;

    std::string m_Path;
    PackedBitVector m_Times;
    PackedBitVector m_Values;
    PackedBitVector m_Slopes;
    std::int32_t m_PreInfinity = 0;
    std::int32_t m_PostInfinity = 0;
};
