#include "WebView/PageScript.h"

#include "Core/Log/Log.h"
#include "Core/Memory/Poison.h"
#include "Core/Text/Format.h"

#include <duktape.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

// Every block the interpreter holds, linked through a header before it, so that the heap of a stopped run can be let
// go without the interpreter's help.
struct PageScript::Memory
{
    struct alignas(16) Block
    {
        Block* previous;
        Block* next;
        std::size_t size;
    };

    Block* first = nullptr;
    std::size_t used = 0;
    bool refused = false;

    void Link(Block* block)
    {
        block->previous = nullptr;
        block->next = first;
        if (first != nullptr)
            first->previous = block;
        first = block;
        used += block->size;
    }

    void Unlink(Block* block)
    {
        (block->previous != nullptr ? block->previous->next : first) = block->next;
        if (block->next != nullptr)
            block->next->previous = block->previous;
        used -= block->size;
    }

    bool Fits(std::size_t size)
    {
        refused = refused || size > kMemoryBudget - used;
        return size <= kMemoryBudget - used;
    }

    void FreeAll()
    {
        while (Block* block = first)
        {
            first = block->next;
            std::free(block);
        }
        used = 0;
    }
};

namespace
{
using Memory = PageScript::Memory;
using Block = Memory::Block;

// Where each interpreter keeps the script object it belongs to.
constexpr const char* kOwnerKey = "\xFF"
                                  "owner";

// A run's thread may be stopped anywhere in the interpreter, but never inside our own code, which holds the C
// library's locks and links blocks, nor inside the interpreter's calls into the C library that take its locks: those
// hold the stop off while they work, and may nest. These two are safe to call while a stop may come, and no
// destructor may be left to run between them and the next stop. A stop is held off by making it wait for a
// cancellation point, of which the code that holds it off has none: this C library may still act on a stop that
// comes while cancellation is disabled.
thread_local bool t_IsScriptRun = false;
thread_local int t_StopHeldOff = 0;

void HoldOffStop()
{
    int previous = 0;
    if (t_StopHeldOff++ == 0 && t_IsScriptRun)
        pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, &previous);
}

// A stop that came while it was held off takes effect here.
void AllowStop()
{
    int previous = 0;
    if (--t_StopHeldOff == 0 && t_IsScriptRun)
        pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, &previous);
}

Block* HeaderOf(void* pointer)
{
    return static_cast<Block*>(pointer) - 1;
}

void* Allocate(Memory& memory, std::size_t size)
{
    if (!memory.Fits(size))
        return nullptr;
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (block == nullptr)
        return nullptr;
    block->size = size;
    memory.Link(block);
    return block + 1;
}

void* AllocateScriptMemory(void* user, duk_size_t size)
{
    HoldOffStop();
    void* pointer = Allocate(*static_cast<Memory*>(user), size);
    AllowStop();
    return pointer;
}

void FreeScriptMemory(void* user, void* pointer)
{
    HoldOffStop();
    if (pointer != nullptr)
    {
        Block* block = HeaderOf(pointer);
        static_cast<Memory*>(user)->Unlink(block);
        std::free(block);
    }
    AllowStop();
}

void* Reallocate(Memory& memory, void* pointer, std::size_t size)
{
    if (pointer == nullptr)
        return Allocate(memory, size);
    Block* block = HeaderOf(pointer);
    memory.Unlink(block);
    void* grown = nullptr;
    if (memory.Fits(size))
        grown = std::realloc(block, sizeof(Block) + size);
    if (grown == nullptr)
    {
        memory.Link(block);
        return nullptr;
    }
    block = static_cast<Block*>(grown);
    block->size = size;
    memory.Link(block);
    return block + 1;
}

void* ReallocateScriptMemory(void* user, void* pointer, duk_size_t size)
{
    HoldOffStop();
    Memory& memory = *static_cast<Memory*>(user);
    void* moved = nullptr;
    if (size == 0 && pointer != nullptr)
    {
        Block* block = HeaderOf(pointer);
        memory.Unlink(block);
        std::free(block);
    }
    else if (size != 0)
        moved = Reallocate(memory, pointer, size);
    AllowStop();
    return moved;
}

