/*
 * Draws rectangles, frames and glyph coverage into a buffer of four bytes a pixel. Each drawing
 * call cuts its area to the clip and hands the pixels left to Blend, which checks no bounds
 * itself. That holds because the clip is cut to the canvas when it is set and reset when the size
 * changes.
 */
#include "WebView/PageCanvas.h"

#include <algorithm>

PageRect Intersect(const PageRect& a, const PageRect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    // Rectangles that do not meet give a zero size rather than a negative one, so loops over the
    // result run no times.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void PageCanvas::Resize(int width, int height)
{
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * 4, 0);
    ResetClip();
}

PageColor PageCanvas::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return {0, 0, 0, 0};
    const std::uint8_t* pixel = &m_Pixels[(static_cast<std::size_t>(y) * m_Width + x) * 4];
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void PageCanvas::Clear(PageColor color)
{
    for (std::size_t index = 0; index < m_Pixels.size(); index += 4)
    {
        m_Pixels[index] = color.red;
        m_Pixels[index + 1] = color.green;
        m_Pixels[index + 2] = color.blue;
        m_Pixels[index + 3] = color.alpha;
    }
}

void PageCanvas::SetClip(const PageRect& clip)
{
    m_Clip = Intersect(clip, {0, 0, m_Width, m_Height});
}

void PageCanvas::ResetClip()
{
    m_Clip = {0, 0, m_Width, m_Height};
}

void PageCanvas::Blend(int x, int y, PageColor color, int coverage)
{
    std::uint8_t* pixel = &m_Pixels[(static_cast<std::size_t>(y) * m_Width + x) * 4];
    const int alpha = color.alpha * coverage / 255;
    if (alpha <= 0)
        return;
    // With a colour alpha of 128 and a coverage of 128, alpha is 64 and keep 191: a red of 200
    // over 100 gives (12800 + 19100 + 127) / 255 = 125. The 127 rounds to the nearest value.
    const int keep = 255 - alpha;
    pixel[0] = static_cast<std::uint8_t>((color.red * alpha + pixel[0] * keep + 127) / 255);
    pixel[1] = static_cast<std::uint8_t>((color.green * alpha + pixel[1] * keep + 127) / 255);
    pixel[2] = static_cast<std::uint8_t>((color.blue * alpha + pixel[2] * keep + 127) / 255);
    pixel[3] = static_cast<std::uint8_t>(alpha + pixel[3] * keep / 255);
}

void PageCanvas::FillRect(const PageRect& rect, PageColor color)
{
    const PageRect area = Intersect(rect, m_Clip);
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            Blend(x, y, color, 255);
}

void PageCanvas::StrokeRect(const PageRect& rect, int thickness, PageColor color)
{
    if (thickness <= 0)
        return;
    FillRect({rect.x, rect.y, rect.width, thickness}, color);
    FillRect({rect.x, rect.Bottom() - thickness, rect.width, thickness}, color);
    // The sides start below the top edge and end above the bottom one, so that a translucent
    // colour is not blended twice in the corners.
    FillRect({rect.x, rect.y + thickness, thickness, rect.height - 2 * thickness}, color);
    FillRect({rect.Right() - thickness, rect.y + thickness, thickness, rect.height - 2 * thickness}, color);
}

void PageCanvas::DrawCoverage(int x, int y, const std::uint8_t* coverage, int width, int rows, int pitch,
                              PageColor color)
{
    const PageRect area = Intersect({x, y, width, rows}, m_Clip);
    for (int py = area.y; py < area.Bottom(); ++py)
    {
        // Rows count from the unclipped y: with y at -3 and the clip's top at 0, reading starts at
        // row 3.
        const std::uint8_t* row = coverage + static_cast<std::ptrdiff_t>(py - y) * pitch;
        for (int px = area.x; px < area.Right(); ++px)
            Blend(px, py, color, row[px - x]);
    }
}
