// A camera's kept picture. A picture depends only on what the camera asks the device to clear and draw; when that is
// the same as in the frame the copy was taken, the copy is put back in place of clearing and drawing again. The key
// that tells is the device's record of the clear and the draws (GfxDevice::BeginRecording): each draw adds what it
// reads where it reads it, so an input that a draw reads is in the key without anything here naming it. Where the
// draw does something the device cannot record, there is no key and the camera draws. A camera that clears only
// depth draws over the cameras before it: its key joins theirs.
//
// Every frame is recorded, which costs little next to a draw; the copy is taken of every picture drawn but one that
// changed in eight recorded frames in a row. A camera whose draws refused eight records in a row is recorded again only
// every fourth frame and drawn in between, since a refused record is a pass over the draws for nothing. With
// VELTO_VERIFY_KEPT_PICTURES set (and not "0") every camera draws, and a picture that would have been put back is
// compared with its copy, an error logged where they differ.
//
// The record also gives a key after each batch: what the clear and the batches up to it read. A frame whose picture
// changed but whose first batches read what they read when their copy was taken puts that copy back in place of the
// clear and those batches and draws only the batches after them, as when a screen's widgets change over a stage that
// holds. The copy is taken after the batches that drew as in the last recorded frame, all but the last, when that is
// more than the copy holds; in a camera's first recorded frame, after its first batch if it clears colour, since a
// picture drawn afresh starts with its stage. VELTO_KEEP_FIRST_BATCHES=0 turns this part off.
#include "Graphics/Cameras/KeptPicture.h"

#include "Graphics/Cameras/Camera.h"

#include "Core/Hashing/ValueHash.h"
#include "Core/Log/Log.h"
#include "Core/Process/CommandLine.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// A picture that changed in this many recorded frames in a row is no longer copied.
constexpr int kChangesBeforeNoCopies = 8;
// A camera whose draws refused this many records in a row is recorded once in kRecordEvery frames.
constexpr int kRefusalsBeforeSkipping = 8;
constexpr int kRecordEvery = 4;

// VELTO_KEEP_FIRST_BATCHES=0 turns off the copy of the clear and the first batches.
bool KeepsFirstBatches()
{
    static const bool s_Keeps = IsEnvironmentSwitchOn("VELTO_KEEP_FIRST_BATCHES");
    return s_Keeps;
}

bool VerifiesKeptPictures()
{
    const char* setting = std::getenv("VELTO_VERIFY_KEPT_PICTURES");
    return setting != nullptr && setting[0] != '\0' && std::strcmp(setting, "0") != 0;
}

// VELTO_KEEP_PICTURES=0 turns kept pictures off: every camera draws its whole picture every frame.
bool KeepsPictures()
{
    static const bool s_Keeps = IsEnvironmentSwitchOn("VELTO_KEEP_PICTURES");
    return s_Keeps;
}

std::uint64_t Combine(std::uint64_t below, std::uint64_t own)
{
    ValueHash hash;
    hash.Add(below);
    hash.Add(own);
    return hash.Get();
}

// The key of a picture of `area` whose draws the device recorded as `record`: for a camera that clears only depth,
// joined to the picture below it.
std::uint64_t KeyOf(const GfxViewport& area, std::uint64_t record, bool clears, std::optional<std::uint64_t> below)
{
    ValueHash hash;
    hash.Add(area);
    hash.Add(record);
    return clears ? hash.Get() : Combine(*below, hash.Get());
}

// Whether the rectangle is the whole window, so that nothing drawn before shows in it after a clear.
bool CoversWindow(const GfxViewport& area)
{
    const RectInt& window = GetRenderManager().GetWindowPixelRect();
    return area.x == 0 && area.y == 0 && area.width == window.width && area.height == window.height;
}
} // namespace

bool KeptPicture::IsOn()
{
    return KeepsPictures();
}

void KeptPicture::Forget()
{
    m_Key.reset();
    m_LastKey.reset();
    m_ChangesInARow = 0;
    m_RefusalsInARow = 0;
    m_FramesUnrecorded = 0;
    if (m_Copy != 0 && IsGfxDevice())
        GetGfxDevice().ReleasePicture(m_Copy);
    m_Copy = 0;
    m_FirstKey.reset();
    m_FirstCount = 0;
    if (m_FirstCopy != 0 && IsGfxDevice())
        GetGfxDevice().ReleasePicture(m_FirstCopy);
    m_FirstCopy = 0;
    m_Marks.clear();
    m_LastMarks.clear();
}

int KeptPicture::RestoreFirstBatches(const GfxViewport& area, bool clears, bool verifies, int& takeAfter)
{
    takeAfter = 0;
    const int batches = static_cast<int>(m_Marks.size());
    if (!KeepsFirstBatches() || batches < 2)
        return 0;
    const bool matches =
        m_FirstKey && m_FirstCount <= batches && m_Marks[static_cast<std::size_t>(m_FirstCount - 1)] == *m_FirstKey;
    int first = 0;
    if (matches && !verifies)
    {
        if (GetGfxDevice().RestorePicture(m_FirstCopy, area))
            first = m_FirstCount;
        else
            m_FirstKey.reset();
    }
    // The batches that drew as in the last recorded frame are likely to draw so again.
    int held = 0;
    if (m_LastMarks.empty())
        held = clears ? 1 : 0;
    while (held < std::min(batches, static_cast<int>(m_LastMarks.size())) &&
           m_Marks[static_cast<std::size_t>(held)] == m_LastMarks[static_cast<std::size_t>(held)])
        ++held;
    held = std::min(held, batches - 1);
    const int kept = matches && m_FirstKey ? m_FirstCount : 0;
    if (held > kept)
        takeAfter = held;
    return first;
}

