// A banner advertisement's view as a device with an advertisement service shows one: whether it sits in the main view,
// whether it is hidden, which of the service's sizes it has and where it lies, in points. Devices without the service
// (the desktop and the replay) have no such views. Main thread only.
#pragma once

#include <string>
#include <string_view>

struct AdBannerSize
{
    float width = 0.0f;
    float height = 0.0f;
};

class AdBannerView
{
public:
    virtual ~AdBannerView() = default;

    virtual bool HasSuperview() const = 0;
    // Puts the banner into the interface's main view.
    virtual void AddToMainView() = 0;
    virtual bool IsHidden() const = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual std::string GetContentSizeIdentifier() const = 0;
    virtual void SetContentSizeIdentifier(std::string_view identifier) = 0;
    // The size the service gives banners of that identifier.
    virtual AdBannerSize GetSizeForIdentifier(std::string_view identifier) const = 0;
    // Keeps the size.
    virtual void MoveTo(float x, float y) = 0;
};

// The service's sizes of a banner, for portrait and landscape interfaces.
inline constexpr const char* kAdBannerPortrait = "portrait";
inline constexpr const char* kAdBannerLandscape = "landscape";
