// The stored form of everything that can be a field: numbers, enums, strings, arrays, sets, maps,
// pairs, and structures, such as PPtr, with a Transfer() walk and a static GetTypeString().
// Each form is told in three calls that every transfer has: TransferPrimitive, TransferArray and
// TransferPPtr. A type that cannot carry its own walk specialises TransferTraits.
#pragma once

#include "Core/TransferMetaFlags.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>

template <class T>
concept TransferredNumber = std::is_arithmetic_v<T>;

template <class T>
concept TransferredContainer = std::ranges::sized_range<T> && !requires
{
    T::GetTypeString();
};

template <class T>
concept TransferredString = TransferredContainer<T> && requires(T text)
{
    text.c_str();
};

template <class T>
concept KeyedContainer = TransferredContainer<T> && requires
{
    typename T::key_type;
};

template <class T>
concept MapContainer = KeyedContainer<T> && requires
{
    typename T::mapped_type;
};

// Containers whose memory is their stored form. A stored bool may be any byte, so it is left out.
template <class T>
concept BulkContainer = std::ranges::contiguous_range<T> && TransferredNumber<std::ranges::range_value_t<T>> &&
    !std::same_as<std::ranges::range_value_t<T>, bool>;

// A container's element as a value of its own: a map's entry without the const on its key.
template <class Container>
struct ElementOfContainer
{
    using Type = std::ranges::range_value_t<Container>;
};

template <MapContainer Container>
struct ElementOfContainer<Container>
{
    using Type = std::pair<typename Container::key_type, typename Container::mapped_type>;
};

template <class Container>
using ElementOf = typename ElementOfContainer<Container>::Type;

// A walk takes its fields by mutable reference. Keys are walked in place only by transfers that
// leave them as they are.
template <class T>
T& AsWalkable(const T& value)
{
    return const_cast<T&>(value);
}

template <class T>
struct TransferTraits
{
    // False lets the remap transfer skip whole containers of the type.
    static constexpr bool kMayHoldReferences = true;

    static std::string_view GetTypeString() { return T::GetTypeString(); }

    static void Transfer(T& data, auto& transfer) { data.Transfer(transfer); }
};

template <TransferredNumber T>
struct TransferTraits<T>
{
    static constexpr bool kMayHoldReferences = false;

    static constexpr std::string_view GetTypeString()
    {
        if constexpr (std::same_as<T, bool>)
            return "bool";
        else if constexpr (std::same_as<T, char>)
            return "char";
        else if constexpr (std::floating_point<T>)
            return sizeof(T) == sizeof(float) ? "float" : "double";
        else if constexpr (sizeof(T) == sizeof(std::int8_t))
            return std::is_signed_v<T> ? "SInt8" : "UInt8";
        else if constexpr (sizeof(T) == sizeof(std::int16_t))
            return std::is_signed_v<T> ? "SInt16" : "UInt16";
        else if constexpr (sizeof(T) == sizeof(std::int32_t))
            return std::is_signed_v<T> ? "int" : "UInt32";
        else
            return std::is_signed_v<T> ? "SInt64" : "UInt64";
    }

    static void Transfer(T& data, auto& transfer) { transfer.TransferPrimitive(data); }
};

// An enum is stored as its underlying number. Reading does not check that it names an enumerator.
template <class T>
requires std::is_enum_v<T>
struct TransferTraits<T> : TransferTraits<std::underlying_type_t<T>>
{
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        auto number = static_cast<std::underlying_type_t<T>>(data);
        transfer.TransferPrimitive(number);
        if constexpr (TransferFunction::IsReading())
            data = static_cast<T>(number);
    }
};

template <class First, class Second>
struct TransferTraits<std::pair<First, Second>>
{
    static constexpr bool kMayHoldReferences =
        TransferTraits<std::remove_const_t<First>>::kMayHoldReferences || TransferTraits<Second>::kMayHoldReferences;

    static constexpr std::string_view GetTypeString() { return "pair"; }

    static void Transfer(std::pair<First, Second>& data, auto& transfer)
    {
        transfer.Transfer(AsWalkable(data.first), "first");
        transfer.Transfer(data.second, "second");
    }
};

template <TransferredContainer T>
struct TransferTraits<T>
{
    static constexpr bool kMayHoldReferences = TransferTraits<ElementOf<T>>::kMayHoldReferences;

    static constexpr std::string_view GetTypeString()
    {
        if constexpr (MapContainer<T>)
            return "map";
        else
            return KeyedContainer<T> ? "set" : "vector";
    }

    static void Transfer(T& data, auto& transfer) { transfer.TransferArray(data, kNoMetaFlags); }
};

template <TransferredString T>
struct TransferTraits<T>
{
    static constexpr bool kMayHoldReferences = false;

    static constexpr std::string_view GetTypeString() { return "string"; }

    static void Transfer(T& data, auto& transfer)
    {
        transfer.TransferArray(data, kMetaHidden);
        transfer.Align();
    }
};
