// The picture of a web view: rows of RGBA bytes from the top, which the page draws into and the engine uploads to a
// texture. Drawing blends straight colour over what is there and stays inside the clip rectangle. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct PageColor
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    bool operator==(const PageColor&) const = default;
};

// Pixels; the width and height may be zero or negative, which covers nothing.
struct PageRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }
};

PageRect Intersect(const PageRect& a, const PageRect& b);

class PageCanvas
{
public:
    // Forgets the picture; every pixel is transparent black and the clip is the whole canvas.
    void Resize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    std::span<const std::uint8_t> GetPixels() const { return m_Pixels; }
    PageColor GetPixel(int x, int y) const;

    // Sets every pixel, ignoring the clip.
    void Clear(PageColor color);
    void SetClip(const PageRect& clip);
    void ResetClip();
    const PageRect& GetClip() const { return m_Clip; }

    void FillRect(const PageRect& rect, PageColor color);
    // A frame of `thickness` pixels inside `rect`.
    void StrokeRect(const PageRect& rect, int thickness, PageColor color);
    // Rows of 8-bit coverage, top row first, with their top left at (x, y), tinted by `color`.
    void DrawCoverage(int x, int y, const std::uint8_t* coverage, int width, int rows, int pitch, PageColor color);

private:
    void Blend(int x, int y, PageColor color, int coverage);

    int m_Width = 0;
    int m_Height = 0;
    PageRect m_Clip;
    std::vector<std::uint8_t> m_Pixels;
};
