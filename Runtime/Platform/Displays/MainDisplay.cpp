/*
 * Ties the display manager's lifetime to one object and draws the main screen's frame through its
 * surface. Open creates the manager, the view, the context and the capability record in that
 * order, and the destructor destroys the manager. The other methods fetch the manager or the main
 * surface anew on each call and do nothing, or answer empty, when it is absent. A frame goes
 * through BindFramebuffer, Clear and Present.
 */
#include "Platform/Displays/MainDisplay.h"

#include "Platform/Displays/DisplayManager.h"

namespace
{
// What scripts see of the device's own screen.
constexpr std::uintptr_t kMainScreenHandle = 1;
} // namespace

MainDisplay::~MainDisplay()
{
    // An object that was never opened must not take down a manager it did not ask for.
    if (m_IsOpen)
        DisplayManager::Destroy();
}

std::string MainDisplay::Open(const std::string& title, bool isOffscreen, DisplaySize size)
{
    DisplayManager::Initialize({kMainScreenHandle, size}, {title, isOffscreen});
    // Set before the steps that can fail, so the destructor also cleans up after an Open that
    // returned an error.
    m_IsOpen = true;
    DisplayConnection& main = DisplayManager::Instance()->GetMainDisplay();
    if (std::string error = main.CreateView(DisplayManager::Instance()->GetWindowOptions()); !error.empty())
        return error;
    if (std::string error = main.CreateContext(nullptr); !error.empty())
        return error;
    // Reads the strings of the current context, so it has to follow the context's creation.
    QueryGLESCapabilities();
    return {};
}

DisplaySize MainDisplay::GetSize() const
{
    DisplayManager* manager = DisplayManager::Instance();
    return manager != nullptr ? manager->GetMainDisplay().GetScreenSize() : DisplaySize{};
}

void MainDisplay::BindFramebuffer()
{
    VeltoRenderingSurface* surface = GetMainDisplaySurface();
    if (surface == nullptr || surface->context == nullptr)
        return;
    // Before the surface is built, drawing goes to the window's framebuffer 0 and the viewport is
    // left as it was.
    if (surface->systemFB == 0)
    {
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
        return;
    }
    BindMainTargetFramebuffer(*surface);
    // The viewport takes the target's size, which is kept apart from the screen buffer's systemW
    // and systemH.
    GLES_CHK(glViewport(0, 0, static_cast<GLsizei>(surface->targetW), static_cast<GLsizei>(surface->targetH)));
}

void MainDisplay::Clear(float red, float green, float blue)
{
    const VeltoRenderingSurface* surface = GetMainDisplaySurface();
    if (surface == nullptr || surface->context == nullptr)
        return;
    // Clears whatever framebuffer is bound, so BindFramebuffer comes first. glClear ignores the
    // viewport but obeys the scissor box and the write masks.
    GLES_CHK(glClearColor(red, green, blue, 1.0f));
    GLES_CHK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void MainDisplay::Present()
{
    // Does nothing while the application is inactive or presenting is suppressed.
    PresentMainDisplay();
}

bool MainDisplay::ReadFramebuffer(RgbImage& image)
{
    VeltoRenderingSurface* surface = GetMainDisplaySurface();
    if (surface == nullptr || surface->systemFB == 0)
        return false;
    ContextScope scope(surface->layer, surface->context);
    const auto width = static_cast<int>(surface->systemW);
    const auto height = static_cast<int>(surface->systemH);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(height));
    // The caller's framebuffer binding is put back after the read, so drawing goes on where it
    // was.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    // Rows must be exactly rowBytes apart. With an alignment of 8, a row of 3 pixels would take 16
    // bytes instead of 12.
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    // OpenGL ES guarantees reads as RGBA bytes, so four channels are read and the alpha is dropped
    // in the copy below.
    GLES_CHK(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height));
    // GL's rows start at the bottom.
    for (int row = 0; row < height; ++row)
    {
        // With a height of 4, target row 0 takes source row 3 and target row 3 takes source row 0.
        const std::uint8_t* source = rgba.data() + rowBytes * static_cast<std::size_t>(height - 1 - row);
        std::uint8_t* target =
            image.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 3;
        for (int column = 0; column < width; ++column)
        {
            // Column 2 reads bytes 8 to 10 of the source row and writes bytes 6 to 8 of the target
            // row.
            target[column * 3 + 0] = source[column * 4 + 0];
            target[column * 3 + 1] = source[column * 4 + 1];
            target[column * 3 + 2] = source[column * 4 + 2];
        }
    }
    return true;
}

void MainDisplay::WindowToInterface(float& x, float& y) const
{
    DisplayManager* manager = DisplayManager::Instance();
    // Without a manager the coordinates stay as they came in.
    if (manager == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetRenderingSize(width, height);
    const DisplayConnection& main = manager->GetMainDisplay();
    // Before the screen is laid out, its own size.
    const DisplaySize target = width > 0 && height > 0 ? DisplaySize{width, height} : main.GetScreenSize();
    main.WindowToInterface(x, y, target);
}
