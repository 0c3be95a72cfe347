/*
 * Puts a persistent manager on top of the object fixture, pointed at the temporary folder, and
 * takes it down again before the object model goes.
 */
#include "Tests/Support/AssetTest.h"

#include "Animation/AnimationClasses.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/PathName.h"
#include "Graphics/GraphicsClasses.h"
#include "Scripting/ScriptingClasses.h"
#include "Text/Font.h"

void AssetTest::SetUp()
{
    ObjectTest::SetUp();
    // The manager is constructed with the base folder already set, and the folder is cleared only
    // once the manager is gone.
    SetBaseFolder(m_Folder.Path());
    m_PersistentManager.emplace();
}

void AssetTest::TearDown()
{
    DestroyPreloadManager();
    m_PersistentManager.reset();
    SetBaseFolder("");
    ObjectTest::TearDown();
}

void AssetTest::RegisterTestClasses()
{
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
    RegisterAnimationClasses();
    // The test content has a font.
    RegisterTextClasses();
}
