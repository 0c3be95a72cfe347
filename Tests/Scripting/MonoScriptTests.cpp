// A script asset is a text asset that names a class, and the scripting manager finds it by that name.
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Scripting/MonoScript.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
TEST(MonoScriptTests, AScriptIsATextAssetThatStoresItsClassInPlaceOfAText)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Recorder"));
    ASSERT_NE(script, nullptr);

    const TextAsset& text = *script;
    EXPECT_EQ(text.GetScriptClassName(), "Recorder");
    TypeTree tree;
    BuildTypeTree(*script, tree, kNoTransferFlags);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.GetName());
    EXPECT_THAT(names, testing::ElementsAre("m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName",
                                            "m_Namespace", "m_AssemblyName", "m_IsEditorScript"));
    DestroySingleObject(script);
}

TEST(MonoScriptTests, AScriptIsFoundByItsClassNamespaceAndAssembly)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Recorder"));
    ASSERT_NE(script, nullptr);
    const std::string assembly = script->GetAssemblyName();

    MonoScript* found = FindScriptByFullName("Recorder", "VeltoEngine.Tests", assembly);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetScriptFullClassName(), "VeltoEngine.Tests.Recorder");
    EXPECT_EQ(found->GetAssemblyName(), assembly);
    EXPECT_EQ(FindScriptByFullName("Recorder", "VeltoEngine", assembly), nullptr);
    EXPECT_EQ(FindScriptByFullName("Recorder", "VeltoEngine.Tests", "Assembly-CSharp"), nullptr);
    DestroySingleObject(script);
}
} // namespace
