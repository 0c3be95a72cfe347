// Kept pictures of the OpenGL ES 2.0 device: a framebuffer of renderbuffers for each, and a framebuffer blit each way,
// which a context of OpenGL ES 3 offers. The renderbuffers take the formats of the target the picture is taken from,
// so that the copy moves the bits unchanged.
#include "Core/Process/CommandLine.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GLES2Multisample.h"
#include "Graphics/Device/GfxDeviceGLES20.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// Sized renderbuffer formats, written out by value because the core OpenGL ES 2 headers do not
// name them.
constexpr GLenum kRGBA8 = 0x8058;
constexpr GLenum kRGB8 = 0x8051;
constexpr GLenum kDepth24Stencil8 = 0x88F0;
constexpr GLenum kDepthComponent24 = 0x81A6;

// How many spares the device keeps: VELTO_SPARE_PICTURES=0 keeps none, as the kept-parts benchmark needs.
std::size_t SparePictures()
{
    // The switch is read once, at the first call, and the limit stays 4 or 0 for the rest of the
    // run.
    static const std::size_t s_Spares = IsEnvironmentSwitchOn("VELTO_SPARE_PICTURES") ? 4 : 0;
    return s_Spares;
}

// What a copy's buffers must match. A color of 0 means that no picture can be kept of the target,
// a depth of 0 that it has no depth buffer, and mask holds the buffers to copy.
struct TargetFormats
{
    GLenum color = 0;
    GLenum depth = 0;
    GLbitfield mask = 0;
};

// The formats of the bound framebuffer's buffers, as the bits of each channel give them; no colour format where
// they name none that a renderbuffer takes.
TargetFormats ReadBoundFormats()
{
    GLint red = 0;
    GLint green = 0;
    GLint blue = 0;
    GLint alpha = 0;
    GLint depth = 0;
    GLint stencil = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    TargetFormats formats;
    // Bits of 8, 8, 8, 8 give RGBA8, 8, 8, 8, 0 give RGB8 and 5, 6, 5, 0 give RGB565. Bits of 4,
    // 4, 4, 4 match neither branch and leave 0.
    if (red == 8 && green == 8 && blue == 8)
        formats.color = alpha == 8 ? kRGBA8 : (alpha == 0 ? kRGB8 : 0);
    else if (red == 5 && green == 6 && blue == 5 && alpha == 0)
        formats.color = GL_RGB565;
    formats.mask = GL_COLOR_BUFFER_BIT;
    // Depth and stencil must match a pair exactly. 16 bits of depth with 8 of stencil has no
    // format here, so the last branch clears color, the one field the callers test for refusal.
    if (depth == 24 && stencil == 8)
        formats.depth = kDepth24Stencil8;
    else if (depth == 24 && stencil == 0)
        formats.depth = kDepthComponent24;
    else if (depth == 16 && stencil == 0)
        formats.depth = GL_DEPTH_COMPONENT16;
    else if (depth != 0 || stencil != 0)
        formats.color = 0;
    if (depth != 0)
        formats.mask |= GL_DEPTH_BUFFER_BIT;
    if (stencil != 0)
        formats.mask |= GL_STENCIL_BUFFER_BIT;
    return formats;
}
} // namespace

