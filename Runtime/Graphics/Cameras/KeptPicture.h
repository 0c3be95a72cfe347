// A camera's kept picture: the device's copy of what the camera drew, put back in a later frame whose key is the same
// in place of clearing and drawing again (KeptPicture.cpp tells what the key holds). Owned by its camera; main thread
// only.
#pragma once

#include "Graphics/Cameras/RenderManager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Camera;
struct GfxViewport;
struct RenderEntry;

// One triangle that a camera's entry draws: a hash of its vertices as they lie in the mesh, and the pixels it reaches.
struct PictureTriangle
{
    std::uint64_t hash = 0;
    RectInt rect;
};
// The triangles an entry draws, in the order drawn.
using PictureShape = std::vector<PictureTriangle>;

class KeptPicture
{
public:
    KeptPicture() = default;
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
    ~KeptPicture() { Forget(); }

    // Whether kept pictures are on: VELTO_KEEP_PICTURES=0 turns them off, and every camera draws every frame.
    static bool IsOn();

    // Clears the camera's rectangle and draws its entries, or puts the copy back where that would draw the same, or
    // draws again only where some entries changed. `canKeep` says that the picture depends on nothing but the
    // entries and the camera (no target texture, image filters, depth texture or light). `clear` clears the
    // camera's whole rectangle as its flags ask; `draw` draws the entries, inside the scissor rectangle where one is
    // set.
    void DrawOrRestore(const Camera& camera, const std::vector<RenderEntry>& entries, bool canKeep,
                       const std::function<void()>& clear, const std::function<void()>& draw);
    // Drops the copy: the next frame draws.
    void Forget();
    // The device's record of the copy; 0 while there is none.
    std::uint32_t GetCopy() const { return m_Copy; }

private:
    // A picture's key in parts: what all entries share (camera, globals, scene), each entry's own, and each entry's
    // own without the contents of its mesh.
    struct Parts
    {
        std::uint64_t shared = 0;
        std::vector<std::uint64_t> entries;
        std::vector<std::uint64_t> placements;
    };
    static std::optional<std::uint64_t> KeyOf(const Camera& camera, const std::vector<RenderEntry>& entries,
                                              const GfxViewport& viewport, Parts& parts);
    // The triangles that the entry draws, each with the pixels of `area` it reaches; none where they cannot be read
    // (vertices not kept, other primitives than triangles, more than is worth comparing).
    static std::optional<PictureShape> ShapeOf(const Camera& camera, const RenderEntry& entry, const GfxViewport& area);
    // Where only some entries changed since the copy, puts it back and draws again inside the pixels that their
    // triangles reached before and reach now, then brings the copy up to date there. False where that does not apply,
    // would cover most of the picture, or the copy could not be brought up to date (then it is dropped): the caller
    // draws the whole picture.
    bool RedrawWhereChanged(const Camera& camera, const std::vector<RenderEntry>& entries, const GfxViewport& area,
                            Parts& parts, const std::function<void()>& draw);

    // The device's copy, and the key of what it shows; no key while the copy is not up to date.
    std::uint32_t m_Copy = 0;
    std::optional<std::uint64_t> m_Key;
    Parts m_KeptParts;
    // The triangles of each of the copy's entries; none for one whose triangles cannot be read.
    std::vector<std::optional<PictureShape>> m_KeptShapes;
    // The key of the last frame's picture, and for how many frames in a row it has changed.
    std::optional<std::uint64_t> m_LastKey;
    int m_ChangesInARow = 0;
};
