/*
 * Brings up scripting, graphics, fonts and a screen around a web view test, and drives a view by
 * hand in place of a game loop. A test serves a page, starts a load, waits for it, then takes the
 * messages. The plug-in message queue is global, so it is emptied at both ends of a test.
 */
#include "Tests/WebView/WebViewTestSupport.h"

#include "Graphics/GraphicsClasses.h"
#include "Platform/ScreenManager.h"
#include "Scripting/PluginMessageQueue.h"
#include "Scripting/ScriptingClasses.h"
#include "Text/DynamicFonts.h"
#include "Web/WebRequestPump.h"

#include <chrono>
#include <ostream>

std::ostream& operator<<(std::ostream& stream, const SentMessage& message)
{
    return stream << message.object << "." << message.method << "(\"" << message.text << "\")";
}

void WebViewTest::RegisterTestClasses()
{
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
}

void WebViewTest::SetUp()
{
    GraphicsTest::SetUp();
    InitializeDynamicFonts();
    CreateScreenManager();
    GetScreenManager()->SetSize(kScreenWidth, kScreenHeight);
    GetPluginMessageQueue().TakeAll();
}

void WebViewTest::TearDown()
{
    // Undoes SetUp in reverse order, with the base class's graphics last.
    GetPluginMessageQueue().TakeAll();
    DestroyScreenManager();
    CleanupDynamicFonts();
    GraphicsTest::TearDown();
}

void WebViewTest::Serve(const std::string& path, const std::string& html)
{
    // The handler keeps its own copy of the HTML, since it answers requests after this call has
    // returned.
    m_Server.SetRoute(path, [html](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Ok(html, "text/html; charset=utf-8");
    });
}

void WebViewTest::WaitForLoad(WebView& view)
{
    // Real time bounds the wait, while the view sees m_Time, which grows by 0.016 a pass and
    // carries on across loads. At the deadline this returns with the view still Loading, so
    // callers check the state.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do
    {
        WebRequestPump::Pump(10);
        m_Time += 0.016;
        view.Update(m_Time);
    } while (view.GetState() == WebView::State::Loading && std::chrono::steady_clock::now() < deadline);
}

std::vector<SentMessage> WebViewTest::TakeMessages()
{
    std::vector<SentMessage> sent;
    for (const PluginMessage& message : GetPluginMessageQueue().TakeAll())
        sent.push_back({std::string(message.objectName.GetText()), std::string(message.methodName.GetText()),
                        std::string(message.argument.stringValue.GetText())});
    return sent;
}

TouchEvent WebViewTest::Touch(TouchPhase phase, float x, float y, std::uint64_t finger)
{
    TouchEvent touch;
    touch.finger = finger;
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    return touch;
}
