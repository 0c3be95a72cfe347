#include "WebView/PageScript.h"

#include "Core/Log/Log.h"

#include <duktape.h>

#include <cstdlib>

namespace
{
// Where each interpreter keeps the script object it belongs to.
constexpr const char* kOwnerKey = "\xFF"
                                  "owner";

void OnFatalError(void*, const char* message)
{
    LogError(std::string("The page's script interpreter failed and cannot go on: ") +
             (message != nullptr ? message : ""));
    std::abort();
}

std::string TextAt(duk_context* context, duk_idx_t index)
{
    const char* text = duk_safe_to_string(context, index);
    return text != nullptr ? text : "";
}
} // namespace

PageScript::PageScript(std::string address, std::string title, NavigationHandler navigate)
    : m_Address(std::move(address)), m_Title(std::move(title)), m_Navigate(std::move(navigate))
{
    m_Context = duk_create_heap(nullptr, nullptr, nullptr, nullptr, OnFatalError);
    duk_push_global_stash(m_Context);
    duk_push_pointer(m_Context, this);
    duk_put_prop_string(m_Context, -2, kOwnerKey);
    duk_pop(m_Context);
    DefineGlobals();
}

PageScript::~PageScript()
{
    duk_destroy_heap(m_Context);
}

PageScript& PageScript::FromContext(duk_context* context)
{
    duk_push_global_stash(context);
    duk_get_prop_string(context, -1, kOwnerKey);
    auto* owner = static_cast<PageScript*>(duk_get_pointer(context, -1));
    duk_pop_2(context);
    return *owner;
}

duk_ret_t PageScript::GetHref(duk_context* context)
{
    duk_push_string(context, FromContext(context).m_Address.c_str());
    return 1;
}

duk_ret_t PageScript::SetHref(duk_context* context)
{
    PageScript& script = FromContext(context);
    if (script.m_Navigate)
        script.m_Navigate(TextAt(context, 0), false);
    return 0;
}

duk_ret_t PageScript::Reload(duk_context* context)
{
    PageScript& script = FromContext(context);
    if (script.m_Navigate)
        script.m_Navigate({}, true);
    return 0;
}

// The page's globals, made by a script of our own that is handed the native operations.
constexpr const char* kPrelude = R"((function (getHref, navigate, reload, title) {
    var global = new Function('return this')();
    var location = {};
    Object.defineProperty(location, 'href', {get: getHref, set: navigate, enumerable: true});
    location.assign = function (address) { navigate(String(address)); };
    location.replace = location.assign;
    location.reload = function () { reload(); };
    location.toString = function () { return getHref(); };
    var reach = {get: function () { return location; }, set: function (address) { navigate(String(address)); }};
    Object.defineProperty(global, 'location', reach);
    global.window = global;
    var document = {title: title};
    Object.defineProperty(document, 'URL', {get: getHref});
    Object.defineProperty(document, 'location', reach);
    global.document = document;
    global.console = {log: function () {}};
}))";

void PageScript::DefineGlobals()
{
    if (duk_peval_string(m_Context, kPrelude) != 0)
    {
        LogError(std::string("The page's globals could not be made: ") + TextAt(m_Context, -1));
        duk_pop(m_Context);
        return;
    }
    duk_push_c_function(m_Context, GetHref, 0);
    duk_push_c_function(m_Context, SetHref, 1);
    duk_push_c_function(m_Context, Reload, 0);
    duk_push_string(m_Context, m_Title.c_str());
    if (duk_pcall(m_Context, 4) != 0)
        LogError(std::string("The page's globals could not be made: ") + TextAt(m_Context, -1));
    duk_pop(m_Context);
}

bool PageScript::Evaluate(std::string_view source, std::string* result, std::string* error)
{
    duk_push_lstring(m_Context, source.data(), source.size());
    const bool succeeded = duk_peval(m_Context) == 0;
    if (!succeeded && error != nullptr)
    {
        // An error object's stack says where; anything else thrown is shown as it is.
        if (duk_is_error(m_Context, -1))
        {
            duk_get_prop_string(m_Context, -1, "message");
            *error = TextAt(m_Context, -1);
            duk_pop(m_Context);
        }
        else
            *error = TextAt(m_Context, -1);
    }
    if (succeeded && result != nullptr)
        *result = TextAt(m_Context, -1);
    duk_pop(m_Context);
    return succeeded;
}
