// A script asset is a text asset that names a class, and the scripting manager finds it by that name.
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/BehaviourManagers.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
// A type tree lists the fields an object is stored with, so the test reads the stored layout
// without writing a file. It then compares the names of the root's children with the expected
// list.
TEST(MonoScriptTests, AScriptIsATextAssetThatStoresItsClassInPlaceOfAText)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Recorder"));
    ASSERT_NE(script, nullptr);

    // Binding the script to a base reference makes the compiler check the inheritance. The class
    // name is then read through the base, as code that knows nothing of scripts would read it.
    const TextAsset& text = *script;
    EXPECT_EQ(text.GetScriptClassName(), "Recorder");
    TypeTree tree;
    BuildTypeTree(*script, tree, kNoTransferFlags);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.GetName());
    // ElementsAre checks order and count as well as names. A field that is added, dropped or moved
    // in the script's transfer fails here, and so would a text field left over from the base
    // class.
    EXPECT_THAT(names, testing::ElementsAre("m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName",
                                            "m_Namespace", "m_AssemblyName", "m_IsEditorScript"));
    DestroySingleObject(script);
}

TEST(MonoScriptTests, AScriptIsFoundByItsClassNamespaceAndAssembly)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Recorder"));
    ASSERT_NE(script, nullptr);
    // Taken from the script itself, so the test does not have to know what the test assembly is
    // called.
    const std::string assembly = script->GetAssemblyName();

    MonoScript* found = FindScriptByFullName("Recorder", "VeltoEngine.Tests", assembly);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetScriptFullClassName(), "VeltoEngine.Tests.Recorder");
    EXPECT_EQ(found->GetAssemblyName(), assembly);
    // "VeltoEngine" is the first part of the right namespace, so a lookup that matched on a prefix
    // would wrongly succeed here.
    EXPECT_EQ(FindScriptByFullName("Recorder", "VeltoEngine", assembly), nullptr);
    // Class and namespace are right and the assembly alone differs, which shows that the assembly
    // takes part in the match.
    EXPECT_EQ(FindScriptByFullName("Recorder", "VeltoEngine.Tests", "Assembly-CSharp"), nullptr);
    DestroySingleObject(script);
}

// Behaviours update in the execution order of their scripts, whatever the order in which they were added.
TEST(MonoScriptTests, BehavioursUpdateInTheirScriptsExecutionOrder)
{
    MonoClass* firstClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "FirstInLine");
    // The script that should run last is created first and, further down, added first. Without
    // sorting by execution order the text would come out as "last first ".
    MonoScript* last = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "LastInLine"));
    MonoScript* first = CreateMonoScriptForClass(firstClass);
    last->SetExecutionOrder(100);
    first->SetExecutionOrder(-100);
    // Mono keeps static fields per domain and reaches them through the class's vtable.
    MonoVTable* statics = mono_class_vtable(mono_domain_get(), firstClass);
    MonoClassField* line = mono_class_get_field_from_name(firstClass, "line");
    // Clears what an earlier run may have left in the static field. For a field of reference type
    // Mono takes the object pointer itself here, while the read below takes the address of a
    // pointer to fill.
    mono_field_static_set_value(statics, line, ScriptingStringNew(""));

    GameObject& gameObject = CreateGameObjectWithTransform("Line");
    std::string error;
    ASSERT_NE(AddComponent(gameObject, ClassID::MonoBehaviour, last, &error), nullptr) << error;
    ASSERT_NE(AddComponent(gameObject, ClassID::MonoBehaviour, first, &error), nullptr) << error;
    // A single pass, so each of the two words is expected once.
    GetBehaviourManager().Update();

    MonoString* text = nullptr;
    mono_field_static_get_value(statics, line, &text);
    EXPECT_EQ(ScriptingStringToStdString(text), "first last ");
    // The game object goes first and takes both behaviours with it, so neither of them outlives
    // the script it refers to.
    DestroyObjectImmediate(&gameObject);
    DestroySingleObject(first);
    DestroySingleObject(last);
}

