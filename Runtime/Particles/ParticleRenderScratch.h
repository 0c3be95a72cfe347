// The per-draw values of particles: render colours, sizes and, when a sheet is animated, frame values. Made for one
// draw and freed at its end. Main thread.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Math/ColorRGBA.h"

#include <cstddef>
#include <span>
#include <utility>

struct ParticleRenderScratch
{
    dynamic_array<ColorRGBA> colors{MemoryLabel::DynamicArray};
    dynamic_array<float> sizes{MemoryLabel::DynamicArray};
    // Empty until a sheet-animating system first writes a range.
    dynamic_array<float> frames{MemoryLabel::DynamicArray};
    bool hasFrames = false;

    // Room for `count` colours and sizes. False when memory ran out.
    bool Allocate(std::size_t count) { return colors.resize_uninitialized(count) && sizes.resize_uninitialized(count); }

    // Room for frame values of `count` particles, zero.
    bool AllocateFrames(std::size_t count)
    {
        hasFrames = frames.resize_initialized(count, 0.0f);
        return hasFrames;
    }

    void SwapEntries(std::size_t i, std::size_t j)
    {
        std::swap(colors[i], colors[j]);
        std::swap(sizes[i], sizes[j]);
        if (hasFrames)
            std::swap(frames[i], frames[j]);
    }
};
