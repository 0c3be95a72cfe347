// The fixture of the tests that draw scenes from files: the scenes of Tests/Graphics/Scenes/Content, compiled by the
// builder into a temporary folder, loaded by the player's own level loading and drawn by the cameras on Mesa. Each
// test starts with the first level loaded.
#pragma once

#include "Assets/Files/PathNamePersistentManager.h"
#include "Objects/GameObject.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

class SceneRenderTest : public GraphicsTest
{
public:
    using Rgba = std::array<int, 4>;

protected:
    void SetUp() override;
    void TearDown() override;
    void RegisterTestClasses() override;

    // Replaces the level, as a script's load of a level by name does, within one frame.
    static void LoadScene(std::string_view name);
    // An asset under Resources/, by its path below that folder; null when there is none.
    static Object* LoadResource(std::string_view path);
    // A game object of the level by path; the test program stops when there is none.
    static GameObject& Find(std::string_view path);
    // A component of a game object of the level.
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

    // One frame's drawing as the player loop does it: renderers, skinning, then every camera into the window.
    int RenderFrame();
    // The colour of a pixel without its alpha, which the back buffer keeps as the last draw left it.
    Rgba ColorAt(int x, int y);
    // Writes the back buffer to /tmp/SceneRender-NAME.png, to look at.
    void Save(const std::string& name);

    TemporaryFolder m_Folder;
    std::optional<PathNamePersistentManager> m_PersistentManager;
    LogCapture m_Log;
};

// Prints as four numbers, so that a failed comparison shows the colour.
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