void OnFatalError(void*, const char* message)
{
    HoldOffStop();
    LogError(std::string("The page's script interpreter failed and cannot go on: ") +
             (message != nullptr ? message : ""));
    // A run's thread ends, and the page's interpreter with it; anywhere else there is no way on.
    if (t_IsScriptRun)
        pthread_exit(nullptr);
    std::abort();
}

struct ScriptRun
{
    duk_context* context;
    int (*call)(duk_context*);
    int status = 0;
    bool finished = false;
};

// A stop ends the run's frames without returning from them, which leaves the address sanitiser's marks on their
// locals behind in the stack that the thread's own ending then uses: they are cleared as the stop unwinds past the
// run's first frame. Does nothing in other builds.
class StackMarksOnStop
{
public:
    StackMarksOnStop(const ScriptRun& run) : m_Run(run)
    {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return;
        pthread_attr_getstack(&attributes, &m_Low, &m_Size);
        pthread_attr_destroy(&attributes);
    }
    ~StackMarksOnStop()
    {
        if (!m_Run.finished && m_Low != nullptr)
            UnpoisonMemory(m_Low, m_Size);
    }

    StackMarksOnStop(const StackMarksOnStop&) = delete;
    StackMarksOnStop& operator=(const StackMarksOnStop&) = delete;

private:
    const ScriptRun& m_Run;
    void* m_Low = nullptr;
    std::size_t m_Size = 0;
};

void* RunScript(void* argument)
{
    auto& run = *static_cast<ScriptRun*>(argument);
    t_IsScriptRun = true;
    t_StopHeldOff = 1;
    const StackMarksOnStop marks(run);
    AllowStop();
    const int status = run.call(run.context);
    HoldOffStop();
    run.status = status;
    run.finished = true;
    return nullptr;
}

// Where a built-in that is called with the stop held off keeps the built-in function itself.
constexpr const char* kHeldOffKey = "\xFF"
                                    "heldOff";

// How such a call converts its arguments before the built-in sees them.
enum ArgumentConversion : duk_int_t
{
    kAsGiven,
    kToNumbers,
    kToString,
    // As the date constructor: one argument to a primitive of its own kind, several to numbers.
    kAsDateArguments,
};

// Converts the arguments to the primitives that the built-in at the top of the stack would make of them, in order
// and at most as many as it takes, so that the page's own code that the conversion calls runs here.
void ConvertArguments(duk_context* context, duk_idx_t count, ArgumentConversion conversion)
{
    if (conversion == kAsGiven || (conversion == kAsDateArguments && !duk_is_constructor_call(context)))
        return;
    duk_get_prop_string(context, -1, "length");
    const duk_idx_t taken = std::min<duk_idx_t>(count, conversion == kToString ? 1 : duk_get_int(context, -1));
    duk_pop(context);
    const duk_int_t hint = conversion == kToString                        ? DUK_HINT_STRING
                           : conversion == kAsDateArguments && count == 1 ? DUK_HINT_NONE
                                                                          : DUK_HINT_NUMBER;
    for (duk_idx_t index = 0; index < taken; ++index)
        duk_to_primitive(context, index, hint);
}

// Calls a built-in that reaches the C library's locks, with the stop held off. The page's own code that it would
// call (an argument's valueOf or toString) runs before, with the stop allowed; what the built-in throws is thrown on
// once the stop is allowed again.
duk_ret_t CallHeldOff(duk_context* context)
{
    const duk_idx_t count = duk_get_top(context);
    duk_push_current_function(context);
    const auto conversion = static_cast<ArgumentConversion>(duk_get_magic(context, -1));
    duk_get_prop_string(context, -1, kHeldOffKey);
    duk_remove(context, -2);
    ConvertArguments(context, count, conversion);
    duk_insert(context, 0);
    const bool constructing = duk_is_constructor_call(context) != 0;
    if (!constructing)
    {
        duk_push_this(context);
        duk_insert(context, 1);
    }
    HoldOffStop();
    const duk_int_t status = constructing ? duk_pnew(context, count) : duk_pcall_method(context, count);
    AllowStop();
    if (status != DUK_EXEC_SUCCESS)
        return duk_throw(context);
    return 1;
}

void DefineHidden(duk_context* context, duk_idx_t object, const char* name, duk_uint_t writable)
{
    duk_push_string(context, name);
    duk_insert(context, -2);
    duk_def_prop(context, object,
                 DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE | writable |
                     DUK_DEFPROP_FORCE);
}

