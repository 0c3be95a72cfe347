// The native side of the test assembly's WebServer: a loopback HTTP server that the C# web tests start, fill with
// replies and stop, and a cache of their own, so that the user's download cache stays as it was.
#include "Assets/Cache/CachingManager.h"
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingStrings.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<LoopbackHttpServer> s_Server;

// Held replies wait, unanswered, until ReleaseHeld or the server's stop lets them go.
struct HeldReplies
{
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
};
std::shared_ptr<HeldReplies> s_Held;

void ReleaseHeld()
{
    if (s_Held == nullptr)
        return;
    {
        const std::lock_guard lock(s_Held->mutex);
        s_Held->open = true;
    }
    s_Held->released.notify_all();
}

std::string ToBytes(MonoArray* array)
{
    if (array == nullptr)
        return {};
    return {mono_array_addr_with_size(array, 1, 0), mono_array_length(array)};
}

// Answers every request on /echo with its method, its content type and its body, one to a line.
MonoString* WebServer_Start()
{
    s_Server = std::make_unique<LoopbackHttpServer>();
    s_Server->SetRoute("/echo", [](const LoopbackHttpServer::Request& request) {
        const auto type = request.headers.find("content-type");
        return LoopbackHttpServer::Ok(request.method + "\n" + (type != request.headers.end() ? type->second : "") +
                                      "\n" + request.body);
    });
    return ScriptingStringNew(s_Server->GetUrl(""));
}

void WebServer_Stop()
{
    ReleaseHeld();
    s_Server.reset();
    s_Held.reset();
}

// The body in `pieces` parts, `pauseMilliseconds` apart, with its length announced.
void WebServer_Serve(MonoString* path, MonoArray* body, MonoString* contentType, int pieces, int pauseMilliseconds)
{
    const std::string bytes = ToBytes(body);
    LoopbackHttpServer::Reply reply = LoopbackHttpServer::Ok(bytes, ScriptingStringToStdString(contentType));
    reply.pieces.clear();
    const std::size_t step = (bytes.size() + pieces - 1) / std::max(pieces, 1);
    for (std::size_t start = 0; start < bytes.size(); start += step)
        reply.pieces.push_back(bytes.substr(start, step));
    reply.pause = std::chrono::milliseconds(pauseMilliseconds);
    s_Server->SetRoute(ScriptingStringToStdString(path), [reply](const auto&) { return reply; });
}

// Announces the whole body, sends its first `sentBytes` and closes the connection.
void WebServer_ServeCut(MonoString* path, MonoArray* body, int sentBytes)
{
    const std::string bytes = ToBytes(body);
    LoopbackHttpServer::Reply reply = LoopbackHttpServer::Ok(bytes, "application/octet-stream");
    reply.pieces = {bytes.substr(0, static_cast<std::size_t>(sentBytes))};
    s_Server->SetRoute(ScriptingStringToStdString(path), [reply](const auto&) { return reply; });
}

// A reply with that status and body, whole.
void WebServer_ServeStatus(MonoString* path, int code, MonoArray* body)
{
    const LoopbackHttpServer::Reply reply = LoopbackHttpServer::Status(code, "Status", ToBytes(body));
    s_Server->SetRoute(ScriptingStringToStdString(path), [reply](const auto&) { return reply; });
}

// Announces a body and then sends nothing until the server stops.
void WebServer_ServeStalled(MonoString* path)
{
    LoopbackHttpServer::Reply reply = LoopbackHttpServer::Ok(std::string(100, 'x'));
    reply.pieces.clear();
    reply.stalls = true;
    s_Server->SetRoute(ScriptingStringToStdString(path), [reply](const auto&) { return reply; });
}

// The body whole, with its length announced, once ReleaseHeld has been called: a reply the test lets come after
// something else has happened.
void WebServer_ServeHeld(MonoString* path, MonoArray* body)
{
    if (s_Held == nullptr || s_Held->open)
        s_Held = std::make_shared<HeldReplies>();
    const LoopbackHttpServer::Reply reply = LoopbackHttpServer::Ok(ToBytes(body), "application/json");
    s_Server->SetRoute(ScriptingStringToStdString(path), [reply, held = s_Held](const auto&) {
        std::unique_lock lock(held->mutex);
        held->released.wait(lock, [&] { return held->open; });
        return reply;
    });
}

void WebServer_ReleaseHeld()
{
    ReleaseHeld();
}

// A body of `piece` sent `count` times, its length announced or not: with a large count, an endless body.
void WebServer_ServeRepeated(MonoString* path, MonoString* piece, int count, bool announced)
{
    const std::string bytes = ScriptingStringToStdString(piece);
    const std::size_t length = bytes.size() * static_cast<std::size_t>(std::max(count, 0));
    LoopbackHttpServer::Reply reply{
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" +
            (announced ? "Content-Length: " + std::to_string(length) + "\r\n" : std::string()) +
            "Connection: close\r\n",
        {bytes}};
    reply.repeats = static_cast<std::size_t>(std::max(count, 0));
    s_Server->SetRoute(ScriptingStringToStdString(path), [reply](const auto&) { return reply; });
}

// The target (path and query) of every request so far, in order of arrival.
MonoArray* WebServer_RequestTargets()
{
    const std::vector<LoopbackHttpServer::Request> requests = s_Server->GetRequests();
    MonoArray* targets = mono_array_new(mono_domain_get(), mono_get_string_class(), requests.size());
    for (std::size_t index = 0; index < requests.size(); ++index)
        mono_array_setref(targets, index, ScriptingStringNew(requests[index].target));
    return targets;
}

int WebServer_OpenConnections()
{
    return static_cast<int>(s_Server->GetOpenConnectionCount());
}

void WebServer_UseCache(MonoString* name)
{
    GetCachingManager().SetCache(ScriptingStringToStdString(name), std::numeric_limits<std::int64_t>::max());
}

const InternalCallTable kWebServerCalls("VeltoEngine.Tests.WebServer",
                                        {
                                            INTERNAL_CALL("Start", WebServer_Start),
                                            INTERNAL_CALL("Stop", WebServer_Stop),
                                            INTERNAL_CALL("Serve", WebServer_Serve),
                                            INTERNAL_CALL("ServeCut", WebServer_ServeCut),
                                            INTERNAL_CALL("UseCache", WebServer_UseCache),
                                            INTERNAL_CALL("ServeStatus", WebServer_ServeStatus),
                                            INTERNAL_CALL("ServeStalled", WebServer_ServeStalled),
                                            INTERNAL_CALL("ServeRepeated", WebServer_ServeRepeated),
                                            INTERNAL_CALL("ServeHeld", WebServer_ServeHeld),
                                            INTERNAL_CALL("ReleaseHeld", WebServer_ReleaseHeld),
                                            INTERNAL_CALL("RequestTargets", WebServer_RequestTargets),
                                            INTERNAL_CALL("OpenConnections", WebServer_OpenConnections),
                                        });
} // namespace
