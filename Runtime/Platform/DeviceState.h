// What the device tells about its user and its network, read afresh on each call. Any thread.
#pragma once

// The values are those of the managed enum VeltoEngine.NetworkReachability.
enum class NetworkReachability
{
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2,
};

// Through a network interface that is up, other than the loopback one.
NetworkReachability GetInternetReachability();

// The value of the managed enum VeltoEngine.SystemLanguage for the language of the user's locale (LC_ALL,
// LC_MESSAGES, then LANG); Unknown when none names a known language.
int GetSystemLanguage();