// Copies the rectangle of the bound target into the buffers of `picture`. An id of 0 asks for a
// new picture, and an id from before is used again. When the copy itself fails the id goes back to
// 0.
bool GfxDeviceGLES20::KeepPicture(std::uint32_t& picture, const GfxViewport& rect)
{
    // The copies read the target and write it: nothing a record can hold.
    if (m_IsRecording)
    {
        RefuseRecord();
        return false;
    }
    if (!HasMultisampledRenderbuffers() || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0)
        return false;
    // The bound framebuffer is the source of the copy, and it has to be bound again after the
    // storage below is set up.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const TargetFormats formats = ReadBoundFormats();
    if (formats.color == 0)
        return false;
    if (picture == 0)
        picture = m_NextKeptPicture++;
    // An id without a record gets an empty one here, so the framebuffer of 0 below covers both a
    // new id and a forgotten one.
    KeptPicture& kept = m_KeptPictures[picture];
    // The copy lies where it was taken, so the buffers reach the rectangle's far corner.
    const int width = rect.x + rect.width;
    // A rectangle of 100 x 50 at (10, 20) needs buffers of 110 x 70. Both ends of the copy then
    // use the same coordinates.
    const int height = rect.y + rect.height;
    // Only a record without buffers takes a spare. The spare may have another size or format,
    // which the next test finds and corrects.
    if (kept.framebuffer == 0)
        kept = TakeSparePicture(width, height, formats.color, formats.depth);
    // When size and formats agree, no storage is made and only the copy remains.
    if (kept.framebuffer == 0 || kept.width != width || kept.height != height || kept.colorFormat != formats.color ||
        kept.depthFormat != formats.depth)
    {
        // The names are made once. A later change of size or format gives new storage to the same
        // names.
        if (kept.framebuffer == 0)
        {
            glGenFramebuffers(1, &kept.framebuffer);
            glGenRenderbuffers(1, &kept.color);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, kept.color);
        glRenderbufferStorage(GL_RENDERBUFFER, formats.color, width, height);
        if (formats.depth != 0)
        {
            // A depth name from an earlier format stays in the record even while the target has no
            // depth, and is used again when one returns.
            if (kept.depth == 0)
                glGenRenderbuffers(1, &kept.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, kept.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, formats.depth, width, height);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, kept.color);
        // Attaching 0 takes off what an earlier format left. With 24 + 8 bits one renderbuffer
        // serves both the depth and the stencil point.
        const GLuint depth = formats.depth != 0 ? kept.depth : 0;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  formats.depth == kDepth24Stencil8 ? depth : 0);
        // The status is that of the bound framebuffer, so it is asked before the target is bound
        // again.
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        // A size of 0 marks an incomplete record. No valid rectangle matches it, so the next call
        // makes the storage anew.
        kept.width = complete ? width : 0;
        kept.height = complete ? height : 0;
        kept.colorFormat = formats.color;
        kept.depthFormat = formats.depth;
        // The mask follows from the formats alone, so it needs no update when the test above finds
        // them unchanged.
        kept.mask = formats.mask;
        if (!complete)
            return false;
    }
    if (CopyFramebufferRect(static_cast<unsigned>(bound), kept.framebuffer, rect.x, rect.y, rect.width, rect.height,
                            kept.mask))
        return true;
    // A record whose buffers went with a lost context is made again at the next try, of new buffers.
    LetGoOfPicture(m_KeptPictures[picture], false);
    // The buffers were deleted, not set aside as spares, since they may be what made the copy
    // fail. With the id at 0 the next call starts over.
    m_KeptPictures.erase(picture);
    picture = 0;
    return false;
}

// An unknown id gives 0, which is also the name GL uses for the default framebuffer: a caller must
// tell the two apart.
unsigned GfxDeviceGLES20::GetGLPictureFramebuffer(std::uint32_t picture) const
{
    const auto kept = m_KeptPictures.find(picture);
    return kept == m_KeptPictures.end() ? 0 : kept->second.framebuffer;
}

// Finds the record only if it can be copied onto the bound target over this rectangle. `bound` is
// written only on success, and the result points into m_KeptPictures, so it must not be used after
// the record is erased.
const GfxDeviceGLES20::KeptPicture* GfxDeviceGLES20::KeptPictureOver(std::uint32_t picture, const GfxViewport& rect,
                                                                     unsigned& bound) const
{
    const auto kept = m_KeptPictures.find(picture);
    // A picture of 110 x 70 covers 100 x 50 at (10, 20), but not at (20, 20), which reaches to
    // 120.
    if (kept == m_KeptPictures.end() || kept->second.width < rect.x + rect.width ||
        kept->second.height < rect.y + rect.height || rect.width <= 0 || rect.height <= 0)
        return nullptr;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const TargetFormats formats = ReadBoundFormats();
    if (formats.color != kept->second.colorFormat || formats.depth != kept->second.depthFormat)
        return nullptr;
    bound = static_cast<unsigned>(target);
    return &kept->second;
}

// Copies the kept rectangle back onto the bound target. m_DepthAtFar is emptied before the picture
// is looked up, so a refused restore loses that knowledge too, which claims less but nothing
// untrue.
bool GfxDeviceGLES20::RestorePicture(std::uint32_t picture, const GfxViewport& rect)
{
    if (m_IsRecording)
    {
        RefuseRecord();
        return false;
    }
    // The copy's depth goes back with its colour.
    m_DepthAtFar = {};
    unsigned bound = 0;
    const KeptPicture* kept = KeptPictureOver(picture, rect, bound);
    return kept != nullptr &&
           CopyFramebufferRect(kept->framebuffer, bound, rect.x, rect.y, rect.width, rect.height, kept->mask);
}

