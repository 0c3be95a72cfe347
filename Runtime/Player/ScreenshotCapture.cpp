/*
 * Turns a pending screenshot request into a PNG file: pixels are read on the calling thread, then
 * a writer thread flips, converts and stores them. A size factor of 2 or more renders the frame
 * factor x factor times, each time shifted by a fraction of a pixel, and interleaves the results
 * into one larger image. One job exists for the writer at a time, and WaitForScreenshotWriter must
 * come before it is replaced. Camera and texture changes made for the larger image last as long as
 * one SupersamplingSettings object.
 */
#include "Player/ScreenshotCapture.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Log.h"
#include "Core/Threads/Thread.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Textures/Texture.h"
#include "Gui/GUIManager.h"
#include "Objects/Application/ApplicationRequests.h"
#include "Objects/ObjectRegistry.h"
#include "Platform/Displays/ScreenCapture.h"
#include "Platform/Displays/VeltoRenderingSurface.h"
#include "Platform/PngFile.h"
#include "Platform/ScreenManager.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>

namespace
{
// Everything the writer thread needs, so that it touches no engine object. Not changed once the
// thread has started.
struct ScreenshotJob
{
    std::string path;
    ScreenshotImage image;
};

// The thread object is made at the first call and then reused for each screenshot.
Thread& GetWriter()
{
    static Thread s_Writer("Screenshot writer");
    return s_Writer;
}

// Owns the job while the writer holds a plain pointer to it. It may be reset or replaced only
// after WaitForExit.
std::unique_ptr<ScreenshotJob> s_RunningJob;

// The image as RGB with rows from the top, as the file stores them.
RgbImage ToRgbFromTop(const ScreenshotImage& image)
{
    RgbImage rgb;
    rgb.width = image.width;
    rgb.height = image.height;
    const auto width = static_cast<std::size_t>(image.width);
    rgb.pixels.resize(width * static_cast<std::size_t>(image.height) * 3);
    for (int row = 0; row < image.height; ++row)
    {
        // Captured rows start at the bottom. With a height of 3, target row 0 reads source row 2
        // and target row 2 reads source row 0. Alpha is dropped below.
        const std::uint8_t* source = image.rgba.data() + width * 4 * static_cast<std::size_t>(image.height - 1 - row);
        std::uint8_t* target = rgb.pixels.data() + width * 3 * static_cast<std::size_t>(row);
        for (std::size_t column = 0; column < width; ++column)
        {
            target[column * 3 + 0] = source[column * 4 + 0];
            target[column * 3 + 1] = source[column * 4 + 1];
            target[column * 3 + 2] = source[column * 4 + 2];
        }
    }
    return rgb;
}

// Runs on the writer thread. The capture has long returned, so a failure can only be logged.
int WriteScreenshot(void* userData)
{
    const auto* job = static_cast<const ScreenshotJob*>(userData);
    // The documents folder is made when something is first stored there.
    CreateDirectoryRecursive(DeleteLastPathNameComponent(job->path));
    if (!WritePngFile(job->path, ToRgbFromTop(job->image)).empty())
        LogError("Failed to store screen shot");
    return 0;
}

// Room for width x height pixels of four bytes; false when the sizes are not positive or the memory is not there.
bool AllocateImage(ScreenshotImage& image, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Keeps the multiplication by 4 from wrapping, which would yield a buffer smaller than the
    // image.
    if (pixels > std::numeric_limits<std::size_t>::max() / 4)
        return false;
    // Supersampled images can be very large; running out of memory fails the screenshot and not
    // the game.
    try
    {
        image.rgba.resize(pixels * 4);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Set only after the buffer exists, so the size never promises pixels that are not there.
    image.width = width;
    image.height = height;
    return true;
}

// Through the graphics device once there is one.
bool CaptureFrame(int width, int height, std::uint8_t* rgba)
{
    if (IsGfxDevice())
        return GetGfxDevice().ReadPixels(0, 0, width, height, rgba);
    return CaptureBoundFramebuffer(0, 0, width, height, rgba);
}

bool CapturePlain(int width, int height, ScreenshotImage& image)
{
    // The order of the && matters: nothing is read unless the buffer could be allocated.
    return AllocateImage(image, width, height) && CaptureFrame(width, height, image.rgba.data());
}

// What a supersampled capture changes on a camera, to put back afterwards. A script's explicit projection stays.
struct SavedCamera
{
    // An ID instead of a pointer, as scripts' GUI code runs between the tiles and may destroy the
    // camera; FindCamera looks it up afresh.
    InstanceID instanceID = 0;
    Rectf viewport;
    bool isProjectionImplicit = true;
    Matrix4x4f projection;
};

struct SavedTexture
{
    InstanceID instanceID = 0;
    float mipBias = 0.0f;
};

// Sharpens the textures for the larger image and remembers the cameras, until destroyed.
class SupersamplingSettings
{
public:
    explicit SupersamplingSettings(int factor)
    {
        for (const PPtr<Camera>& pointer : GetRenderManager().GetOnscreenCameras())
            if (Camera* camera = pointer.Get())
                m_Cameras.push_back({camera->GetInstanceID(), camera->GetNormalizedViewportRect(),
                                     camera->IsProjectionImplicit(), camera->GetProjectionMatrix()});
        std::vector<Object*> textures;
        FindObjectsOfClass(ClassID::Texture, &textures);
        // A negative bias selects more detailed mip levels. Factor 2 gives -1 - 1 = -2, factor 4
        // gives -1 - 2 = -3.
        const float biasChange = -1.0f - std::log2(static_cast<float>(factor));
        for (Object* object : textures)
        {
            auto& texture = static_cast<Texture&>(*object);
            // Stored before the change, so the destructor sets the exact old value rather than
            // subtracting and gathering rounding errors.
            m_Textures.push_back({texture.GetInstanceID(), texture.GetSettings().m_MipBias});
            if (texture.HasMipMap())
                texture.GetSettings().m_MipBias += biasChange;
            texture.ApplySettings();
        }
        GetAnisoLimits(m_AnisoMinimum, m_AnisoMaximum);
        SetAnisoLimits(16, 16);
    }

    ~SupersamplingSettings()
    {
        SetAnisoLimits(m_AnisoMinimum, m_AnisoMaximum);
        for (const SavedTexture& saved : m_Textures)
        {
            if (auto* texture = static_cast<Texture*>(FindObjectInMemory(saved.instanceID)))
            {
                texture->GetSettings().m_MipBias = saved.mipBias;
                texture->ApplySettings();
            }
        }
        for (const SavedCamera& saved : m_Cameras)
        {
            Camera* camera = FindCamera(saved);
            if (camera == nullptr)
                continue;
            camera->SetNormalizedViewportRect(saved.viewport);
            // An implicit projection is reset, not set: storing a matrix would make it explicit,
            // and it would stop following the camera's own properties.
            if (saved.isProjectionImplicit)
                camera->ResetProjectionMatrix();
            else
                camera->SetProjectionMatrix(saved.projection);
        }
    }

    // A copy would restore the settings a second time when destroyed.
    SupersamplingSettings(const SupersamplingSettings&) = delete;
    SupersamplingSettings& operator=(const SupersamplingSettings&) = delete;

    // Moves each camera's picture by a share of a pixel: `column` and `row` of `factor` in each direction.
    void ShiftCameras(int factor, int column, int row) const
    {
        for (const SavedCamera& saved : m_Cameras)
        {
            Camera* camera = FindCamera(saved);
            if (camera == nullptr)
                continue;
            // The camera's own projection, computed or given, is the one that moves.
            if (saved.isProjectionImplicit)
                camera->ResetProjectionMatrix();
            else
                camera->SetProjectionMatrix(saved.projection);
            const Rectf rect = camera->GetPixelRect();
            Matrix4x4f projection = camera->GetProjectionMatrix();
            // The fraction of a pixel, from -0.5 up to below 0.5, becomes clip units: the view is
            // 2 units wide, so one pixel is 1 / (width / 2). With factor 2 and a width of 800,
            // column 0 gives -0.5 / 400 = -0.00125 and column 1 gives 0.
            const float dx = (static_cast<float>(column) / static_cast<float>(factor) - 0.5f) / (rect.width / 2.0f);
            const float dy = (static_cast<float>(row) / static_cast<float>(factor) - 0.5f) / (rect.height / 2.0f);
            // Both branches move the picture by -dx and -dy. An orthographic matrix takes the
            // offset in its translation column. In a perspective one the third column is
            // multiplied by z and later divided by w = -z, which turns the sign, hence the
            // addition.
            if (camera->GetOrthographic())
            {
                projection.Get(0, 3) -= dx;
                projection.Get(1, 3) -= dy;
            }
            else
            {
                projection.Get(0, 2) += dx;
                projection.Get(1, 2) += dy;
            }
            // From here on the camera counts as having an explicit projection, which is why the
            // saved flag and not the camera is asked above. Starting each tile from the unshifted
            // projection keeps the offsets from adding up.
            camera->SetProjectionMatrix(projection);
        }
    }

private:
    static Camera* FindCamera(const SavedCamera& saved)
    {
        // Null when the camera is gone or the ID now belongs to another kind of object; callers
        // skip it.
        Object* object = FindObjectInMemory(saved.instanceID);
        return object != nullptr && object->IsDerivedFrom(ClassID::Camera) ? static_cast<Camera*>(object) : nullptr;
    }

    std::vector<SavedCamera> m_Cameras;
    std::vector<SavedTexture> m_Textures;
    int m_AnisoMinimum = 1;
    int m_AnisoMaximum = 16;
};

// The cameras and the scripts' GUI over them draw into the main target, which may be multisampled; the tile is read
// from the frame it resolves to.
void RenderTile(VeltoRenderingSurface* surface)
{
    // Without a main surface the drawing goes to whatever target is bound, and there is nothing to
    // resolve.
    if (surface != nullptr)
        BindMainTargetFramebuffer(*surface);
    GetRenderManager().RenderCameras();
    if (GUIManager* gui = GetGUIManager(); gui != nullptr && GetGfxDevice().IsValidState())
        gui->Repaint();
    if (surface != nullptr)
        ResolveMultisampledFrame(*surface);
}

// Renders the frame once for each sub-pixel offset and gathers the tiles into one image `factor` times larger.
// Without a graphics device nothing draws the cameras and nothing is changed: each tile is then the frame as it was
// drawn.
bool CaptureSupersampled(int width, int height, int factor, ScreenshotImage& large)
{
    int largeWidth = 0;
    int largeHeight = 0;
    ScreenshotImage tile;
    if (!GetSupersampledSize(width, height, factor, largeWidth, largeHeight) ||
        !AllocateImage(large, largeWidth, largeHeight) || !AllocateImage(tile, width, height))
        return false;
    // Its destructor puts cameras and textures back on every way out, including the early return
    // when a tile cannot be read.
    std::optional<SupersamplingSettings> settings;
    if (IsGfxDevice())
        settings.emplace(factor);
    VeltoRenderingSurface* surface = GetMainSurface();
    // A 400 x 300 frame with factor 2 is drawn four times and fills an image of 800 x 600. The one
    // tile buffer is reused for each pass.
    for (int row = 0; row < factor; ++row)
    {
        for (int column = 0; column < factor; ++column)
        {
            if (settings)
            {
                settings->ShiftCameras(factor, column, row);
                RenderTile(surface);
            }
            if (!CaptureFrame(width, height, tile.rgba.data()))
                return false;
            PlaceSupersampledTile(tile, factor, column, row, large);
        }
    }
    return true;
}
} // namespace

bool IsScreenshotPending()
{
    return GetApplicationRequests().IsScreenshotPending();
}

void CaptureScreenshotNow()
{
    std::optional<ScreenshotRequest> request = GetApplicationRequests().TakeScreenshotRequest();
    if (!request)
        return;
    int width = 0;
    int height = 0;
    GetRenderingSize(width, height);
    auto job = std::make_unique<ScreenshotJob>();
    job->path = request->path;
    // Factors of 1, 0 or less all mean the plain frame, without rendering again.
    const bool isCaptured = request->sizeFactor < 2
                                ? CapturePlain(width, height, job->image)
                                : CaptureSupersampled(width, height, request->sizeFactor, job->image);
    if (!isCaptured)
    {
        LogError("Failed to capture screen shot");
        return;
    }
    // Waits only now, so the previous file can be written during the capture. Assigning the new
    // job earlier would free the pixels the writer is still reading.
    WaitForScreenshotWriter();
    s_RunningJob = std::move(job);
    GetWriter().Run(WriteScreenshot, s_RunningJob.get());
}

void WaitForScreenshotWriter()
{
    // The thread must have ended before the job is freed. CaptureScreenshotNow also calls this
    // ahead of the first screenshot, when there is neither a running thread nor a job.
    GetWriter().WaitForExit();
    s_RunningJob.reset();
}

bool GetSupersampledSize(int width, int height, int factor, int& largeWidth, int& largeHeight)
{
    if (width <= 0 || height <= 0 || factor <= 0)
        return false;
    // On overflow the outputs hold wrapped values and must not be used. A width of 1000 with
    // factor 3000000 would need 3000000000, beyond an int, and is refused.
    if (__builtin_mul_overflow(width, factor, &largeWidth) || __builtin_mul_overflow(height, factor, &largeHeight))
        return false;
    // The sides may fit while the buffer does not, so the byte count at four per pixel is tested
    // too.
    std::size_t bytes = 0;
    return !__builtin_mul_overflow(static_cast<std::size_t>(largeWidth), static_cast<std::size_t>(largeHeight),
                                   &bytes) &&
           !__builtin_mul_overflow(bytes, std::size_t{4}, &bytes);
}

// Spreads the tile out so that its pixels lie `factor` apart. With factor 2, column 1 and row 0,
// tile pixel (3, 5) lands at (7, 10). `large` must be exactly `factor` times the tile, and column
// and row below `factor`, as no bounds are checked; the factor x factor tiles together then fill
// each pixel once. Rows stay bottom-up until ToRgbFromTop.
void PlaceSupersampledTile(const ScreenshotImage& tile, int factor, int column, int row, ScreenshotImage& large)
{
    const auto largeWidth = static_cast<std::size_t>(large.width);
    for (int y = 0; y < tile.height; ++y)
    {
        const std::size_t targetRow =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(factor) + static_cast<std::size_t>(row);
        for (int x = 0; x < tile.width; ++x)
        {
            const std::size_t targetColumn =
                static_cast<std::size_t>(x) * static_cast<std::size_t>(factor) + static_cast<std::size_t>(column);
            const std::uint8_t* source =
                tile.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(tile.width) + x) * 4;
            std::uint8_t* target = large.rgba.data() + (targetRow * largeWidth + targetColumn) * 4;
            for (int channel = 0; channel < 4; ++channel)
                target[channel] = source[channel];
        }
    }
}
