// An event sink that lets every event go by: a test overrides the events it wants to hear.
#pragma once

#include "Platform/PlatformEvents.h"

class QuietEventSink : public PlatformEventSink
{
public:
    void OnTouch(const TouchEvent&) override {}
    void OnKey(int, bool) override {}
    void OnText(std::string_view) override {}
    void OnFocus(bool) override {}
    void OnNotification(NotificationKind, std::string_view) override {}
    void OnQuitRequested() override {}
};
