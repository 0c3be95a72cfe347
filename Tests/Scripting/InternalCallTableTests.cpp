/*
 * Compares two lists of internal call names in both directions: those the managed metadata
 * declares and those the native tables register. Both sides spell a name as
 * "Namespace.Class::Method", so a plain string match decides. Parameters are not part of the name,
 * and signatures are not compared.
 */
#include "Bindings/InternalCallTable.h"
#include "Scripting/MonoManager.h"

#include <gmock/gmock.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/tokentype.h>

#include <map>
#include <set>
#include <string>

namespace
{
using testing::IsEmpty;

// "Namespace.Class::Method" of each method of the image that is declared as an internal call.
std::set<std::string> ListDeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> names;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_METHOD);
    // Metadata rows count from 1, and a token is the table's tag joined with the row, so the last
    // row is included.
    for (int row = 1; row <= rows; ++row)
    {
        MonoMethod* method = mono_get_method(image, MONO_TOKEN_METHOD_DEF | row, nullptr);
        std::uint32_t implementation = 0;
        mono_method_get_flags(method, &implementation);
        if ((implementation & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) == 0)
            continue;
        MonoClass* klass = mono_method_get_class(method);
        std::string owner = mono_class_get_name(klass);
        // Walks outwards, putting each encloser in front: Inner within Outer becomes
        // "Outer/Inner".
        for (MonoClass* outer = mono_class_get_nesting_type(klass); outer != nullptr;
             outer = mono_class_get_nesting_type(outer))
            owner = std::string(mono_class_get_name(outer)) + "/" + owner;
        // A nested class carries no namespace of its own in the metadata, so its encloser is
        // asked.
        const std::string nameSpace = mono_class_get_namespace(
            mono_class_get_nesting_type(klass) != nullptr ? mono_class_get_nesting_type(klass) : klass);
        names.insert(nameSpace + "." + owner + "::" + mono_method_get_name(method));
    }
    return names;
}

std::map<std::string, int> ListRegisteredInternalCalls()
{
    std::map<std::string, int> names;
    // Counts instead of collecting a set, so that a name registered twice shows up as 2.
    InternalCallTable::ForEachInternalCall([&](const std::string& name, const void*) { ++names[name]; });
    return names;
}

} // namespace

TEST(InternalCallTableTests, EveryInternalCallOfTheEngineHasANativeFunction)
{
    const std::map<std::string, int> registered = ListRegisteredInternalCalls();
    std::vector<std::string> missing;
    for (const std::string& name : ListDeclaredInternalCalls(GetMonoManager()->GetEngineImage()))
    {
        if (!registered.contains(name))
            missing.push_back(name);
    }

    EXPECT_THAT(missing, IsEmpty());
}

TEST(InternalCallTableTests, EveryNativeFunctionBelongsToOneDeclaredInternalCall)
{
    std::set<std::string> declared = ListDeclaredInternalCalls(GetMonoManager()->GetEngineImage());
    MonoClass* probe = GetMonoManager()->FindClassInAllImages("VeltoEngine.Tests", "InternalCallProbe");
    ASSERT_NE(probe, nullptr);
    // The probes of the test assembly register in the same table; without their declarations each
    // would be a stray.
    declared.merge(ListDeclaredInternalCalls(mono_class_get_image(probe)));

    std::vector<std::string> strays;
    for (const auto& [name, count] : ListRegisteredInternalCalls())
    {
        // A declared name still fails here when two table entries claim it.
        if (!declared.contains(name) || count != 1)
            strays.push_back(name);
    }

    EXPECT_THAT(strays, IsEmpty());
}
