// A script asset read on the loading thread builds its method table there while the main thread goes on looking
// methods up, as coroutines and calls by name do.
#include "Scripting/MonoScriptCache.h"
#include "Scripting/ScriptingMethod.h"
#include "Scripting/ThreadAttachment.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <mono/metadata/tokentype.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Gathers the classes that an image defines by walking its table of type definitions. Metadata
// rows count from 1, and a token is the table's bits joined with the row: row 2 gives 0x02000002.
// A row whose class cannot be had is left out.
std::vector<MonoClass*> ClassesOf(MonoImage* image)
{
    std::vector<MonoClass*> classes;
    const int count = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; row <= count; ++row)
    {
        if (MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row))
            classes.push_back(klass);
    }
    return classes;
}

TEST(MonoScriptLoadingThreadTests, MethodTablesBuiltOnTheLoadingThreadLeaveTheMainThreadsLookupsWhole)
{
    MonoClass* recorder = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Recorder");
    ASSERT_NE(recorder, nullptr);
    const std::vector<MonoClass*> scripts = ClassesOf(mono_class_get_image(recorder));
    const std::vector<MonoClass*> library = ClassesOf(mono_get_corlib());

    std::atomic<bool> done = false;
    std::thread loading([&] {
        // A thread must be attached to the managed runtime before it uses it, so this comes before
        // the first Build.
        const ScopedThreadAttach attach(mono_get_root_domain());
        for (MonoClass* klass : scripts)
            MonoScriptCache::Build(klass, nullptr)->Release();
        done = true;
    });
    std::size_t found = 0;
    // Goes on until the other thread is done, but for at least one full pass over the library,
    // however soon that is. The remainder starts the list again after its end.
    for (std::size_t index = 0; !done || index < library.size(); ++index)
        found += GetScriptingMethod(library[index % library.size()], "ToString") != nullptr ? 1 : 0;
    loading.join();

    // Guards against a run in which the lookups found nothing and so proved nothing.
    EXPECT_GT(found, 0u);
    EXPECT_NE(GetScriptingMethod(recorder, "Update"), nullptr);
}
} // namespace
