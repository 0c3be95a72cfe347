// What a device can sense of its movement and its place: it makes the motion and location managers that the engine
// holds, and hands their callbacks over between frames. Main thread only.
#pragma once

#include "Platform/Sensors/LocationManager.h"
#include "Platform/Sensors/MotionManager.h"

#include <memory>

class SensorDevice
{
public:
    virtual ~SensorDevice() = default;

    // The device keeps no hold on the managers; each must be gone before the device is.
    virtual std::unique_ptr<MotionManager> CreateMotionManager() = 0;
    virtual std::unique_ptr<LocationManager> CreateLocationManager() = 0;

    // Tells the delegates of the location managers what is due. From the device's event pump.
    virtual void DeliverEvents() = 0;
};
