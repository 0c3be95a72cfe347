// What a finalizer hands over waits for the main thread: the player loop releases it at the end of the frame, once,
// in the order it came, with what those releases hand over in turn.
#include "Core/Threads/Thread.h"
#include "Scripting/FinalizerRelease.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

namespace
{
std::vector<int> s_Released;
bool s_AllOnMainThread = true;
int s_Values[] = {1, 2, 3};

void Record(void* value)
{
    s_Released.push_back(*static_cast<int*>(value));
    s_AllOnMainThread = s_AllOnMainThread && Thread::IsMainThread();
}

void RecordAndHandOverMore(void* value)
{
    Record(value);
    ReleaseAfterFinalizer(Record, &s_Values[2]);
}
} // namespace

TEST(FinalizerReleaseQueue, WhatAnotherThreadHandsOverIsReleasedOnceOnTheMainThreadAtTheEndOfTheFrame)
{
    std::thread finalizer([] {
        ReleaseAfterFinalizer(Record, &s_Values[0]);
        ReleaseAfterFinalizer(Record, nullptr);
        ReleaseAfterFinalizer(RecordAndHandOverMore, &s_Values[1]);
    });
    finalizer.join();
    EXPECT_GE(CountFinalizerReleases(), 2u);
    EXPECT_THAT(s_Released, testing::IsEmpty());

    ScriptingTestEngine::PlayFrame();
    EXPECT_THAT(s_Released, testing::ElementsAre(1, 2, 3));
    EXPECT_TRUE(s_AllOnMainThread);

    ScriptingTestEngine::PlayFrame();
    EXPECT_THAT(s_Released, testing::ElementsAre(1, 2, 3));
}
