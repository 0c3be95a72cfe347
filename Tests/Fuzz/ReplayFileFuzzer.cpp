// Reads arbitrary bytes as a replay file and plays what it accepts for a bounded number of frames into a sink that
// checks what arrives: positions on the screen are numbers and each text is the rest of one line. A file that asks for
// a screenshot or a recording is only read, since playing it would write where the file says. A crash, a hang or a
// wrong event fails.
#include "Platform/Replay/ReplayDevice.h"
#include "Tests/Fuzz/FuzzEngine.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// Enough frames for every seed to reach its end.
constexpr int kMostFrames = 200;

class CheckingSink final : public PlatformEventSink
{
public:
    void OnTouch(const TouchEvent& touch) override
    {
        if (!IsPosition(touch.x, touch.y) || !IsPosition(touch.previousX, touch.previousY))
            FailFuzzCheck("A touch arrived at no position");
    }
    void OnKey(int, bool) override {}
    void OnMouse(const MouseEvent& mouse) override
    {
        if (!IsPosition(mouse.x, mouse.y) || !std::isfinite(mouse.wheel))
            FailFuzzCheck("The mouse arrived at no position");
    }
    void OnText(std::string_view text) override
    {
        if (text.find('\n') != std::string_view::npos)
            FailFuzzCheck("A text arrived with a line break in it");
    }
    void OnFocus(bool) override {}
    void OnNotification(NotificationKind, std::string_view) override {}
    void OnQuitRequested() override { hasQuit = true; }

    bool hasQuit = false;

private:
    static bool IsPosition(float x, float y) { return std::isfinite(x) && std::isfinite(y); }
};

bool WritesFiles(const std::string& text)
{
    return text.find("screenshot") != std::string::npos || text.find("sound") != std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine::Get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayDevice replay;
    const std::string error = replay.Parse(text, "fuzzed");
    if (!error.empty())
    {
        if (error.rfind("fuzzed line ", 0) != 0)
            FailFuzzCheck("A refusal does not name its line: " + error);
        return 0;
    }
    if (WritesFiles(text))
        return 0;
    CheckingSink sink;
    for (int frame = 0; frame < kMostFrames && !sink.hasQuit; ++frame)
    {
        replay.PumpEvents(sink);
        replay.WaitForTick(1);
    }
    return 0;
}
