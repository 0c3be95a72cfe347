#include "Media/MoviePlayerContext.h"

#include "Platform/RealtimeClock.h"

#include <vector>

namespace
{
bool s_IsPlaying = false;
MoviePlayerContext* s_CurrentContext = nullptr;
// The current context is kept alive from its start to its finish. What a finish lets go of may still be on the
// stack (a finish from inside the controller's tick), so it is destroyed at the next turn.
std::shared_ptr<MoviePlayerContext> s_Current;
std::vector<std::shared_ptr<MoviePlayerContext>> s_RetiredContexts;
std::vector<std::unique_ptr<VeltoVideoViewController>> s_RetiredControllers;

void DestroyRetired()
{
    s_RetiredControllers.clear();
    s_RetiredContexts.clear();
}
struct ScheduledStart
{
    std::shared_ptr<MoviePlayerContext> context;
    std::string address;
};
std::vector<ScheduledStart> s_Scheduled;
std::function<double()> s_TimeSource;
// The control style every movie first takes, before the one asked for.
constexpr std::int32_t kInitialControlStyle = 1;
} // namespace

void CancelMovieView::TouchesEnded()
{
    MoviePlayerContext* context = m_Context;
    // Removing the view from its window destroys it: nothing of it is used after the stop.
    context->Stop();
}

bool MoviePlayerContext::IsPlaying()
{
    return s_IsPlaying;
}

MoviePlayerContext* MoviePlayerContext::CurrentPlayingContext()
{
    return s_CurrentContext;
}

std::shared_ptr<MoviePlayerContext> MoviePlayerContext::InitAndPlay(const std::string& address,
                                                                    const std::array<float, 4>& backgroundColor,
                                                                    std::int32_t movieControlMode,
                                                                    std::int32_t scalingMode, bool cancelOnTouch)
{
    std::shared_ptr<MoviePlayerContext> context(new MoviePlayerContext());
    s_IsPlaying = true;
    if (s_Current)
        s_RetiredContexts.push_back(std::move(s_Current));
    s_Current = context;
    s_CurrentContext = context.get();
    if (MovieHost* host = GetMovieHost())
        host->SetEnginePaused(true);
    context->m_BackgroundColor = backgroundColor;
    context->m_MovieControlMode = movieControlMode;
    context->m_ScalingMode = scalingMode;
    context->m_CancelOnTouch = cancelOnTouch;
    s_Scheduled.push_back({context, address});
    return context;
}

MoviePlayerContext::~MoviePlayerContext()
{
    // A context that goes while its movie is still up finishes it; nothing of this context is on the stack here.
    if (m_MovieController)
    {
        m_MovieController->SetFinishObserver({});
        m_MovieController->Dismiss();
        s_IsPlaying = false;
    }
    if (s_CurrentContext == this)
        s_CurrentContext = nullptr;
}

void MoviePlayerContext::RunLoopTurn()
{
    DestroyRetired();
    std::vector<ScheduledStart> due;
    due.swap(s_Scheduled);
    for (ScheduledStart& start : due)
        start.context->ActuallyStartTheMovie(start.address);
}

void MoviePlayerContext::ActuallyStartTheMovie(const std::string& address)
{
    m_MovieController = VeltoVideoViewController::InitWithContentURL(address, s_TimeSource);
    if (!m_MovieController)
    {
        // Nothing will be shown, so nothing will disappear: end the playback here and let the game run on.
        Finish();
        if (MovieHost* host = GetMovieHost())
            host->SetEnginePaused(false);
        return;
    }
    VeltoVideoViewController& controller = *m_MovieController;
    controller.GetView().SetBackgroundColor(m_BackgroundColor);
    controller.SetControlStyle(kInitialControlStyle);
    controller.SetControlStyle(m_MovieControlMode);
    controller.SetScalingMode(m_ScalingMode);
    controller.SetFinishObserver([this] { MoviePlayBackDidFinish(); });
    controller.Present();
    if (m_CancelOnTouch)
        m_AuxView = std::make_unique<CancelMovieView>(this, static_cast<float>(GetRealtimeSinceStartup()));
}

void MoviePlayerContext::MoviePlayBackDidFinish()
{
    Finish();
}

void MoviePlayerContext::Stop()
{
    Finish();
}

void MoviePlayerContext::Finish()
{
    const bool isCurrent = s_CurrentContext == this;
    if (isCurrent)
        s_CurrentContext = nullptr;
    m_AuxView.reset();
    if (m_MovieController)
    {
        m_MovieController->GetMoviePlayer().Pause();
        m_MovieController->SetFinishObserver({});
        m_MovieController->Dismiss();
        s_RetiredControllers.push_back(std::move(m_MovieController));
    }
    s_IsPlaying = false;
    if (isCurrent && s_Current.get() == this)
        s_RetiredContexts.push_back(std::move(s_Current));
}

bool MoviePlayerContext::TickPresentedMovie()
{
    DestroyRetired();
    MoviePlayerContext* context = s_CurrentContext;
    if (context == nullptr || !context->m_MovieController || !context->m_MovieController->IsPresented())
        return false;
    context->m_MovieController->Tick();
    return true;
}

bool MoviePlayerContext::TouchEndedInWindow()
{
    MoviePlayerContext* context = s_CurrentContext;
    if (context == nullptr || !context->m_AuxView)
        return false;
    context->m_AuxView->TouchesEnded();
    return true;
}

void MoviePlayerContext::SetTimeSource(std::function<double()> now)
{
    s_TimeSource = std::move(now);
}

void StopCurrentMovie()
{
    if (MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext())
        context->Stop();
}
