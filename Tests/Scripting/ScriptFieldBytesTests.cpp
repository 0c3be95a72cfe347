// A script behaviour read from bytes assembled here, field by field, independently of the writer: what a damaged or
// foreign stream does to the managed fields.
#include "Objects/GameObject.h"
#include "Objects/Transfer/SerializedState.h"
#include "Scripting/MonoBehaviour.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class ScriptFieldBytesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MonoClass* pointerClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Pointer");
        ASSERT_NE(pointerClass, nullptr);
        m_Script = CreateMonoScriptForClass(pointerClass);
        m_Behaviour = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
        m_Behaviour->SetScript(m_Script);
        ASSERT_NE(m_Behaviour->GetInstance(), nullptr);
    }

    void TearDown() override
    {
        DestroySingleObject(m_Behaviour);
        DestroySingleObject(m_Script);
    }

    void Add(std::int32_t word)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&word);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(word));
    }

    // The native part: no game object, enabled and padded, the script, an empty name.
    void AddNativePart()
    {
        Add(0);
        Add(0);
        Add(1);
        Add(m_Script->GetInstanceID());
        Add(0);
        Add(0);
    }

    bool Read() { return ReadObjectFromBuffer(*m_Behaviour, m_Bytes, kNoTransferFlags); }

    MonoObject* Field(const char* name)
    {
        MonoObject* instance = m_Behaviour->GetInstance();
        MonoObject* value = nullptr;
        mono_field_get_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), &value);
        return value;
    }

    MonoScript* m_Script = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    std::vector<std::uint8_t> m_Bytes;
};

TEST_F(ScriptFieldBytesTest, AReferenceToAnObjectOfAnotherClassReadsAsNull)
{
    GameObject* stranger = static_cast<GameObject*>(CreateObjectFromClassID(ClassID::GameObject));
    AddNativePart();
    Add(stranger->GetInstanceID());
    Add(0);
    Add(2);
    Add(7);
    Add(8);
    Add(0);

    EXPECT_TRUE(Read());

    EXPECT_EQ(Field("target"), nullptr);
    auto* values = reinterpret_cast<MonoArray*>(Field("values"));
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(mono_array_length(values), 2u);
    EXPECT_EQ(mono_array_get(values, std::int32_t, 1), 8);
    DestroySingleObject(stranger);
}

TEST_F(ScriptFieldBytesTest, ACountBeyondTheBytesLeftIsCorruptionAndReadsEmpty)
{
    AddNativePart();
    Add(0);
    Add(0);
    Add(0x7fffffff);
    Add(5);

    LogCapture log;
    EXPECT_FALSE(Read());

    auto* values = reinterpret_cast<MonoArray*>(Field("values"));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(mono_array_length(values), 0u);
    EXPECT_FALSE(log.Errors().empty());
    // The string after it reads as empty, never null.
    EXPECT_NE(Field("label"), nullptr);
}
} // namespace
