// An operation that the preload manager runs: first on the loading thread, then, if it asks for that, on the main one.
// Its state may be polled from any thread.
#pragma once

#include "Assets/Loading/AsyncOperation.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_IsDone; }
    float GetProgress() override { return m_Progress; }
    int GetPriority() const override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    virtual void LoadOnLoadingThread() = 0;
    // The loading thread waits meanwhile.
    virtual void IntegrateOnMainThread() {}
    virtual bool NeedsMainThreadIntegration() const = 0;
    virtual bool MustFinishThisFrame() const { return false; }

    // Ends an operation that the manager dropped unrun as its loading thread stopped: whoever waits for it goes on,
    // and it has no result.
    void MarkDropped()
    {
        m_IsDropped = true;
        m_IsDone = true;
    }
    bool WasDropped() const { return m_IsDropped; }

protected:
    // Whatever was written before is visible to a thread that sees the operation done.
    void MarkDone()
    {
        m_Progress = 1.0f;
        m_IsDone = true;
    }

    std::atomic<float> m_Progress = 0.0f;

private:
    std::atomic<int> m_Priority = 0;
    std::atomic<bool> m_IsDone = false;
    std::atomic<bool> m_IsDropped = false;
};
