/*
 * Brackets each test with a window and a device: the object model is set up before they open and
 * torn down only after they have closed.
 */
#include "Tests/Support/GraphicsTest.h"

#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/ShaderTags.h"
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

void GraphicsTest::StartAgainWithOtherIDs()
{
    TearDown();
    // Interned between the two runs, these names take ids that the test's own names would
    // otherwise get.
    for (const char* name : {"_Earlier0", "_Earlier1", "_Earlier2"})
    {
        Fenwright::FastPropertyName::Init(name);
        Fenwright::GetShaderTagID(name);
    }
    SetUp();
}
