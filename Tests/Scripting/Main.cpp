// The scripting tests: GoogleTest tests of the native side and, one test each, the C# tests of the test assembly, all
// in one engine. `--build-data CONTENT DATA [SHARED_CONTENT FOLDER...]` builds the engine's data folder instead, as
// part of the build, with the shaders of those folders of SHARED_CONTENT.
#include "Core/Memory/MemoryManager.h"
#include "Tests/Scripting/ManagedTests.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <string_view>

// The managed runtime keeps some of its own allocations until the process ends, some of them made through vasprintf
// from its code compiled ahead of time, which the engine never calls; so do the GL libraries of the tests that draw.
// The leak checker of the sanitiser builds asks for this; other builds ignore it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\nleak:__vasprintf_internal\nleak:dri.so\nleak:libgallium\nleak:libLLVM\n"
           "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    MemoryManager::ThreadInitialize();
    int result = EXIT_FAILURE;
    if (argc >= 4 && std::string_view(argv[1]) == "--build-data")
    {
        SharedShaders shared;
        if (argc >= 5)
            shared = {.content = argv[4], .folders = std::vector<std::string>(argv + 5, argv + argc)};
        const std::string error = ScriptingTestEngine::BuildData(argv[2], argv[3], shared);
        if (!error.empty())
            std::fprintf(stderr, "%s\n", error.c_str());
        result = error.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    else if (ScriptingTestEngine::Start())
    {
        RegisterManagedTests();
        result = RUN_ALL_TESTS();
        ScriptingTestEngine::Stop();
    }
    MemoryManager::ThreadCleanup();
    return result;
}