// Pushes a native function that calls the function at `index` with the stop held off, under its name and length.
void PushHeldOffCall(duk_context* context, duk_idx_t index, ArgumentConversion conversion)
{
    index = duk_normalize_index(context, index);
    duk_push_c_function(context, CallHeldOff, DUK_VARARGS);
    const duk_idx_t call = duk_get_top_index(context);
    duk_set_magic(context, call, conversion);
    duk_dup(context, index);
    duk_put_prop_string(context, call, kHeldOffKey);
    for (const char* name : {"name", "length"})
    {
        duk_get_prop_string(context, index, name);
        DefineHidden(context, call, name, DUK_DEFPROP_CLEAR_WRITABLE);
    }
}

// Puts the methods of the object at `from` that reach local time, held off, on the object at `into`. toJSON is left
// as it is: it calls the page's own code and reaches local time only through another method.
void HoldOffStopInMethods(duk_context* context, duk_idx_t from, duk_idx_t into)
{
    from = duk_normalize_index(context, from);
    into = duk_normalize_index(context, into);
    duk_enum(context, from, DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_INCLUDE_NONENUMERABLE);
    while (duk_next(context, -1, 1) != 0)
    {
        const std::string_view name = duk_get_string(context, -2);
        if (duk_is_function(context, -1) && name != "constructor" && name != "toJSON")
        {
            const ArgumentConversion conversion = name == "parse"                            ? kToString
                                                  : name == "UTC" || name.starts_with("set") ? kToNumbers
                                                                                             : kAsGiven;
            PushHeldOffCall(context, -1, conversion);
            DefineHidden(context, into, duk_get_string(context, -3), DUK_DEFPROP_SET_WRITABLE);
        }
        duk_pop_2(context);
    }
    duk_pop(context);
}

// The interpreter's dates work out local time with the C library, which holds its time-zone lock meanwhile: a stop
// there would leave the lock held for good, and local time would hang on every thread. So the date constructor and
// every date method are called with the stop held off.
duk_ret_t HoldOffStopInDates(duk_context* context, void*)
{
    duk_get_global_string(context, "Date");
    duk_get_prop_string(context, 0, "prototype");
    HoldOffStopInMethods(context, 1, 1);
    PushHeldOffCall(context, 0, kAsDateArguments);
    HoldOffStopInMethods(context, 0, 2);
    duk_push_string(context, "prototype");
    duk_dup(context, 1);
    duk_def_prop(context, 2,
                 DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                     DUK_DEFPROP_CLEAR_CONFIGURABLE | DUK_DEFPROP_FORCE);
    duk_dup(context, 2);
    DefineHidden(context, 1, "constructor", DUK_DEFPROP_SET_WRITABLE);
    duk_put_global_string(context, "Date");
    return 0;
}

int EvaluateSource(duk_context* context)
{
    return duk_peval(context);
}

// The whole text, NUL bytes included: a script's string may hold them anywhere.
std::string TextAt(duk_context* context, duk_idx_t index)
{
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(context, index, &length);
    return text != nullptr ? std::string(text, length) : std::string();
}
} // namespace

PageScript::PageScript(std::string address, std::string title, NavigationHandler navigate)
    : m_Address(std::move(address)), m_Title(std::move(title)), m_Navigate(std::move(navigate))
{
    m_Memory = std::make_unique<Memory>();
    m_Context =
        duk_create_heap(AllocateScriptMemory, ReallocateScriptMemory, FreeScriptMemory, m_Memory.get(), OnFatalError);
    duk_push_global_stash(m_Context);
    duk_push_pointer(m_Context, this);
    duk_put_prop_string(m_Context, -2, kOwnerKey);
    duk_pop(m_Context);
    if (duk_safe_call(m_Context, HoldOffStopInDates, nullptr, 0, 1) != DUK_EXEC_SUCCESS)
        LogError(std::string("The page's dates could not be made safe to stop: ") + TextAt(m_Context, -1));
    duk_pop(m_Context);
    DefineGlobals();
}

PageScript::~PageScript()
{
    if (m_Context != nullptr)
        duk_destroy_heap(m_Context);
    m_Memory->FreeAll();
}

