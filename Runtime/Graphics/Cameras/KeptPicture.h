// A camera's kept picture: the device's copy of what the camera drew, put back in a later frame whose key is the same
// in place of clearing and drawing again. The key is what the device records of the camera's clear and draws: every
// input a draw reads, where it reads it (KeptPicture.cpp tells more). Owned by its camera; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class Camera;

class KeptPicture
{
public:
    KeptPicture() = default;
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
    ~KeptPicture() { Forget(); }

    // Whether kept pictures are on: VELTO_KEEP_PICTURES=0 turns them off, and every camera draws every frame.
    static bool IsOn();

    // Clears the camera's rectangle and draws, or puts the copy back where that would draw the same. `canKeep` says
    // that the picture depends on nothing but what the device is asked to draw (no target texture, image filters,
    // depth texture or light); `drawsNothing` that the camera has no entries. `clear` clears the camera's rectangle
    // as its flags ask; `draw` draws its entries. Both may run twice: once recorded, to learn the key, and once for
    // real.
    void DrawOrRestore(const Camera& camera, bool canKeep, bool drawsNothing, const std::function<void()>& clear,
                       const std::function<void()>& draw);
    // Drops the copy: the next frame draws.
    void Forget();
    // The device's record of the copy; 0 while there is none.
    std::uint32_t GetCopy() const { return m_Copy; }

private:
    // The device's copy, and the key of what it shows.
    std::uint32_t m_Copy = 0;
    std::optional<std::uint64_t> m_Key;
    // The key of the last frame recorded, for how many recorded frames in a row it has changed, how many records in
    // a row the draws refused, and the frames drawn since the last one recorded.
    std::optional<std::uint64_t> m_LastKey;
    int m_ChangesInARow = 0;
    int m_RefusalsInARow = 0;
    int m_FramesUnrecorded = 0;
};
