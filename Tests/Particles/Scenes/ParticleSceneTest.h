// The fixture of the tests that play particle scenes from files: the scenes of Tests/Particles/Content, compiled by
// the builder into a temporary folder, loaded by the player's own level loading, stepped by the frame loop's particle
// calls on a clock that moves only when the test moves it, and drawn by the cameras on Mesa.
#pragma once

#include "Assets/Files/PathNamePersistentManager.h"
#include "Objects/GameObject.h"
#include "Platform/RealtimeClock.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

class ParticleSceneTest : public GraphicsTest, private RealtimeClock
{
public:
    using Rgba = std::array<int, 4>;

protected:
    void SetUp() override;
    void TearDown() override;
    void RegisterTestClasses() override;

    // Replaces the level within one frame, then runs the frames that ignore the clock.
    void LoadScene(std::string_view name);
    static GameObject& Find(std::string_view path);
    template <class T>
    static T& ComponentOf(std::string_view path)
    {
        T* component = Find(path).QueryComponent<T>();
        if (component == nullptr)
        {
            std::fprintf(stderr, "%.*s has no such component.\n", static_cast<int>(path.size()), path.data());
            std::abort();
        }
        return *component;
    }

    // One frame of `seconds` as the player loop steps particles: the time, then the particle steps.
    void Step(double seconds);
    // Frames of `seconds` each.
    void StepFrames(int count, double seconds);
    // One frame's drawing; the number of draw calls.
    int RenderFrame();
    Rgba ColorAt(int x, int y);
    // The pixel at world point (x, y) of the scenes' view: eight units across, 8 pixels to the unit.
    Rgba ColorAtPoint(float x, float y);
    // Writes the back buffer to /tmp/Particles-NAME.png, to look at.
    void Save(const std::string& name);

    TemporaryFolder m_Folder;
    std::optional<PathNamePersistentManager> m_PersistentManager;
    LogCapture m_Log;

private:
    double GetSeconds() const override { return m_Seconds; }

    double m_Seconds = 64.0;
};

std::string PrintColor(const std::array<int, 4>& color);

MATCHER_P2(IsNear, expected, tolerance, PrintColor(expected))
{
    *result_listener << PrintColor(arg);
    for (std::size_t channel = 0; channel < 3; ++channel)
    {
        if (std::abs(arg[channel] - expected[channel]) > tolerance)
            return false;
    }
    return true;
}