void KeptPicture::KeepFirstBatches(const GfxViewport& area, int count)
{
    m_FirstKey.reset();
    if (GetGfxDevice().KeepPicture(m_FirstCopy, area))
    {
        m_FirstKey = m_Marks[static_cast<std::size_t>(count - 1)];
        m_FirstCount = count;
    }
}

void KeptPicture::DrawOrRestore(const Camera& camera, bool canKeep, bool drawsNothing,
                                const std::function<void()>& clear, const DrawBatches& draw)
{
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    const GfxViewport area = device.GetViewport();
    const std::uint32_t flags = camera.GetClearFlags();
    const bool clears = flags == kClearSolidColor || flags == kClearSkybox;
    const bool verifies = VerifiesKeptPictures();
    // What the cameras before this one left on the screen this frame, as far as it is known.
    const std::optional<std::uint64_t> below = manager.GetScreenPicture();
    const bool isRecordDue =
        m_RefusalsInARow < kRefusalsBeforeSkipping || verifies || ++m_FramesUnrecorded >= kRecordEvery;
    std::optional<std::uint64_t> key;
    bool isRefused = false;
    m_Marks.clear();
    if (canKeep && (clears || below) && isRecordDue)
    {
        m_FramesUnrecorded = 0;
        device.BeginRecording();
        clear();
        draw(0, [&](int) { m_Marks.push_back(device.GetRecord().Get()); });
        const std::optional<std::uint64_t> record = device.EndRecording();
        isRefused = !record;
        if (record)
        {
            key = KeyOf(area, *record, clears, below);
            for (std::uint64_t& mark : m_Marks)
                mark = KeyOf(area, mark, clears, below);
        }
        else
        {
            m_Marks.clear();
        }
    }
    // An overlay that draws nothing leaves the picture below as it is: nothing to keep.
    const bool isWorthKeeping = clears || !drawsNothing;
    // The screen as this camera leaves it: a clear of the whole window hides what was there.
    std::optional<std::uint64_t> after;
    if (key)
        after = clears && !CoversWindow(area) ? (below ? std::optional(Combine(*below, *key)) : std::nullopt) : key;
    manager.SetScreenPicture(after);

    const bool isKept = isWorthKeeping && key && key == m_Key;
    if (isKept && !verifies)
    {
        if (device.RestorePicture(m_Copy, area))
        {
            m_LastKey = key;
            m_LastMarks = m_Marks;
            m_ChangesInARow = 0;
            m_RefusalsInARow = 0;
            return;
        }
        // A copy that cannot be put back (its buffers went with the context) is taken again.
        m_Key.reset();
    }
    int takeAfter = 0;
    const int first = key && isWorthKeeping ? RestoreFirstBatches(area, clears, verifies, takeAfter) : 0;
    const bool checksFirst = verifies && m_FirstKey && m_FirstCount <= static_cast<int>(m_Marks.size()) &&
                             m_Marks[static_cast<std::size_t>(m_FirstCount - 1)] == *m_FirstKey;
    if (first == 0)
        clear();
    draw(first, [&](int batch) {
        if (checksFirst && batch + 1 == m_FirstCount && device.IsPictureAsKept(m_FirstCopy, area) == false)
            LogError(std::string("The kept first batches of camera '") + camera.GetName() +
                         "' differ from what they draw.",
                     camera.GetInstanceID());
        if (batch + 1 == takeAfter)
            KeepFirstBatches(area, takeAfter);
    });
    m_LastMarks = m_Marks;
    if (canKeep && !isRecordDue)
        return;
    if (!key || !isWorthKeeping)
    {
        // A draw that refuses its record is likely to refuse it again: it counts as a change, so that it is neither
        // copied nor recorded every frame.
        const int changes = std::min(m_ChangesInARow + 1, kChangesBeforeNoCopies);
        const int refusals = std::min(m_RefusalsInARow + 1, kRefusalsBeforeSkipping);
        Forget();
        if (isRefused)
        {
            m_ChangesInARow = changes;
            m_RefusalsInARow = refusals;
        }
        return;
    }
    if (isKept && verifies)
    {
        static bool s_IsSaid = false;
        if (!s_IsSaid)
        {
            s_IsSaid = true;
            LogInfo("Kept pictures are drawn again and compared with their copies (VELTO_VERIFY_KEPT_PICTURES).");
        }
        if (device.IsPictureAsKept(m_Copy, area) == false)
            LogError(std::string("The kept picture of camera '") + camera.GetName() + "' differs from what it draws.",
                     camera.GetInstanceID());
    }
    // A picture that has changed in every recorded frame for a while is not worth a copy. Any other is: the copy
    // costs a small part of the draw that it saves in the next frame if the picture holds, as at a counter that
    // steps now and then or at the last frame of a short animation.
    m_RefusalsInARow = 0;
    m_ChangesInARow = key == m_LastKey ? 0 : std::min(m_ChangesInARow + 1, kChangesBeforeNoCopies);
    m_LastKey = key;
    if (m_ChangesInARow >= kChangesBeforeNoCopies || key == m_Key)
        return;
    m_Key.reset();
    if (device.KeepPicture(m_Copy, area))
        m_Key = key;
}
