// The engine's driver of the device's motion sensors. Accelerometer samples arrive on a sample queue of their own as
// they are measured and join the acceleration events of the current frame; the gyroscope and the device motion are
// polled once a tick into the motion records. Every vector is first turned from the device's axes into those of the
// interface's orientation. Gyroscope and device motion start only when the gyroscope is enabled, which the game
// never does. Main thread only, but for the sample handler, which runs on the sample queue.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Platform/ScreenManager.h"
#include "Platform/Sensors/SensorDevice.h"

// The device whose sensors the engine reads; the shell installs it for the run. Null: no sensors at all.
void SetSensorDevice(SensorDevice* device);
SensorDevice* GetSensorDevice();

void SetGyroscopeEnabled(bool enabled);
bool IsGyroscopeEnabled();

// Once, at player start-up. The accelerometer runs at `accelerometerFrequency` samples a second, the player
// settings' value; below 1 it stays off. A second start only starts the gyroscope and device motion again.
void StartMotionUpdates(int accelerometerFrequency);
// Stops every sensor and releases the manager and the sample queue.
void StopMotionUpdates();
// Once a tick while the player runs: stores the latest gyroscope and device motion readings, zero where none.
void ReadDeviceMotion();

// The handler given to the motion manager; a null sample counts as zero.
void OnAccelerometerSample(const AccelerometerSample* sample);
void QueueAccelerometerSample(float x, float y, float z, double timestamp);

// Turns x and y of a device-frame vector into the axes of the interface in `orientation`; z stays.
Vector3f TurnToInterfaceAxes(const Vector3f& vector, ScreenOrientation orientation);

// Whether a motion manager exists, and how many were made since the process began, for tests.
bool HasMotionManager();
int GetCreatedMotionManagerCount();