// A behaviour whose script cannot run tells why, and gets no instance.
TEST(MonoScriptTests, ABehaviourWhoseScriptCannotRunSaysWhyAndHasNoInstance)
{
    // Says how the loop obtains the script reference for a row, since most of these states cannot
    // be told from a class name.
    enum class Script
    {
        OfTheClass,
        // Made for a real class, then its cache is rebuilt with no class.
        ClassGoneFromTheAssemblies,
        // Created as a bare object, with no class and no cache rebuild.
        NeverRefreshed,
        // The reference holds the instance ID of a script that has been destroyed.
        Destroyed,
        // The reference is null from the start. It is expected to give the same warning as a
        // destroyed script.
        None,
    };
    struct Case
    {
        // Null for the rows that do not make their script from a class of the test assembly.
        const char* className;
        Script script;
        std::string warning;
    };
    // A script made for a class at run time has no asset name to show, unless it is given one.
    const Case cases[] = {
        {"AbstractLane", Script::OfTheClass,
         "The class in script file named 'AbstractLane' is abstract. Change script to be not abstract!"},
        {"InvocationSubject", Script::OfTheClass,
         "The class defined in the script file named '' is not derived from MonoBehaviour or ScriptableObject!"},
        {"Recorder", Script::ClassGoneFromTheAssemblies,
         "The class defined in script file named 'LaneScript' does not match the file name!"},
        {nullptr, Script::NeverRefreshed, "The class in script file named '' is not yet initialized!"},
        {nullptr, Script::Destroyed, "The referenced script on this Behaviour is missing!"},
        {nullptr, Script::None, "The referenced script on this Behaviour is missing!"},
    };
    for (const Case& example : cases)
    {
        // Stays null for Destroyed and None, which is why the clean-up at the end of the loop
        // checks it.
        MonoScript* script = nullptr;
        if (example.className != nullptr)
            script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", example.className));
        else if (example.script == Script::NeverRefreshed)
            script = CreateObject<MonoScript>();
        if (example.script == Script::ClassGoneFromTheAssemblies)
        {
            // The warning quotes the asset name, so the script needs one before the behaviour asks
            // for it.
            script->SetName("LaneScript");
            script->RebuildCache(nullptr);
        }
        PPtr<MonoScript> reference(script);
        if (example.script == Script::Destroyed)
        {
            MonoScript* gone = CreateObject<MonoScript>();
            // The ID has to be read while the object still exists. Afterwards the reference
            // carries a number that leads to no object, unlike the null reference of the None row.
            reference = PPtr<MonoScript>(gone->GetInstanceID());
            DestroySingleObject(gone);
        }
        auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
        // Capture starts after the script and the behaviour are made, so what is counted below
        // comes from SetScript.
        const LogCapture log;

        behaviour->SetScript(reference);

        // One expected element means exactly one warning: a second one, or a repeat of the same
        // text, fails too.
        EXPECT_THAT(log.Warnings(), testing::ElementsAre(example.warning)) << example.warning;
        EXPECT_EQ(behaviour->GetInstance(), nullptr);
        // Asking for the wrapper must not create a managed object for a behaviour that was refused
        // one.
        EXPECT_EQ(ObjectToScriptingWrapper(behaviour), nullptr);
        DestroySingleObject(behaviour);
        if (script != nullptr)
            DestroySingleObject(script);
    }
}

// An update pass that comes before the behaviour's delayed start runs "Main" and "Start" first, in that call.
TEST(MonoScriptTests, AnUpdateBeforeTheDelayedStartRunsMainAndStartFirst)
{
    MonoClass* klass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "EarlyUpdater");
    MonoScript* script = CreateMonoScriptForClass(klass);
    MonoVTable* statics = mono_class_vtable(mono_domain_get(), klass);
    MonoClassField* line = mono_class_get_field_from_name(klass, "line");
    mono_field_static_set_value(statics, line, ScriptingStringNew(""));

    GameObject& gameObject = CreateGameObjectWithTransform("Early");
    std::string error;
    ASSERT_NE(AddComponent(gameObject, ClassID::MonoBehaviour, script, &error), nullptr) << error;
    // The first call has to produce "main start update " and the second just "update ". A start
    // that ran again, or an update that was skipped while starting, would change the text.
    GetBehaviourManager().Update();
    GetBehaviourManager().Update();

    MonoString* text = nullptr;
    mono_field_static_get_value(statics, line, &text);
    EXPECT_EQ(ScriptingStringToStdString(text), "main start update update ");
    DestroyObjectImmediate(&gameObject);
    DestroySingleObject(script);
}

