// The controller that shows a movie full screen: its own video player playing into a view over the whole window,
// turning with the engine's orientation settings. When its view goes away the engine's pause is lifted and the
// preferences are written. Main thread only.
#pragma once

#include "Media/VideoPlayer.h"
#include "Media/VideoPlayerView.h"
#include "Platform/ScreenManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the movie needs of the player above it.
class MovieHost
{
public:
    virtual ~MovieHost() = default;
    // The system's pause while a movie plays, lifted when its view disappears.
    virtual void SetEnginePaused(bool isPaused) = 0;
    virtual void SetCurrentOrientation(ScreenOrientation orientation) = 0;
};

void SetMovieHost(MovieHost* host);
MovieHost* GetMovieHost();

class VeltoVideoViewController final : private VideoPlayerDelegate
{
public:
    // Null when no movie can be made for the address.
    static std::unique_ptr<VeltoVideoViewController> InitWithContentURL(const std::string& address,
                                                                        std::function<double()> timeSource = {});
    ~VeltoVideoViewController() override;

    VideoPlayer& GetMoviePlayer() { return m_Player; }
    VideoPlayerView& GetView() { return m_View; }
    void SetControlStyle(std::int32_t style) { m_ControlStyle = style; }
    std::int32_t GetControlStyle() const { return m_ControlStyle; }
    void SetScalingMode(std::int32_t mode) { m_ScalingMode = mode; }
    std::int32_t GetScalingMode() const { return m_ScalingMode; }
    // Called when playback finished or full screen was left.
    void SetFinishObserver(std::function<void()> observer) { m_FinishObserver = std::move(observer); }

    void Present();
    void Dismiss();
    bool IsPresented() const { return m_IsPresented; }
    // One display tick: notices the end of the movie and draws the current frame.
    void Tick();

    // Orientation for a platform interface orientation (1 to 4): the engine's orientation and its rotation flag.
    static ScreenOrientation ConvertOrientation(std::int32_t interfaceOrientation, std::int32_t& flag);
    static bool ShouldAutorotateToInterfaceOrientation(std::int32_t interfaceOrientation);
    static std::int32_t SupportedInterfaceOrientations();
    static bool ShouldAutorotate();
    static void DidRotateFromInterfaceOrientation(std::int32_t newInterfaceOrientation);

private:
    VeltoVideoViewController() = default;
    void OnPlayerReady() override {}
    void OnPlayerDidFinishPlayingVideo() override;
    void ViewDidDisappear();

    VideoPlayer m_Player;
    VideoPlayerView m_View;
    std::function<void()> m_FinishObserver;
    std::int32_t m_ControlStyle = 0;
    std::int32_t m_ScalingMode = 0;
    bool m_IsPresented = false;
};
