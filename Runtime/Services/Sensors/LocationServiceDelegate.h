// The engine's delegate of the device's location service: it keeps the last fix and the last compass heading in the
// location records, the heading turned into the interface's orientation, and the service's statuses: running once
// something arrived, failed when the device says it cannot find them. The shell starts location and heading updates
// at start-up, at the service's accuracy and distance filter, and stops them at the end. Main thread only.
#pragma once

#include "Platform/Sensors/LocationManager.h"

class LocationServiceDelegate final : public LocationManagerDelegate
{
public:
    void DidUpdateToLocation(const LocationFix* location, const LocationFix* previous) override;
    void DidUpdateHeading(const HeadingReading& heading) override;
    // Never: the game keeps the screen.
    bool ShouldDisplayHeadingCalibration() override { return false; }
    void DidFailWithError(std::string_view error) override;
};

// Over the installed sensor device (SetSensorDevice); nothing without one.
void StartLocationServices();
void StopLocationServices();
