/*
 * Plays the sensor readings of a replay into the motion and location managers that the game holds.
 * Each manager enters itself in its owner's list as a raw pointer when built and takes itself out
 * when destroyed, so the ReplaySensors must outlive its managers. Accelerometer samples are pushed
 * through an operation queue as AdvanceTo moves the time, while gyroscope and device motion
 * readings wait in the owner until they are polled. Fixes, headings and failures go straight to
 * the delegates, inside the call that reports them.
 */
#include "Platform/Replay/ReplaySensors.h"

#include "Core/Threads/OperationQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Until the user sets an interval, as fast as such an accelerometer goes.
constexpr double kFastestInterval = 0.01;
// Sample times are whole multiples of the interval; this much short of a tick still falls in it.
constexpr double kTimeTolerance = 1e-9;
} // namespace

// One client's view of the shared readings: the running flags, interval and sample count are its
// own, the values belong to the owner.
class ReplaySensors::ReplayMotionManager final : public MotionManager
{
public:
    explicit ReplayMotionManager(ReplaySensors& sensors) : m_Sensors(sensors)
    {
        m_Sensors.m_MotionManagers.push_back(this);
    }
    ~ReplayMotionManager() override { std::erase(m_Sensors.m_MotionManagers, this); }

    bool IsAccelerometerAvailable() const override { return true; }
    bool IsGyroAvailable() const override { return true; }
    bool IsDeviceMotionAvailable() const override { return true; }

    // Samples are counted from the present time, so the first one falls a whole interval after the
    // start. The queue is kept by address and must stay alive until the updates are stopped.
    void StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler) override
    {
        m_Queue = &queue;
        m_Handler = std::move(handler);
        m_Start = m_Sensors.m_Seconds;
        m_SampleCount = 0;
    }
    void SetAccelerometerUpdateInterval(double seconds) override
    {
        // Zero or a negative interval would keep the loop in SampleUntil from ending, so it
        // becomes the fastest one. Sampling then starts over from now: an interval of 0.5 set at
        // time 1.0 gives samples at 1.5 and 2.0.
        m_Interval = seconds > 0.0 ? seconds : kFastestInterval;
        m_Start = m_Sensors.m_Seconds;
        m_SampleCount = 0;
    }
    void StopAccelerometerUpdates() override
    {
        m_Queue = nullptr;
        m_Handler = nullptr;
    }

    void StartGyroUpdates() override { m_IsGyroRunning = true; }
    void SetGyroUpdateInterval(double) override {}
    void StopGyroUpdates() override { m_IsGyroRunning = false; }
    std::optional<MotionVector> GetGyroData() const override
    {
        // Empty while stopped, and also while running until a first rate is given. Stopping keeps
        // the owner's rate, so a restart reads it at once.
        return m_IsGyroRunning ? m_Sensors.m_GyroRate : std::nullopt;
    }

    void StartDeviceMotionUpdates() override { m_IsDeviceMotionRunning = true; }
    void SetDeviceMotionUpdateInterval(double) override {}
    void StopDeviceMotionUpdates() override { m_IsDeviceMotionRunning = false; }
    std::optional<DeviceMotionReading> GetDeviceMotion() const override
    {
        return m_IsDeviceMotionRunning ? m_Sensors.m_DeviceMotion : std::nullopt;
    }

    // Hands the queue, in one operation, a sample for every interval that ended by `seconds`; false for none.
    bool SampleUntil(double seconds)
    {
        if (m_Queue == nullptr)
            return false;
        std::vector<AccelerometerSample> samples;
        // Each time is computed from the start, not added up, so rounding errors don't pile up.
        // With a start of 0 and an interval of 0.01, a tick at 0.0167 yields the sample at 0.01,
        // and the next at 0.0333 yields those at 0.02 and 0.03.
        while (m_Start + static_cast<double>(m_SampleCount + 1) * m_Interval <= seconds + kTimeTolerance)
        {
            ++m_SampleCount;
            samples.push_back({m_Sensors.m_Acceleration, m_Start + static_cast<double>(m_SampleCount) * m_Interval});
        }
        if (samples.empty())
            return false;
        // One turn of the queue for the samples of a tick, handled in their order.
        m_Queue->AddOperation([handler = m_Handler, samples = std::move(samples)] {
            for (const AccelerometerSample& sample : samples)
                handler(&sample);
        });
        return true;
    }
    void WaitForSamples()
    {
        if (m_Queue != nullptr)
            m_Queue->WaitUntilAllOperationsAreFinished();
    }

private:
    ReplaySensors& m_Sensors;
    // Null while the accelerometer is stopped; SampleUntil and WaitForSamples both test it.
    OperationQueue* m_Queue = nullptr;
    AccelerometerHandler m_Handler;
    double m_Interval = kFastestInterval;
    double m_Start = 0.0;
    // Samples taken since m_Start; sample n is due at m_Start + n * m_Interval.
    long m_SampleCount = 0;
    bool m_IsGyroRunning = false;
    bool m_IsDeviceMotionRunning = false;
};

