/*
 * Clears the bound framebuffer to the background colour, then draws the player's current texture
 * unless that is 0.
 */
#include "Media/VideoPlayerView.h"

#include "Graphics/Device/GfxDevice.h"
#include "Media/VideoPlayer.h"
#include "Platform/Displays/SurfaceBlitter.h"

void VideoPlayerView::Draw()
{
    GetGfxDevice().Clear(kClearColor, m_BackgroundColor, 1.0f, 0);
    if (m_Player == nullptr)
        return;
    const unsigned texture = m_Player->CurFrameTexture();
    if (texture != 0)
        SurfaceBlitter::DrawTexture(texture, 0);
}
