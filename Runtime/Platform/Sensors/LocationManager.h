// Where the device is and where it points, as one manager for each user: once started, it tells its delegate of
// every location fix and compass heading, or that it cannot find them. Callbacks come on the main thread, between
// frames, while the manager lives. A device without a location service fails every start.
#pragma once

#include <string_view>

// The desired accuracy of a fix to within a kilometre.
constexpr double kLocationAccuracyKilometer = 1000.0;

struct LocationFix
{
    // Seconds since 1970.
    double timestamp = 0.0;
    // Degrees.
    double latitude = 0.0;
    double longitude = 0.0;
    // Metres.
    double altitude = 0.0;
    double horizontalAccuracy = 0.0;
    double verticalAccuracy = 0.0;
};

struct HeadingReading
{
    // Degrees from north, 0 to 360, in the device's axes.
    double magneticHeading = 0.0;
    double trueHeading = 0.0;
    // The magnetometer's vector, in microtesla.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Seconds since 1970.
    double timestamp = 0.0;
};

class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;

    // `location` is the new fix; `previous` the one before it, null for the first.
    virtual void DidUpdateToLocation(const LocationFix* location, const LocationFix* previous) = 0;
    virtual void DidUpdateHeading(const HeadingReading& heading) = 0;
    // Whether the device may show its compass calibration over the game.
    virtual bool ShouldDisplayHeadingCalibration() = 0;
    virtual void DidFailWithError(std::string_view error) = 0;
};

class LocationManager
{
public:
    virtual ~LocationManager() = default;

    // Not owned; it must outlive the manager's updates.
    virtual void SetDelegate(LocationManagerDelegate* delegate) = 0;
    // Metres.
    virtual void SetDesiredAccuracy(double metres) = 0;
    virtual void SetDistanceFilter(double metres) = 0;

    virtual void StartUpdatingLocation() = 0;
    virtual void StopUpdatingLocation() = 0;
    virtual void StartUpdatingHeading() = 0;
    virtual void StopUpdatingHeading() = 0;
};
