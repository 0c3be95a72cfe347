/*
 * Passes what the device's location manager reports on to the engine's location records, and owns
 * that manager between start and stop. Each update also marks its own status as running, whereas a
 * failure marks location and heading together.
 */
#include "Services/Sensors/LocationServiceDelegate.h"

#include "Input/SensorRecords.h"
#include "Services/Sensors/MotionManagerDriver.h"

#include <memory>

namespace
{
LocationServiceDelegate s_Delegate;
// Non-null exactly while the services are started, which makes a second start or stop do nothing.
std::unique_ptr<LocationManager> s_LocationManager;
} // namespace

void LocationServiceDelegate::DidUpdateToLocation(const LocationFix* location, const LocationFix*)
{
    GetLocationServiceState().locationStatus = LocationServiceStatus::Running;
    // A missing location is stored as a default fix, and the status still becomes running.
    const LocationFix fix = location != nullptr ? *location : LocationFix{};
    SetLastLocation({fix.timestamp, static_cast<float>(fix.latitude), static_cast<float>(fix.longitude),
                     static_cast<float>(fix.altitude), static_cast<float>(fix.horizontalAccuracy),
                     static_cast<float>(fix.verticalAccuracy)});
}

void LocationServiceDelegate::DidUpdateHeading(const HeadingReading& heading)
{
    GetLocationServiceState().headingStatus = LocationServiceStatus::Running;
    const HeadingRecord record{static_cast<float>(heading.magneticHeading),
                               static_cast<float>(heading.trueHeading),
                               static_cast<float>(heading.x),
                               static_cast<float>(heading.y),
                               static_cast<float>(heading.z),
                               heading.timestamp};
    // Turned by the orientation at arrival; a later rotation of the interface does not change the
    // stored heading.
    SetLastHeading(CompensateHeading(record, GetContentOrientation()));
}

void LocationServiceDelegate::DidFailWithError(std::string_view)
{
    LocationServiceState& state = GetLocationServiceState();
    state.locationStatus = LocationServiceStatus::Failed;
    state.headingStatus = LocationServiceStatus::Failed;
}

void StartLocationServices()
{
    SensorDevice* device = GetSensorDevice();
    if (device == nullptr || s_LocationManager != nullptr)
        return;
    const LocationServiceState& state = GetLocationServiceState();
    s_LocationManager = device->CreateLocationManager();
    // The delegate and the settings are in place before updates start, so the first report already
    // has a receiver. Accuracy and filter are read just here, so a later change to them needs a
    // stop and a new start.
    s_LocationManager->SetDelegate(&s_Delegate);
    s_LocationManager->SetDesiredAccuracy(state.desiredAccuracy);
    s_LocationManager->SetDistanceFilter(state.distanceFilter);
    s_LocationManager->StartUpdatingLocation();
    s_LocationManager->StartUpdatingHeading();
}

void StopLocationServices()
{
    if (s_LocationManager == nullptr)
        return;
    s_LocationManager->StopUpdatingLocation();
    s_LocationManager->StopUpdatingHeading();
    s_LocationManager.reset();
}