class ReplaySensors::ReplayLocationManager final : public LocationManager
{
public:
    explicit ReplayLocationManager(ReplaySensors& sensors) : m_Sensors(sensors)
    {
        m_Sensors.m_LocationManagers.push_back(this);
    }
    ~ReplayLocationManager() override { std::erase(m_Sensors.m_LocationManagers, this); }

    void SetDelegate(LocationManagerDelegate* delegate) override { m_Delegate = delegate; }
    void SetDesiredAccuracy(double) override {}
    void SetDistanceFilter(double) override {}
    void StartUpdatingLocation() override { m_IsUpdatingLocation = true; }
    void StopUpdatingLocation() override { m_IsUpdatingLocation = false; }
    void StartUpdatingHeading() override { m_IsUpdatingHeading = true; }
    void StopUpdatingHeading() override { m_IsUpdatingHeading = false; }

    LocationManagerDelegate* GetDelegate() const { return m_Delegate; }
    // Without a delegate a manager counts as not updating, which lets the report methods use
    // GetDelegate without a null check.
    bool IsUpdatingLocation() const { return m_IsUpdatingLocation && m_Delegate != nullptr; }
    bool IsUpdatingHeading() const { return m_IsUpdatingHeading && m_Delegate != nullptr; }

private:
    ReplaySensors& m_Sensors;
    LocationManagerDelegate* m_Delegate = nullptr;
    bool m_IsUpdatingLocation = false;
    bool m_IsUpdatingHeading = false;
};

std::unique_ptr<MotionManager> ReplaySensors::CreateMotionManager()
{
    return std::make_unique<ReplayMotionManager>(*this);
}

std::unique_ptr<LocationManager> ReplaySensors::CreateLocationManager()
{
    return std::make_unique<ReplayLocationManager>(*this);
}

DeviceMotionReading& ReplaySensors::EditDeviceMotion()
{
    // The first edit creates the reading, and from then on running managers return it instead of
    // nothing.
    if (!m_DeviceMotion)
        m_DeviceMotion.emplace();
    return *m_DeviceMotion;
}

void ReplaySensors::AdvanceTo(double seconds)
{
    // Time never runs backwards here; an earlier `seconds` leaves it where it was and yields no
    // new samples.
    m_Seconds = std::max(m_Seconds, seconds);
    std::vector<ReplayMotionManager*> sampled;
    for (ReplayMotionManager* manager : m_MotionManagers)
    {
        if (manager->SampleUntil(m_Seconds))
            sampled.push_back(manager);
    }
    // Waiting starts once every manager has queued its samples, and leaves out managers that had
    // none.
    for (ReplayMotionManager* manager : sampled)
        manager->WaitForSamples();
}

void ReplaySensors::ReportLocation(const LocationFix& fix)
{
    // The fix is remembered even if nobody is updating, so a manager started later may get a
    // previous fix from before its start. The very first fix has a null previous one.
    const std::optional<LocationFix> previous = std::exchange(m_LastFix, fix);
    // A delegate may create or destroy managers while it is called, which changes the member list,
    // so the loop walks a copy. The search has to come before the pointer is used, since a manager
    // in the copy may be gone by then; one created meanwhile misses this report.
    const std::vector<ReplayLocationManager*> managers = m_LocationManagers;
    for (ReplayLocationManager* manager : managers)
    {
        if (std::ranges::find(m_LocationManagers, manager) != m_LocationManagers.end() && manager->IsUpdatingLocation())
            manager->GetDelegate()->DidUpdateToLocation(&fix, previous ? &*previous : nullptr);
    }
}

void ReplaySensors::ReportHeading(const HeadingReading& heading)
{
    const std::vector<ReplayLocationManager*> managers = m_LocationManagers;
    for (ReplayLocationManager* manager : managers)
    {
        if (std::ranges::find(m_LocationManagers, manager) != m_LocationManagers.end() && manager->IsUpdatingHeading())
            manager->GetDelegate()->DidUpdateHeading(heading);
    }
}

void ReplaySensors::FailLocation(std::string_view error)
{
    const std::vector<ReplayLocationManager*> managers = m_LocationManagers;
    for (ReplayLocationManager* manager : managers)
    {
        // A failure concerns both services, so updating either one is enough, and a manager
        // updating both is told once.
        if (std::ranges::find(m_LocationManagers, manager) != m_LocationManagers.end() &&
            (manager->IsUpdatingLocation() || manager->IsUpdatingHeading()))
            manager->GetDelegate()->DidFailWithError(error);
    }
}