// A bundle that was built with one script record, read as a stored one is: counts and numbers of four bytes, texts
// as their length and bytes padded to four.
AssetBundle* MakeBundleBuiltWith(const AssetBundleScriptInfo& script)
{
    std::vector<std::uint8_t> bytes;
    // Lowest byte first: 0x1234abcd is appended as cd, ab, 34, 12.
    const auto number = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    const auto text = [&](const std::string& value) {
        number(static_cast<std::uint32_t>(value.size()));
        bytes.insert(bytes.end(), value.begin(), value.end());
        // Rounds the whole buffer up, which pads the text correctly because everything before it
        // already ends on a multiple of four. "VeltoEngine.Tests" has 17 bytes and gets three zero
        // bytes after it, while "Recorder" has 8 and gets none.
        bytes.resize((bytes.size() + 3) / 4 * 4);
    };
    constexpr std::uint32_t kEmpty = 0;
    // From here on the order of the writes is the format. The reader takes the values in sequence,
    // so a field added to the bundle's transfer needs its bytes at the same place here.
    text("");
    number(kEmpty); // preload table
    number(kEmpty); // container
    for (int field = 0; field < 4; ++field)
        number(0); // main asset: preload range and reference
    // The number of script records that follow, which the size check after reading confirms.
    number(1);
    text(script.className);
    text(script.nameSpace);
    text(script.assemblyName);
    number(script.hash);
    number(kEmpty); // class records
    number(1);      // made by this runtime

    auto* bundle = CreateObject<AssetBundle>();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(ReadObjectFromBuffer(*bundle, bytes, kNoTransferFlags));
    EXPECT_EQ(bundle->GetScriptCompatibility().size(), 1u);
    // The caller destroys the bundle.
    return bundle;
}

TEST(MonoScriptTests, ABundleIsRefusedWhenAScriptItWasBuiltWithStoresItsFieldsOtherwiseNow)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Recorder"));
    ASSERT_NE(script, nullptr);
    // The rows below rely on this: hash 0 stands for an unchanged layout and 0x1234abcd for a
    // changed one.
    ASSERT_EQ(script->GetPropertiesHash(), 0u);
    const std::string assembly = script->GetAssemblyName();
    struct Case
    {
        AssetBundleScriptInfo script;
        bool isCompatible;
    };
    const Case cases[] = {
        {{"Recorder", "VeltoEngine.Tests", assembly, 0}, true},
        {{"Recorder", "VeltoEngine.Tests", assembly, 0x1234abcd}, false},
        // A script that is not here is not asked about.
        {{"Recorder", "", assembly, 0x1234abcd}, true},
    };
    for (const Case& test : cases)
    {
        AssetBundle* bundle = MakeBundleBuiltWith(test.script);
        const LogCapture log;
        std::string error;

        // The name "songs" is passed in for the error text, as the bundle itself was stored with
        // an empty name.
        EXPECT_EQ(CheckAssetBundleCompatibility(*bundle, "songs", error), test.isCompatible);

        if (test.isCompatible)
        {
            EXPECT_EQ(error, "");
            EXPECT_THAT(log.Warnings(), testing::IsEmpty());
        }
        else
        {
            EXPECT_EQ(error, "The asset bundle 'songs' could not be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.");
            // Hashes are printed as eight hexadecimal digits, so 0 appears as 00000000. The line
            // break at the end belongs to the warning.
            EXPECT_THAT(log.Warnings(),
                        testing::ElementsAre("AssetBundle loading failed because the VeltoEngine.Tests.Recorder script "
                                             "serialization hash does not match. Supported: 00000000, loading: "
                                             "1234abcd\n"));
        }
        DestroySingleObject(bundle);
    }
    // Kept until after the loop, because the lookup has to find it. Were it gone, the second row
    // would count as a script that is not here and the bundle would be accepted.
    DestroySingleObject(script);
}
} // namespace
