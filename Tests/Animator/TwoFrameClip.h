// A clip for the human clip tests: two dense frames a second apart of `curves` float curves, bound to the ids 100,
// 101 and on, with its samples (frame after frame) left for the test to fill.
#pragma once

#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/HumanClip.h"

#include <cstdint>

inline strovan::Clip* NewTwoFrameClip(strovan::memory::ChainedAllocator& allocator, std::uint32_t curves,
                                      float*& samples)
{
    using namespace strovan;
    samples = memory::ConstructArray<float>(allocator, 2 * curves);
    auto* bindings = memory::ConstructArray<ValueConstant>(allocator, curves);
    for (std::uint32_t i = 0; i < curves; ++i)
    {
        bindings[i].m_ID = 100 + i;
        bindings[i].m_Type = kFloatType;
        bindings[i].m_Index = i;
    }
    auto* binding = memory::Construct<ValueArrayConstant>(allocator);
    binding->m_Count = curves;
    binding->m_ValueArray.Set(bindings);
    auto* clip = memory::Construct<Clip>(allocator);
    clip->m_DenseClip.m_FrameCount = 2;
    clip->m_DenseClip.m_CurveCount = curves;
    clip->m_DenseClip.m_SampleRate = 1.0f;
    clip->m_DenseClip.m_SampleArraySize = 2 * curves;
    clip->m_DenseClip.m_SampleArray.Set(samples);
    clip->m_Binding.Set(binding);
    return clip;
}
