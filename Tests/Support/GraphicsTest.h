// The fixture of every test that draws: a current OpenGL ES 2.0 context on SDL's offscreen driver (a window of the
// platform layer's display, whose framebuffer is the back buffer) and the engine's device on it, installed as
// the current device. The capability record is put back as the device left it after each test, so a test may
// change it to take the paths the driver never offers.
#pragma once

#include "Tests/Support/GraphicsTestDevice.h"
#include "Tests/Support/ObjectTest.h"

#include <array>
#include <cstdint>
#include <string>

class GraphicsTest : public ObjectTest
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override;
    void TearDown() override;

    struct WindowSize
    {
        int width;
        int height;
    };
    // The size of the window, kWidth x kHeight unless a test says otherwise.
    virtual WindowSize GetWindowSize() const { return {kWidth, kHeight}; }

    // The renderer kind the device is made as: 8 (OpenGL ES 2.0) unless a test says 7.
    virtual int GetRendererKind() const { return kGfxRendererGLES2; }

    GfxDevice& Device() { return m_Graphics.Get(); }
    // Replaces the device with one of another kind.
    void RecreateDevice(int rendererKind) { m_Graphics.Recreate(rendererKind); }

    // RGBA of one pixel of the current target; y counts from the bottom row.
    std::array<std::uint8_t, 4> ReadPixel(int x, int y) { return m_Graphics.ReadPixel(x, y); }
    // Writes the back buffer to "<name>.png" in the temporary folder's "velto-pictures", to look at.
    void SavePng(const std::string& name) { m_Graphics.SavePng(name); }

    // Ends the test's engine as the end of a test does and starts it again as a test begins, with other property
    // names and tags interned first, so that every name interned from then on takes another id than it had before.
    void StartAgainWithOtherIDs();

private:
    GraphicsTestDevice m_Graphics;
};
