#include "Objects/Managers/DelayedCallManager.h"

#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"

#include <cmath>
#include <utility>

namespace
{
// Far enough in the past to be due on the fixed clock too, which trails the frame clock.
constexpr float kDueAtOnce = -1.0f;

// A NaN among the times would break their order and hold up every call behind it.
float ZeroIfNaN(float seconds)
{
    return std::isnan(seconds) ? 0.0f : seconds;
}

std::int32_t GetFirstFrame(DelayedCallMode mode, std::int32_t currentFrame)
{
    return SharesMode(mode, DelayedCallMode::WaitForNextFrame) ? currentFrame + 1 : DelayedCall::kAnyFrame;
}

void CleanUp(const DelayedCall& call)
{
    if (call.cleanUp != nullptr && call.userData != nullptr)
        call.cleanUp(call.userData);
}
} // namespace

// One walk over the calls, by a pass or a cancellation. Walks nest, because callbacks and
// clean-ups start others; the manager keeps them chained so that a removal can put each right.
struct DelayedCallManager::Walk
{
    explicit Walk(DelayedCallManager& owner)
        : manager(&owner), outer(owner.m_InnermostWalk), cursor(owner.m_Calls.begin())
    {
        owner.m_InnermostWalk = this;
    }

    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    ~Walk()
    {
        if (manager != nullptr)
            manager->m_InnermostWalk = outer;
    }

    bool HasNext() const { return manager != nullptr && cursor != manager->m_Calls.end(); }

    DelayedCallManager* manager; // null once a callback has destroyed it
    Walk* outer;
    Calls::iterator cursor;
    const DelayedCall* runningCall = nullptr; // the repeating call that this walk is inside
    bool owesCleanUp = false;                 // that call was dropped while it ran
};

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
    for (Walk* walk = m_InnermostWalk; walk != nullptr; walk = walk->outer)
        walk->manager = nullptr;
}

void DelayedCallManager::Update(DelayedCallMode pass)
{
    const TimeManager& time = *GetTimeManager();
    const auto now = static_cast<float>(time.GetCurrentTime());
    const std::int32_t frame = time.GetFrameCount();
    const std::uint64_t passNumber = ++m_PassCount;

    Walk walk(*this);
    while (walk.HasNext() && walk.cursor->time <= now)
    {
        const auto call = walk.cursor++;
        if (!SharesMode(call->mode, pass) || call->stamp >= passNumber || call->frame > frame)
            continue;

        Object* object = FindObjectInMemory(call->object.GetInstanceID());
        if (object == nullptr)
            Drop(call);
        else if (call->repeatRate == 0.0f)
            RunOnce(call, *object);
        else
            RunRepeating(Reschedule(call, frame), *object, walk);
    }
}

template <class Predicate>
void DelayedCallManager::CancelIf(PPtr<Object> object, Predicate shouldCancel)
{
    Walk walk(*this);
    while (walk.HasNext())
    {
        const auto call = walk.cursor++;
        if (call->object == object && shouldCancel(*call))
            Drop(call);
    }
}

void DelayedCallManager::CancelCallDelayed(PPtr<Object> object, DelayedCallback callback, DelayedCallMatch match,
                                           void* matchData)
{
    CancelIf(object, [&](const DelayedCall& call) {
        return call.callback == callback && (match == nullptr || match(call.userData, matchData));
    });
}

void DelayedCallManager::CancelEitherCallDelayed(PPtr<Object> object, DelayedCallback first, DelayedCallback second)
{
    CancelIf(object, [&](const DelayedCall& call) { return call.callback == first || call.callback == second; });
}

void DelayedCallManager::ClearAll()
{
    while (!m_Calls.empty())
        Drop(m_Calls.begin());
}

void DelayedCallManager::RunOnce(Calls::iterator position, Object& object)
{
    const DelayedCall call = Unlink(position).value();
    call.callback(&object, call.userData);
    CleanUp(call);
}

void DelayedCallManager::RunRepeating(const DelayedCall& stored, Object& object, Walk& walk)
{
    const DelayedCall call = stored;
    walk.runningCall = &stored;
    call.callback(&object, call.userData);
    walk.runningCall = nullptr;

    if (std::exchange(walk.owesCleanUp, false))
        CleanUp(call);
}

// Moves a repeating call to its next time. It keeps its address.
const DelayedCall& DelayedCallManager::Reschedule(Calls::iterator position, std::int32_t frame)
{
    Calls::node_type node = Unlink(position);
    DelayedCall& call = node.value();
    // An endless past plus an endless rate has no sum.
    const float nextTime = ZeroIfNaN(call.time + call.repeatRate);

    // Two calls whose rates are too small to move their times would leapfrog for ever.
    if (nextTime == call.time)
        call.stamp = m_PassCount;

    call.time = nextTime;
    call.frame = GetFirstFrame(call.mode, frame);
    return *m_Calls.insert(std::move(node));
}

DelayedCallManager::Calls::node_type DelayedCallManager::Unlink(Calls::iterator position)
{
    for (Walk* walk = m_InnermostWalk; walk != nullptr; walk = walk->outer)
    {
        if (walk->cursor == position)
            ++walk->cursor;
    }
    return m_Calls.extract(position);
}

// A call that is running still uses its user data, so the outermost run of it cleans up later.
void DelayedCallManager::Drop(Calls::iterator position)
{
    Walk* outermostRun = nullptr;
    for (Walk* walk = m_InnermostWalk; walk != nullptr; walk = walk->outer)
    {
        if (walk->runningCall == &*position)
        {
            walk->runningCall = nullptr;
            outermostRun = walk;
        }
    }

    const DelayedCall call = Unlink(position).value();
    if (outermostRun != nullptr)
        outermostRun->owesCleanUp = true;
    else
        CleanUp(call);
}

DelayedCallManager* GetDelayedCallManager()
{
    return GetManagerSlot<DelayedCallManager>(ManagerSlot::DelayedCallManager);
}

void CallDelayed(DelayedCallback callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                 DelayedCallCleanUp cleanUp, DelayedCallMode mode)
{
    DelayedCall call{.repeatRate = ZeroIfNaN(repeatRate),
                     .userData = userData,
                     .callback = callback,
                     .cleanUp = cleanUp,
                     .object = object,
                     .mode = mode};

    DelayedCallManager* manager = GetDelayedCallManager();
    const TimeManager* time = GetTimeManager();
    if (manager == nullptr || time == nullptr)
    {
        CleanUp(call);
        return;
    }

    call.time = static_cast<float>(time->GetCurrentTime() + (ZeroIfNaN(delay) == 0.0f ? kDueAtOnce : delay));
    call.frame = GetFirstFrame(mode, time->GetFrameCount());
    call.stamp = manager->m_PassCount;
    manager->m_Calls.insert(call);
}
