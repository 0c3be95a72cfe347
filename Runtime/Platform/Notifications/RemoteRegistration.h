// The outcome of asking the push service for a device token: the token the device delivered last, or the reason it
// gave for failing. A new registration forgets both until the device answers again. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Forgets the token and the error, then asks the device's notification service.
void RegisterForRemoteNotificationTypes(int types);
void StoreDeviceToken(std::span<const std::uint8_t> token);
// With no description the error reads "unknown error".
void StoreRegistrationError(std::optional<std::string_view> description);

// Null and 0 while no token is stored.
const std::uint8_t* GetDeviceTokenBytes();
std::size_t GetDeviceTokenLength();
// Empty when there is none.
const std::string& GetRegistrationError();
