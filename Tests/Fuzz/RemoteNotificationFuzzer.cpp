// Reads arbitrary bytes as a remote notification's JSON payload and then as a notification. What the reader accepts
// must be a tree with one member for each key and no deeper than its limit, and must read back the same when written
// out again; a crash, a hang or a difference fails.
#include "Platform/Notifications/NotificationPayload.h"
#include "Platform/Notifications/RemoteNotification.h"
#include "Tests/Fuzz/FuzzEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

namespace
{
using Kind = NotificationPayload::Kind;

// The nesting that the reader allows, counted from the outermost value.
constexpr int kDeepestAllowed = 65;

void WriteString(const std::string& text, std::string& out)
{
    out += '"';
    for (const char character : text)
    {
        if (character == '"' || character == '\\')
            out += '\\', out += character;
        else if (static_cast<unsigned char>(character) < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(character));
            out += escape;
        }
        else
            out += character;
    }
    out += '"';
}

// Writes the tree as JSON; false when it holds a number that JSON cannot spell.
bool Write(const NotificationPayload& value, std::string& out)
{
    switch (value.GetKind())
    {
    case Kind::Null:
        out += "null";
        return true;
    case Kind::Boolean:
        out += value.GetBoolean() ? "true" : "false";
        return true;
    case Kind::Number: {
        if (!std::isfinite(value.GetNumber()))
            return false;
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", value.GetNumber());
        out += number;
        return true;
    }
    case Kind::String:
        WriteString(value.GetString(), out);
        return true;
    case Kind::Array: {
        out += '[';
        const char* separator = "";
        for (const NotificationPayload& element : value.GetElements())
        {
            out += separator;
            separator = ",";
            if (!Write(element, out))
                return false;
        }
        out += ']';
        return true;
    }
    case Kind::Object: {
        out += '{';
        const char* separator = "";
        for (const auto& [key, member] : value.GetMembers())
        {
            out += separator;
            separator = ",";
            WriteString(key, out);
            out += ':';
            if (!Write(member, out))
                return false;
        }
        out += '}';
        return true;
    }
    }
    return false;
}

void CheckTree(const NotificationPayload& value, int depth)
{
    if (depth > kDeepestAllowed)
        FailFuzzCheck("A payload nested deeper than the reader allows was accepted");
    std::set<std::string> keys;
    for (const auto& [key, member] : value.GetMembers())
    {
        if (!keys.insert(key).second)
            FailFuzzCheck("An object holds the key \"" + key + "\" twice");
        CheckTree(member, depth + 1);
    }
    for (const NotificationPayload& element : value.GetElements())
        CheckTree(element, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    NotificationPayload payload;
    if (!NotificationPayload::Parse(text, payload).empty())
        return 0;
    CheckTree(payload, 1);

    std::string written;
    if (Write(payload, written))
    {
        NotificationPayload again;
        const std::string problem = NotificationPayload::Parse(written, again);
        if (!problem.empty())
            FailFuzzCheck("The payload written out again does not read: " + problem);
        if (!(again == payload))
            FailFuzzCheck("The payload written out again reads differently: " + written);
    }

    const RemoteNotification notification = ParseRemoteNotification(payload);
    if (notification.userInfo && notification.userInfo->Find("aps") != nullptr)
        FailFuzzCheck("The notification's user info holds \"aps\"");
    return 0;
}
