// Runs arbitrary bytes as a page's script, twice in the same page as a page's script elements run, within the page's
// budgets. A navigation must come with an address or as a reload, never both; a crash, a hang past the budget or a
// leak fails.
#include "Tests/Fuzz/FuzzEngine.h"
#include "WebView/PageScript.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine::Get();
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    PageScript script("http://fuzz.test/pages/page.html", "Fuzzed page", [](const std::string& address, bool reload) {
        if (reload && !address.empty())
            FailFuzzCheck("A reload came with an address: " + address);
    });
    std::string result;
    std::string error;
    for (int run = 0; run < 2; ++run)
    {
        if (!script.Evaluate(source, &result, &error) && error.empty())
            FailFuzzCheck("A script failed and did not say why");
    }
    return 0;
}
