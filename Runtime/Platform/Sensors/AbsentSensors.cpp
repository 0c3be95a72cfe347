/*
 * Stands in for real sensors by never producing a reading. The motion manager answers every call
 * with "not available" or nothing, while the location managers register themselves in a list their
 * device owns. Starting updates only marks a failure as pending; DeliverEvents later walks the
 * list and passes it to the delegates.
 */
#include "Platform/Sensors/AbsentSensors.h"

#include <algorithm>

namespace
{
class AbsentMotionManager final : public MotionManager
{
public:
    bool IsAccelerometerAvailable() const override { return false; }
    bool IsGyroAvailable() const override { return false; }
    bool IsDeviceMotionAvailable() const override { return false; }
    // The handler is dropped without being called, not even with a null sample.
    void StartAccelerometerUpdates(OperationQueue&, AccelerometerHandler) override {}
    void SetAccelerometerUpdateInterval(double) override {}
    void StopAccelerometerUpdates() override {}
    void StartGyroUpdates() override {}
    void SetGyroUpdateInterval(double) override {}
    void StopGyroUpdates() override {}
    std::optional<MotionVector> GetGyroData() const override { return std::nullopt; }
    void StartDeviceMotionUpdates() override {}
    void SetDeviceMotionUpdateInterval(double) override {}
    void StopDeviceMotionUpdates() override {}
    std::optional<DeviceMotionReading> GetDeviceMotion() const override { return std::nullopt; }
};
} // namespace

// Holds a reference to the device's list, so the device must outlive it: the destructor erases the
// manager from that list.
class AbsentSensorDevice::AbsentLocationManager final : public LocationManager
{
public:
    explicit AbsentLocationManager(std::vector<AbsentLocationManager*>& managers) : m_Managers(managers)
    {
        m_Managers.push_back(this);
    }
    ~AbsentLocationManager() override { std::erase(m_Managers, this); }

    void SetDelegate(LocationManagerDelegate* delegate) override { m_Delegate = delegate; }
    void SetDesiredAccuracy(double) override {}
    void SetDistanceFilter(double) override {}
    // Nothing is reported from inside the call. Location and heading share one flag, so starting
    // both before a delivery gives one failure.
    void StartUpdatingLocation() override { m_IsFailurePending = true; }
    void StopUpdatingLocation() override { m_IsFailurePending = false; }
    void StartUpdatingHeading() override { m_IsFailurePending = true; }
    void StopUpdatingHeading() override { m_IsFailurePending = false; }

    void DeliverFailure()
    {
        if (!m_IsFailurePending)
            return;
        // Cleared before the callback, so a delegate that starts updates again gets a new failure
        // at the next delivery. No member is touched after the callback, which may destroy this
        // manager.
        m_IsFailurePending = false;
        if (m_Delegate != nullptr)
            m_Delegate->DidFailWithError(kNoLocationService);
    }

private:
    std::vector<AbsentLocationManager*>& m_Managers;
    LocationManagerDelegate* m_Delegate = nullptr;
    bool m_IsFailurePending = false;
};

std::unique_ptr<MotionManager> AbsentSensorDevice::CreateMotionManager()
{
    return std::make_unique<AbsentMotionManager>();
}

std::unique_ptr<LocationManager> AbsentSensorDevice::CreateLocationManager()
{
    return std::make_unique<AbsentLocationManager>(m_LocationManagers);
}

void AbsentSensorDevice::DeliverEvents()
{
    // A delegate may stop or release managers while it hears of the failure.
    const std::vector<AbsentLocationManager*> managers = m_LocationManagers;
    for (AbsentLocationManager* manager : managers)
    {
        // The copied pointer may belong to a manager destroyed by an earlier callback, so it is
        // looked up in the live list before use.
        if (std::ranges::find(m_LocationManagers, manager) != m_LocationManagers.end())
            manager->DeliverFailure();
    }
}
