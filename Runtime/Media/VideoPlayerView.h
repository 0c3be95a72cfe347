// A view that shows what a video player plays: the player's current frame stretched over the whole window, on the
// view's background colour. The view does not own its player. Main thread only, with the main context current.
#pragma once

#include <array>

class VideoPlayer;

class VideoPlayerView
{
public:
    ~VideoPlayerView() { SetPlayer(nullptr); }

    VideoPlayer* GetPlayer() const { return m_Player; }
    void SetPlayer(VideoPlayer* player) { m_Player = player; }
    void SetBackgroundColor(const std::array<float, 4>& color) { m_BackgroundColor = color; }
    const std::array<float, 4>& GetBackgroundColor() const { return m_BackgroundColor; }

    // Draws into the bound framebuffer.
    void Draw();

private:
    VideoPlayer* m_Player = nullptr;
    std::array<float, 4> m_BackgroundColor{0, 0, 0, 1};
};
