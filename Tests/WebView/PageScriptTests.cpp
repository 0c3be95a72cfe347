// A page's scripts in their interpreter: the dates they work with, and stops by the time budget that land in the
// middle of a date's local-time work.
#include "Tests/Support/LogCapture.h"
#include "WebView/PageScript.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

using namespace testing;

namespace
{
// Whether the C library's local time answers on a thread of its own within `limit`. A thread that never comes back
// is left behind.
bool LocalTimeAnswersWithin(std::chrono::milliseconds limit)
{
    auto answered = std::make_shared<std::atomic<bool>>(false);
    std::thread([answered] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        mktime(&local);
        answered->store(true);
    }).detach();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!answered->load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return answered->load();
}

std::string RunInPage(const char* source)
{
    PageScript script("http://pages.test/dates.html", "Dates", nullptr);
    std::string result;
    std::string error;
    if (!script.Evaluate(source, &result, &error))
        return "failed: " + error;
    return result;
}
} // namespace

TEST(PageScript, DatesKeepTheirBehaviour)
{
    const std::pair<const char*, const char*> cases[] = {
        {"var d = new Date(2000, 1, 29, 13, 5); [d.getFullYear(), d.getMonth(), d.getDate(), d.getHours()].join()",
         "2000,1,29,13"},
        {"new Date(Date.UTC(2001, 2, 3, 4, 5, 6, 7)).toISOString()", "2001-03-03T04:05:06.007Z"},
        {"Date.parse('2001-03-03T04:05:06.007Z')", "983592306007"},
        {"[new Date(5) instanceof Date, Date.prototype.constructor === Date, typeof Date(), Date.length].join()",
         "true,true,string,7"},
        {"[Date.prototype.getTime.name, Date.prototype.setHours.length, typeof Date.now()].join()", "getTime,4,number"},
        // Arguments are converted once each, in order, as before.
        {"var seen = []; var at = function (n) { return {valueOf: function () { seen.push(n); return n; }}; };"
         "new Date(0).setUTCHours(at(1), at(2), at(3)); new Date(at(4), at(5)); seen.join()",
         "1,2,3,4,5"},
        {"var d = new Date(1234); d.toString = function () { return '1970-01-01T00:00:05Z'; }; new Date(d).getTime()",
         "5000"},
        {"JSON.stringify({at: new Date(Date.UTC(2010, 0, 2))})", "{\"at\":\"2010-01-02T00:00:00.000Z\"}"},
        {"try { Date.prototype.getTime.call({}); 'no error' } catch (e) { e instanceof TypeError }", "true"},
        {"try { new Date({valueOf: function () { throw 'own'; }}); 'no error' } catch (e) { e }", "own"},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(RunInPage(source), expected) << source;
}

// A script that fails always says why: an error's message whole, NUL bytes and all; an error with no message by its
// name; an empty text thrown as such.
TEST(PageScript, AFailedScriptAlwaysSaysWhy)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> cases[] = {
        {"throw new Error('stop here')", "failed: stop here"},
        {"throw new Error('\\0\\0stop ' + 10)", "failed: \0\0stop 10"s},
        {"throw new TypeError('')", "failed: TypeError"},
        {"throw 'own'", "failed: own"},
        {"throw ''", "failed: the script threw an empty text"},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(RunInPage(source), expected) << source;
}

// The page's own code that a date calls (a conversion, a replaced method) is stopped by the budget like any other.
TEST(PageScript, ThePagesOwnCodeInsideADateIsStoppedByTheBudget)
{
    const char* sources[] = {
        "new Date({valueOf: function () { for (;;) {} }})",
        "new Date(0).setMonth({valueOf: function () { for (;;) {} }})",
        "Date.parse({toString: function () { for (;;) {} }})",
        "var d = new Date(0); d.toISOString = function () { for (;;) {} }; JSON.stringify(d)",
        "var d = new Date(0); d.toString = function () { for (;;) {} }; '' + d",
        "this.Duktape && (Duktape.errCreate = function () { for (;;) {} });"
        "try { new Date(NaN).toISOString(); } catch (e) {} for (;;) {}",
    };
    for (const char* source : sources)
    {
        LogCapture log;
        EXPECT_THAT(RunInPage(source), StartsWith("failed: it ran for longer than")) << source;
    }
}

// A stop that comes while a date works out local time holds none of the C library's locks afterwards: local time
// still answers on every other thread. A lock left held never answers, so the bound is only there to end the test and
// is far past what the busiest machine takes.
TEST(PageScript, AStopDuringLocalTimeWorkLeavesLocalTimeWorking)
{
    constexpr int kStops = 6;
    for (int stop = 0; stop < kStops; ++stop)
    {
        LogCapture log;
        EXPECT_THAT(RunInPage("for (;;) { var d = new Date(2000, 0, 1); d.toString(); d.toLocaleString();"
                              " d.setHours(3); d.getTimezoneOffset(); Date.parse('Jan 2, 2000'); }"),
                    StartsWith("failed: it ran for longer than"));
        ASSERT_TRUE(LocalTimeAnswersWithin(std::chrono::seconds(30))) << "after stop " << stop;
    }
}
