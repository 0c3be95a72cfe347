// What the web view tests share: a drawing context with the device's fonts and a screen of a phone's size, a loopback
// server for the pages, and the plug-in messages that the views sent, taken from the queue.
#pragma once

#include "Platform/PlatformEvents.h"
#include "Scripting/PluginMessage.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "WebView/WebView.h"

#include <string>
#include <vector>

struct SentMessage
{
    std::string object;
    std::string method;
    std::string text;

    bool operator==(const SentMessage&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const SentMessage& message);

class WebViewTest : public GraphicsTest
{
protected:
    static constexpr int kScreenWidth = 320;
    static constexpr int kScreenHeight = 480;

    void RegisterTestClasses() override;
    void SetUp() override;
    void TearDown() override;
    WindowSize GetWindowSize() const override { return {kScreenWidth, kScreenHeight}; }

    // A page of HTML served at `path`.
    void Serve(const std::string& path, const std::string& html);
    std::string Url(const std::string& path) const { return m_Server.GetUrl(path); }

    // Updates the view until it has left the loading state, for at most 20 seconds.
    void WaitForLoad(WebView& view);
    // What the views sent since the last call.
    std::vector<SentMessage> TakeMessages();

    static TouchEvent Touch(TouchPhase phase, float x, float y, std::uint64_t finger = 1);

    LoopbackHttpServer m_Server;
    double m_Time = 0.0;
};