// Compares colour only, as RGBA bytes, and nullopt means that no comparison was possible. Both
// readbacks make the CPU wait for the GPU.
std::optional<bool> GfxDeviceGLES20::IsPictureAsKept(std::uint32_t picture, const GfxViewport& rect)
{
    if (m_IsRecording)
    {
        RefuseRecord();
        return std::nullopt;
    }
    const auto kept = m_KeptPictures.find(picture);
    if (kept == m_KeptPictures.end() || kept->second.width < rect.x + rect.width ||
        kept->second.height < rect.y + rect.height || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0)
        return std::nullopt;
    // The sides are widened before they are multiplied, so a large rectangle does not overflow
    // int. 100 x 50 pixels take 20000 bytes.
    const auto size = static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 4;
    std::vector<std::uint8_t> drawn(size);
    std::vector<std::uint8_t> copy(size);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    // glReadPixels reads the bound framebuffer, so the copy is bound for the second read and the
    // target right after it.
    glBindFramebuffer(GL_FRAMEBUFFER, kept->second.framebuffer);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, copy.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return drawn == copy;
}

// The record is looked up before the id is cleared, as the id is the caller's own variable. It
// becomes 0 even when no record is found.
void GfxDeviceGLES20::ReleasePicture(std::uint32_t& picture)
{
    const auto kept = m_KeptPictures.find(picture);
    picture = 0;
    if (kept == m_KeptPictures.end())
        return;
    LetGoOfPicture(kept->second, true);
    m_KeptPictures.erase(kept);
}

// Hands over a spare together with its GL names, or an empty record when there is none. An exact
// fit is preferred, newest first; failing that the newest spare goes, for the caller to reshape.
GfxDeviceGLES20::KeptPicture GfxDeviceGLES20::TakeSparePicture(int width, int height, unsigned colorFormat,
                                                               unsigned depthFormat)
{
    if (m_SparePictures.empty())
        return {};
    auto fits = std::find_if(m_SparePictures.rbegin(), m_SparePictures.rend(), [&](const KeptPicture& spare) {
        return spare.width == width && spare.height == height && spare.colorFormat == colorFormat &&
               spare.depthFormat == depthFormat;
    });
    if (fits == m_SparePictures.rend())
        fits = m_SparePictures.rbegin();
    const KeptPicture taken = *fits;
    // The base of a reverse iterator lies one past its element. With three spares and `fits` on
    // the last, base() is the end, and the base of the next step is the element itself.
    m_SparePictures.erase(std::next(fits).base());
    return taken;
}

// Leaves `kept` empty on every path. Its buffers become a spare or are deleted, and without
// `spare`, or with a width of 0, they are deleted.
void GfxDeviceGLES20::LetGoOfPicture(KeptPicture& kept, bool spare)
{
    // The names now belong to the list, so `kept` is emptied to leave them one owner.
    if (spare && kept.width > 0 && m_SparePictures.size() < SparePictures())
    {
        m_SparePictures.push_back(kept);
        kept = {};
        return;
    }
    if (spare && kept.width > 0 && !m_SparePictures.empty())
    {
        // With no room the smallest spare goes for a larger one: the largest fit the cameras that cover the
        // window, which most screens have.
        const auto smallest = std::min_element(
            m_SparePictures.begin(), m_SparePictures.end(),
            [](const KeptPicture& a, const KeptPicture& b) { return a.width * a.height < b.width * b.height; });
        // By area, a kept 200 x 100 takes the place of a spare of 100 x 100. At equal areas the
        // list stays as it is and `kept` is deleted.
        if (smallest->width * smallest->height < kept.width * kept.height)
        {
            // The smallest spare is copied out before the erase ends its iterator. Putting it into
            // `kept` lets the deletes below free it.
            const KeptPicture dropped = *smallest;
            m_SparePictures.erase(smallest);
            m_SparePictures.push_back(kept);
            kept = dropped;
        }
    }
    if (kept.framebuffer != 0)
        glDeleteFramebuffers(1, &kept.framebuffer);
    if (kept.color != 0)
        glDeleteRenderbuffers(1, &kept.color);
    if (kept.depth != 0)
        glDeleteRenderbuffers(1, &kept.depth);
    kept = {};
}