bool PageScript::RunWithinTime(int (*call)(duk_context*), int& status)
{
    // The interpreter's limit on nested calls is a count; this gives them the room the main thread would.
    constexpr std::size_t kStackSize = std::size_t{8} << 20;
    ScriptRun run{m_Context, call};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, RunScript, &run);
    pthread_attr_destroy(&attributes);
    if (created != 0)
        return false;

    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    const auto budget = std::chrono::duration_cast<std::chrono::nanoseconds>(kTimeBudget).count();
    deadline.tv_sec +=
        static_cast<std::time_t>(budget / 1'000'000'000 + (deadline.tv_nsec + budget % 1'000'000'000) / 1'000'000'000);
    deadline.tv_nsec = static_cast<long>((deadline.tv_nsec + budget % 1'000'000'000) % 1'000'000'000);
    if (pthread_timedjoin_np(thread, nullptr, &deadline) == ETIMEDOUT)
    {
        pthread_cancel(thread);
        pthread_join(thread, nullptr);
    }
    status = run.status;
    return run.finished;
}

void PageScript::Abandon()
{
    m_Context = nullptr;
    m_Memory->FreeAll();
}

PageScript& PageScript::FromContext(duk_context* context)
{
    duk_push_global_stash(context);
    duk_get_prop_string(context, -1, kOwnerKey);
    auto* owner = static_cast<PageScript*>(duk_get_pointer(context, -1));
    duk_pop_2(context);
    return *owner;
}

// The three below are the interpreter's calls into our code, which holds off a stop while it runs. The interpreter
// may throw from the calls they make into it, so those are made with the stop allowed.
duk_ret_t PageScript::GetHref(duk_context* context)
{
    duk_push_string(context, FromContext(context).m_Address.c_str());
    return 1;
}

duk_ret_t PageScript::SetHref(duk_context* context)
{
    PageScript& script = FromContext(context);
    const char* address = duk_safe_to_string(context, 0);
    HoldOffStop();
    if (script.m_Navigate)
        script.m_Navigate(address != nullptr ? address : "", false);
    AllowStop();
    return 0;
}

duk_ret_t PageScript::Reload(duk_context* context)
{
    PageScript& script = FromContext(context);
    HoldOffStop();
    if (script.m_Navigate)
        script.m_Navigate({}, true);
    AllowStop();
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
    // The interpreter's own object would let a page's code run inside a built-in that holds off a stop: as the hook
    // on each error made or thrown, and as an object's finalizer.
    delete global.Duktape;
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
    m_WasLastRunStopped = m_Context == nullptr;
    if (m_Context == nullptr)
    {
        if (error != nullptr)
            *error = "the page's scripts were stopped";
        return false;
    }
    duk_push_lstring(m_Context, source.data(), source.size());
    m_Memory->refused = false;
    int status = 0;
    if (!RunWithinTime(EvaluateSource, status))
    {
        const std::string stop = Format("it ran for longer than %lld ms, and the page's scripts were stopped",
                                        static_cast<long long>(kTimeBudget.count()));
        LogWarning("A script of the page " + m_Address + " was stopped: " + stop);
        m_WasLastRunStopped = true;
        Abandon();
        if (error != nullptr)
            *error = stop;
        return false;
    }
    const bool succeeded = status == 0;
    if (!succeeded && m_Memory->refused)
    {
        const std::string stop = Format("it needed more than the %zu MiB of memory a page has", kMemoryBudget >> 20);
        LogWarning("A script of the page " + m_Address + " was stopped: " + stop);
        m_WasLastRunStopped = true;
        duk_pop(m_Context);
        // What the script left behind may be garbage now.
        duk_gc(m_Context, 0);
        if (error != nullptr)
            *error = stop;
        return false;
    }
    if (!succeeded && error != nullptr)
    {
        // An error object's stack says where; anything else thrown is shown as it is.
        if (duk_is_error(m_Context, -1))
        {
            duk_get_prop_string(m_Context, -1, "message");
            *error = TextAt(m_Context, -1);
            duk_pop(m_Context);
        }
        // An error without a message, or an empty string thrown, still says that the script failed and with what.
        if (!duk_is_error(m_Context, -1) || error->empty())
            *error = TextAt(m_Context, -1);
        if (error->empty())
            *error = "the script threw an empty text";
    }
    if (succeeded && result != nullptr)
        *result = TextAt(m_Context, -1);
    duk_pop(m_Context);
    return succeeded;
}
