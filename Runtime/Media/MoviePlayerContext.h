// One full-screen movie: begun at once, with the engine paused by the system, and presented at the next turn of the
// run loop over the game. It ends at the movie's end, on a touch when touches cancel it, on `Stop`, or when the
// application resigns active (`StopCurrentMovie`); the engine's pause is lifted when the movie's view disappears,
// and also when no movie could be made for the address. At most one plays at a time. Main thread only.
#pragma once

#include "Media/VeltoVideoViewController.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MoviePlayerContext;

// A transparent view over the whole window that ends its movie on touch.
class CancelMovieView
{
public:
    CancelMovieView(MoviePlayerContext* context, float startTime) : m_Context(context), m_MovieStartTime(startTime) {}
    // Removes the view and stops the movie.
    void TouchesEnded();
    float GetMovieStartTime() const { return m_MovieStartTime; }

private:
    MoviePlayerContext* m_Context;
    float m_MovieStartTime;
};

class MoviePlayerContext
{
public:
    static bool IsPlaying();
    static MoviePlayerContext* CurrentPlayingContext();

    // Pauses the engine and schedules the start for the next run-loop turn.
    static std::shared_ptr<MoviePlayerContext> InitAndPlay(const std::string& address,
                                                           const std::array<float, 4>& backgroundColor,
                                                           std::int32_t movieControlMode, std::int32_t scalingMode,
                                                           bool cancelOnTouch);
    ~MoviePlayerContext();

    void Stop();
    VeltoVideoViewController* GetMovieController() { return m_MovieController.get(); }
    CancelMovieView* GetAuxView() { return m_AuxView.get(); }

    // One turn of the run loop: starts the movies scheduled before it.
    static void RunLoopTurn();
    // One display tick of the presented movie, drawn into the bound framebuffer; false when none is presented.
    static bool TickPresentedMovie();
    // A touch ended at any place in the window: the cancel view takes it when there is one.
    static bool TouchEndedInWindow();
    // Seconds that new movies' players follow; a test sets a clock of its own.
    static void SetTimeSource(std::function<double()> now);

private:
    MoviePlayerContext() = default;
    void ActuallyStartTheMovie(const std::string& address);
    void MoviePlayBackDidFinish();
    void Finish();

    std::unique_ptr<VeltoVideoViewController> m_MovieController;
    std::unique_ptr<CancelMovieView> m_AuxView;
    std::array<float, 4> m_BackgroundColor{};
    std::int32_t m_MovieControlMode = 0;
    std::int32_t m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
};

// Stops the current movie, when there is one.
void StopCurrentMovie();
