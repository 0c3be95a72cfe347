// A camera's kept picture: the device's copy of what the camera drew, put back in a later frame whose key is the same
// in place of clearing and drawing again. The key is what the device records of the camera's clear and draws: every
// input a draw reads, where it reads it (KeptPicture.cpp tells more). A second copy holds the clear and the first
// batches alone, for a frame where only the batches after them changed. Owned by its camera; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Camera;
struct GfxViewport;

class KeptPicture
{
public:
    KeptPicture() = default;
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
    ~KeptPicture() { Forget(); }

    // Whether kept pictures are on: VELTO_KEEP_PICTURES=0 turns them off, and every camera draws every frame.
    static bool IsOn();

    // Draws the camera's batches in order from the one numbered `first` (from 0), those before it left out, and
    // calls `drawn` with each batch's number once it is drawn.
    using DrawBatches = std::function<void(int first, const std::function<void(int)>& drawn)>;

    // Clears the camera's rectangle and draws, or puts the copy back where that would draw the same. `canKeep` says
    // that the picture depends on nothing but what the device is asked to draw (no target texture, image filters,
    // depth texture or light); `drawsNothing` that the camera has no entries. `clear` clears the camera's rectangle
    // as its flags ask; `draw` draws its batches. Both may run twice: once recorded, to learn the key, and once for
    // real, from the first batch or after those whose copy was put back.
    void DrawOrRestore(const Camera& camera, bool canKeep, bool drawsNothing, const std::function<void()>& clear,
                       const DrawBatches& draw);
    // Drops the copies: the next frame draws.
    void Forget();
    // The device's record of the copy; 0 while there is none.
    std::uint32_t GetCopy() const { return m_Copy; }
    // The device's record of the copy of the clear and the first batches, and how many batches it holds; 0 while
    // there is none.
    std::uint32_t GetFirstBatchesCopy() const { return m_FirstCopy; }
    int GetFirstBatchesCount() const { return m_FirstKey ? m_FirstCount : 0; }

private:
    // The first batches' part of a frame that draws: puts their copy back where it shows what they draw now and
    // answers how many batches it holds (0: the clear and every batch are drawn); `takeAfter` becomes the count of
    // batches after which a copy of them is taken, 0 for none. `clears`: the camera clears colour.
    int RestoreFirstBatches(const GfxViewport& area, bool clears, bool verifies, int& takeAfter);
    // Takes the copy of the clear and the first `count` batches, as drawn so far.
    void KeepFirstBatches(const GfxViewport& area, int count);
    // The device's copy, and the key of what it shows.
    std::uint32_t m_Copy = 0;
    std::optional<std::uint64_t> m_Key;
    // The key of the last frame recorded, for how many recorded frames in a row it has changed, how many records in
    // a row the draws refused, and the frames drawn since the last one recorded.
    std::optional<std::uint64_t> m_LastKey;
    int m_ChangesInARow = 0;
    int m_RefusalsInARow = 0;
    int m_FramesUnrecorded = 0;
    // The copy of the clear and the first batches: its record, its key and how many batches it holds.
    std::uint32_t m_FirstCopy = 0;
    std::optional<std::uint64_t> m_FirstKey;
    int m_FirstCount = 0;
    // The keys of what the clear and the batches up to each one left, as the picture's key is made: this frame's
    // and the last recorded one's; empty where the frame had no key.
    std::vector<std::uint64_t> m_Marks;
    std::vector<std::uint64_t> m_LastMarks;
};
