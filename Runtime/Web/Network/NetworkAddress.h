// An IPv4 address and port of the network peer, kept in host byte order. The unassigned address has every bit set;
// the zero address means "not known yet".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct NetworkAddress
{
    std::uint32_t ip = 0;
    std::uint16_t port = 0;

    static constexpr NetworkAddress Unassigned() { return {0xFFFFFFFFu, 0xFFFFu}; }

    bool IsZero() const { return ip == 0; }
    bool IsUnassigned() const { return ip == 0xFFFFFFFFu && port == 0xFFFFu; }
    bool operator==(const NetworkAddress&) const = default;

    // "a.b.c.d:port", or "a.b.c.d" without it.
    std::string ToString(bool withPort = true) const;
};

// A dotted IPv4 text; nothing for anything else.
std::optional<std::uint32_t> ParseIPv4(const std::string& text);

// The first IPv4 address of a host name by the resolver; nothing when it has none. An empty name has none.
std::optional<std::uint32_t> ResolveHostIPv4(const std::string& hostName);
