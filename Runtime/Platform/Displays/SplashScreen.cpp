/*
 * Draws a launch picture and an optional activity square straight into the main window's
 * framebuffer, outside the rendering surface. ShowSplashScreen picks an image name from the
 * window's size and scale, loads it as a texture and draws once; ShowActivityIndicator draws again
 * with the square on top. One static record holds the state, and HideSplashScreen frees the
 * texture and resets it. The main window and context must exist before the splash can be shown.
 */
#include "Platform/Displays/SplashScreen.h"

#include "Core/Files/PathName.h"
#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/SurfaceBlitter.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr float kSplashColor[3] = {0.11f, 0.09f, 0.20f};
constexpr float kIndicatorColor[3] = {0.85f, 0.85f, 0.90f};
// The phone screen that has its own launch image.
constexpr int kTallPhonePointHeight = 568;
// The indicator's side as a share of the window's width.
constexpr float kIndicatorShare = 0.06f;

// An image of 0 with isShown true is valid: the splash is then the plain background colour.
struct Splash
{
    bool isShown = false;
    GLuint image = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    bool isIndicatorShown = false;
};

// The texture belongs to the main screen's context, so it is created, drawn and deleted with that
// context current.
Splash s_Splash;

// The image as a texture, rows turned so that GL's bottom row is the picture's bottom. Zero when it cannot be read.
GLuint LoadImageTexture(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return 0;
    // Asks libpng to convert any source format to four bytes per pixel, which matches the upload
    // below.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    // A negative row stride stores the bottom row first.
    if (png_image_finish_read(&image, nullptr, pixels.data(), -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)),
                              nullptr) == 0)
    {
        // Releases what libpng still holds for the image after a failed read.
        png_image_free(&image);
        return 0;
    }
    // The sizes are written only once the picture is decoded; a failure leaves the caller's values
    // alone.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    GLuint texture = 0;
    GLES_CHK(glGenTextures(1, &texture));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
    // The texture has no mipmaps, and the default minifying filter would need them.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    // OpenGL ES 2.0 samples a texture whose sides are not powers of two only with its edges
    // clamped.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    return texture;
}

// Draws the splash into the main window and shows it.
void DrawSplash()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays == nullptr || !s_Splash.isShown)
        return;
    DisplayConnection& main = displays->GetMainDisplay();
    if (main.GetSurface().context == nullptr)
        return;
    // Puts the caller's context back after the draw, so a splash can be drawn in the middle of
    // other GL work.
    ContextScope scope(main.GetWindow(), main.GetSurface().context);
    int width = 0;
    int height = 0;
    // Pixels, not window points; the two differ on a high-density screen.
    SDL_GL_GetDrawableSize(main.GetWindow(), &width, &height);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    GLES_CHK(glViewport(0, 0, width, height));
    GLES_CHK(glClearColor(kSplashColor[0], kSplashColor[1], kSplashColor[2], 1.0f));
    GLES_CHK(glClear(GL_COLOR_BUFFER_BIT));
    if (s_Splash.image != 0)
        SurfaceBlitter::DrawTexture(s_Splash.image, 0);
    if (s_Splash.isIndicatorShown)
    {
        // Centred in its parent, the splash view.
        const int side = std::max(4, static_cast<int>(static_cast<float>(width) * kIndicatorShare));
        GLES_CHK(glEnable(GL_SCISSOR_TEST));
        // In a window of 640 x 1136 the square of 38 starts at 320 - 19 = 301 and 568 - 19 = 549.
        GLES_CHK(glScissor(width / 2 - side / 2, height / 2 - side / 2, side, side));
        GLES_CHK(glClearColor(kIndicatorColor[0], kIndicatorColor[1], kIndicatorColor[2], 1.0f));
        // The clear is confined to the scissor box, which draws the square without a shader or
        // vertices.
        GLES_CHK(glClear(GL_COLOR_BUFFER_BIT));
        // Left enabled, the test would confine later clears and draws to the square.
        GLES_CHK(glDisable(GL_SCISSOR_TEST));
    }
    SDL_GL_SwapWindow(main.GetWindow());
}
} // namespace

