// The scripts of one page, run by an embedded interpreter: the page's own script elements once it has loaded and the
// texts the game hands in. What a script sees of the page is small: `window` (the global object), `document` with
// its `title` and `URL`, `location` with `href` to read and to set, `assign`, `replace` and `reload`, and a
// `console.log` that goes nowhere. Setting the location asks the web view to navigate there once the script has
// returned, so the view's scheme rule decides what happens.
//
// A page's scripts run within budgets, so that a page cannot hold the game: each run may take `kTimeBudget`, and the
// interpreter's heap may hold `kMemoryBudget`. An allocation past the memory budget fails as the script's error. A run
// past its time is stopped where it stands and the interpreter is let go with its whole heap; the page's later
// scripts then fail at once. A run goes on a thread of its own for that, while the caller waits. A stop never lands
// inside a date's work, which holds the C library's time-zone lock; the interpreter's own `Duktape` object, whose hooks
// would run the page's code there, is not the page's to see.
// Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct duk_hthread;

class PageScript
{
public:
    // Called with the address a script navigated to (as the script wrote it), or with the empty text for a reload.
    using NavigationHandler = std::function<void(const std::string& address, bool reload)>;

    static constexpr std::chrono::milliseconds kTimeBudget{1000};
    static constexpr std::size_t kMemoryBudget = std::size_t{64} << 20;

    PageScript(std::string address, std::string title, NavigationHandler navigate);
    ~PageScript();
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // Runs a script in the page's global scope. False when it does not compile, throws or is stopped by a budget;
    // `error` then says why, and a stop is logged as well. `result` gets the value of its last statement as text.
    bool Evaluate(std::string_view source, std::string* result = nullptr, std::string* error = nullptr);

    const std::string& GetAddress() const { return m_Address; }
    // Whether the last run was stopped by a budget (and logged), rather than ending or failing by itself.
    bool WasLastRunStopped() const { return m_WasLastRunStopped; }

    struct Memory;

private:
    // Answers whether the run ended by itself; `status` is then its result.
    bool RunWithinTime(int (*call)(duk_hthread*), int& status);
    void Abandon();
    static PageScript& FromContext(duk_hthread* context);
    static int GetHref(duk_hthread* context);
    static int SetHref(duk_hthread* context);
    static int Reload(duk_hthread* context);
    void DefineGlobals();

    std::string m_Address;
    std::string m_Title;
    NavigationHandler m_Navigate;
    std::unique_ptr<Memory> m_Memory;
    bool m_WasLastRunStopped = false;
    // Null once a run was stopped.
    duk_hthread* m_Context = nullptr;
};
