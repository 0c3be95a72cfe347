#include "Tests/Support/GraphicsTest.h"

#include "Objects/Lifetime/Destruction.h"

void GraphicsTest::SetUp()
{
    ObjectTest::SetUp();
    const WindowSize size = GetWindowSize();
    const std::string problem = m_Graphics.Open(size.width, size.height, GetRendererKind());
    ASSERT_TRUE(problem.empty()) << problem;
}

void GraphicsTest::TearDown()
{
    KeepLoadedLibrariesLoaded();
    // Textures and meshes give their device resources back as they go, so they go first.
    DestroyAllObjects();
    m_Graphics.Close();
    ObjectTest::TearDown();
}
