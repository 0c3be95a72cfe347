// The scripts of one page, run by an embedded interpreter: the page's own script elements once it has loaded and the
// texts the game hands in. What a script sees of the page is small: `window` (the global object), `document` with
// its `title` and `URL`, `location` with `href` to read and to set, `assign`, `replace` and `reload`, and a
// `console.log` that goes nowhere. Setting the location asks the web view to navigate there once the script has
// returned, so the view's scheme rule decides what happens. A script runs to its end; there is no time limit.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct duk_hthread;

class PageScript
{
public:
    // Called with the address a script navigated to (as the script wrote it), or with the empty text for a reload.
    using NavigationHandler = std::function<void(const std::string& address, bool reload)>;

    PageScript(std::string address, std::string title, NavigationHandler navigate);
    ~PageScript();
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // Runs a script in the page's global scope. False when it does not compile or throws; `error` then says why.
    // `result` gets the value of its last statement as text.
    bool Evaluate(std::string_view source, std::string* result = nullptr, std::string* error = nullptr);

    const std::string& GetAddress() const { return m_Address; }

private:
    static PageScript& FromContext(duk_hthread* context);
    static int GetHref(duk_hthread* context);
    static int SetHref(duk_hthread* context);
    static int Reload(duk_hthread* context);
    void DefineGlobals();

    std::string m_Address;
    std::string m_Title;
    NavigationHandler m_Navigate;
    duk_hthread* m_Context = nullptr;
};
