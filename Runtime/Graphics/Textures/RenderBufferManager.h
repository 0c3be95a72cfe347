// The pool of temporary render textures that render loops, grab passes and scripts borrow for a frame or two. A
// request takes a released temporary of exactly the same description, or makes a new one ("TempBuffer %d"); a
// released one waits in the free list and is destroyed once it has not been taken again for 15 frames. Textures are
// referred to by instance ID, so one destroyed elsewhere is skipped. Main thread only.
#pragma once

#include "Core/Memory/PoolAllocator.h"
#include "Objects/InstanceID.h"

#include <cstdint>
#include <list>
#include <set>

class RenderTexture;

// Flags of GetTempBuffer.
enum TempBufferFlags : std::uint32_t
{
    kTempBufferCube = 1,
    kTempBufferDiscard = 2,
    kTempBufferDepthSurface = 4,
};

// Read-write modes of GetTempBuffer.
enum TempBufferReadWrite
{
    kReadWriteDefault = 0,
    kReadWriteLinear = 1,
    kReadWriteSRGB = 2,
};

class RenderBufferManager
{
public:
    static constexpr int kMaxUnusedFrames = 15;
    static constexpr int kCameraSide = -1;

    RenderBufferManager() = default;
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // Null, with nothing logged, for a bad size or sample count. A width or height of `kCameraSide` is the current
    // camera's pixel side; without a current camera such a request gets null too.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, std::uint32_t flags,
                                 int readWrite, int antiAliasing);
    // Logs and ignores a texture that is not a taken temporary.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Once per frame.
    void UpdateTempBuffers();
    // Destroys every temporary, taken or free.
    void ReleaseAllTempBuffers();

    std::size_t GetFreeCount() const { return m_Free.size(); }
    std::size_t GetTakenCount() const { return m_Taken.size(); }
    int GetFrameCounter() const { return m_FrameCounter; }

private:
    struct FreeEntry
    {
        int releasedAt = 0;
        InstanceID texture = kNoInstanceID;
    };

    std::list<FreeEntry, PoolAllocator<FreeEntry>> m_Free;
    std::set<InstanceID> m_Taken;
    int m_CreatedCount = 0;
    int m_FrameCounter = 0;
};

void CreateRenderBufferManager();
void DestroyRenderBufferManager();
// Null outside the life that the two above give it.
RenderBufferManager* GetRenderBufferManager();
