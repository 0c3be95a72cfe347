/*
 * Holds the latest answers to a registration in two process-wide variables. Registering empties
 * them and asks the current service; the Store functions fill them when the answer arrives, and
 * the getters read them.
 */
#include "Platform/Notifications/RemoteRegistration.h"

#include "Platform/Notifications/NotificationService.h"

#include <vector>

namespace
{
std::optional<std::vector<std::uint8_t>> s_DeviceToken;
std::string s_RegistrationError;
} // namespace

void RegisterForRemoteNotificationTypes(int types)
{
    // Cleared before the request, so that an answer stored during the call would not be wiped.
    s_RegistrationError.clear();
    s_DeviceToken.reset();
    GetNotificationService().RegisterForRemoteNotifications(types);
}

void StoreDeviceToken(std::span<const std::uint8_t> token)
{
    s_DeviceToken.emplace(token.begin(), token.end());
}

void StoreRegistrationError(std::optional<std::string_view> description)
{
    s_RegistrationError = description ? std::string(*description) : std::string("unknown error");
}

const std::uint8_t* GetDeviceTokenBytes()
{
    // Points into the stored token: valid only until the next token is stored or a new
    // registration starts.
    return s_DeviceToken ? s_DeviceToken->data() : nullptr;
}

std::size_t GetDeviceTokenLength()
{
    return s_DeviceToken ? s_DeviceToken->size() : 0;
}

const std::string& GetRegistrationError()
{
    return s_RegistrationError;
}
