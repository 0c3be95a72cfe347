// The fixture of tests that read files. On top of the object model it has a persistent manager, whose base folder is
// an empty temporary one.
#pragma once

#include "Assets/Files/PathNamePersistentManager.h"
#include "Tests/Support/ObjectTest.h"
#include "Tests/Support/TemporaryFolder.h"

#include <optional>

class AssetTest : public ObjectTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    void RegisterTestClasses() override;

    TemporaryFolder m_Folder;
    std::optional<PathNamePersistentManager> m_PersistentManager;
};