bool SupportedOrientations::IsAutorotating() const
{
    // Counts the allowed orientations: two landscapes are enough to rotate, a single orientation
    // or none is not.
    return (portrait ? 1 : 0) + (portraitUpsideDown ? 1 : 0) + (landscapeRight ? 1 : 0) + (landscapeLeft ? 1 : 0) > 1;
}

std::string ChooseLaunchImageName(bool isTablet, const SupportedOrientations& supported, ScreenOrientation orientation,
                                  float scale, int screenPointHeight)
{
    std::string suffix;
    if (isTablet)
    {
        const bool isPortraitPossible = supported.portrait || supported.portraitUpsideDown;
        const bool isLandscapeMissing = !supported.landscapeRight && !supported.landscapeLeft;
        const bool isLandscape =
            orientation == ScreenOrientation::LandscapeRight || orientation == ScreenOrientation::LandscapeLeft;
        // Portrait wins when it is allowed and the device is not in landscape, or when no
        // landscape is allowed. A portrait-only application held in landscape still gets
        // "-Portrait"; one that allows no portrait gets "-Landscape".
        suffix = isPortraitPossible && (!isLandscape || isLandscapeMissing) ? "-Portrait" : "-Landscape";
    }
    else if (screenPointHeight == kTallPhonePointHeight)
    {
        suffix = "-568h";
    }
    return "Default" + suffix + (scale > 1.0f ? "@2x" : "") + ".png";
}

void ShowSplashScreen(const std::string& folder)
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays == nullptr)
        return;
    DisplayConnection& main = displays->GetMainDisplay();
    if (main.GetWindow() == nullptr || main.GetSurface().context == nullptr)
        return;
    // Frees the texture of a splash already showing before its record is overwritten.
    HideSplashScreen();
    s_Splash.isShown = true;
    int pointWidth = 0;
    int pointHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(main.GetWindow(), &pointWidth, &pointHeight);
    SDL_GL_GetDrawableSize(main.GetWindow(), &pixelWidth, &pixelHeight);
    // 640 pixels over 320 points give 2, which selects the "@2x" image; a width of 0 counts as
    // scale 1 and avoids the division.
    const float scale = pointWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pointWidth) : 1.0f;
    // The desktop is a phone: its splash stays upright in portrait.
    const std::string name = ChooseLaunchImageName(false, {}, ScreenOrientation::Portrait, scale, pointHeight);
    {
        ContextScope scope(main.GetWindow(), main.GetSurface().context);
        // An image that cannot be read leaves 0 here, and DrawSplash shows the background alone.
        s_Splash.image = LoadImageTexture(AppendPathName(folder, name), s_Splash.imageWidth, s_Splash.imageHeight);
    }
    DrawSplash();
}

void HideSplashScreen()
{
    HideActivityIndicator();
    if (s_Splash.image != 0)
    {
        // Deleting needs the main context; without a manager only the record is reset.
        DisplayManager* displays = DisplayManager::Instance();
        if (displays != nullptr)
        {
            DisplayConnection& main = displays->GetMainDisplay();
            ContextScope scope(main.GetWindow(), main.GetSurface().context);
            GLES_CHK(glDeleteTextures(1, &s_Splash.image));
        }
    }
    s_Splash = {};
}

void ShowActivityIndicator(int style)
{
    // A negative style means no indicator. The indicator also needs a splash to sit on, and a
    // repeated call does not draw again.
    if (style < 0 || s_Splash.isIndicatorShown || !s_Splash.isShown)
        return;
    s_Splash.isIndicatorShown = true;
    DrawSplash();
}

void HideActivityIndicator()
{
    // Changes only the flag; the window keeps its last picture until something draws to it again.
    s_Splash.isIndicatorShown = false;
}
