// Keeps the calls made through CallDelayed, earliest first and in order of scheduling among equal
// times, and runs them in the passes of the player loop. Callbacks and clean-ups may schedule and
// cancel calls, destroy objects and run further passes. Main thread only.
#pragma once

#include "Core/Memory/PoolAllocator.h"
#include "Objects/Managers/DelayedCall.h"
#include "Objects/Managers/GlobalGameManager.h"

#include <cstddef>
#include <cstdint>
#include <set>

class DelayedCallManager final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager)

public:
    using GlobalGameManager::GlobalGameManager;

    // Runs the due calls whose mode shares a bit with `pass`, except those scheduled meanwhile.
    void Update(DelayedCallMode pass);

    // Drops the object's calls of `callback`; with `match`, only those whose user data it accepts.
    void CancelCallDelayed(PPtr<Object> object, DelayedCallback callback, DelayedCallMatch match = nullptr,
                           void* matchData = nullptr);
    void CancelEitherCallDelayed(PPtr<Object> object, DelayedCallback first, DelayedCallback second);

    // Drops every call, earliest first.
    void ClearAll();

    std::size_t GetCallCount() const { return m_Calls.size(); }

private:
    friend void CallDelayed(DelayedCallback, PPtr<Object>, float, void*, float, DelayedCallCleanUp, DelayedCallMode);

    struct FallsDueEarlier
    {
        bool operator()(const DelayedCall& left, const DelayedCall& right) const { return left.time < right.time; }
    };

    using Calls = std::multiset<DelayedCall, FallsDueEarlier, PoolAllocator<DelayedCall>>;
    struct Walk;

    ~DelayedCallManager() override;

    template <class Predicate>
    void CancelIf(PPtr<Object> object, Predicate shouldCancel);
    void RunOnce(Calls::iterator position, Object& object);
    static void RunRepeating(const DelayedCall& stored, Object& object, Walk& walk);
    const DelayedCall& Reschedule(Calls::iterator position, std::int32_t frame);
    Calls::node_type Unlink(Calls::iterator position);
    void Drop(Calls::iterator position);

    Calls m_Calls;
    Walk* m_InnermostWalk = nullptr;
    std::uint64_t m_PassCount = 0;
};

// Null until the global managers are loaded.
DelayedCallManager* GetDelayedCallManager();
