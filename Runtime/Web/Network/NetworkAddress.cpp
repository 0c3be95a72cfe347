/*
 * Turns IPv4 addresses into text and host names into addresses, converting between the network
 * byte order of the socket library and the host order kept in NetworkAddress.
 */
#include "Web/Network/NetworkAddress.h"

#include <arpa/inet.h>
#include <netdb.h>

std::string NetworkAddress::ToString(bool withPort) const
{
    std::string text = std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." +
                       std::to_string((ip >> 8) & 0xFF) + "." + std::to_string(ip & 0xFF);
    return withPort ? text + ":" + std::to_string(port) : text;
}

std::optional<std::uint32_t> ParseIPv4(const std::string& text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::optional<std::uint32_t> ResolveHostIPv4(const std::string& hostName)
{
    if (hostName.empty())
        return std::nullopt;
    // A dotted text is answered here, without asking the resolver.
    if (const std::optional<std::uint32_t> literal = ParseIPv4(hostName))
        return literal;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    // The address must be copied out before the list is freed.
    const std::uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return ip;
}
