// The flag sets that every engine object understands. Combine them with | and test them with HasAnyFlag.
#pragma once

#include <concepts>
#include <cstdint>

enum class HideFlags : std::uint32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    // The object survives level switches and the unloading of unused assets.
    DontSave = 4,
    NotEditable = 8,
    HideAndDontSave = HideInHierarchy | DontSave | NotEditable,
    All = HideAndDontSave | HideInInspector,
};

// Why Object::OnLoaded is called.
enum class LoadMode : std::uint32_t
{
    Default = 0,
    FromFile = 1,
    // Object::OnLoadedThreaded has run before.
    FromLoadingThread = 2,
    CreatedFromCode = 4,
    Activated = 8,
    LevelLoad = FromFile | FromLoadingThread,
};

template <class Flags>
concept ObjectFlagSet = std::same_as<Flags, HideFlags> || std::same_as<Flags, LoadMode>;

template <ObjectFlagSet Flags>
constexpr Flags operator|(Flags left, Flags right)
{
    return static_cast<Flags>(static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right));
}

template <ObjectFlagSet Flags>
constexpr Flags operator&(Flags left, Flags right)
{
    return static_cast<Flags>(static_cast<std::uint32_t>(left) & static_cast<std::uint32_t>(right));
}

template <ObjectFlagSet Flags>
constexpr bool HasAnyFlag(Flags flags, Flags wanted)
{
    return (flags & wanted) != Flags{};
}
