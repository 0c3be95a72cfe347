// The component-by-component arithmetic that vectors and quaternions share. A type takes part by declaring
// `kComponentCount` and indexing its floats with []. Sums run in component order. Pure functions, for any thread.
#pragma once

#include <cmath>
#include <concepts>
#include <type_traits>

template <class T>
concept FloatTuple = requires(T tuple)
{
    T::kComponentCount;
    {
        tuple[0]
        } -> std::same_as<float&>;
};

// An operator over a type that is no class is ill-formed; some compilers form one before they test the concept, so
// the operators also leave out every type that is no class, in a way that only drops the candidate.
template <class T>
using IfClass = std::enable_if_t<std::is_class_v<T>, int>;

template <FloatTuple T, IfClass<T> = 0>
constexpr T& operator+=(T& a, const T& b)
{
    for (int i = 0; i < T::kComponentCount; ++i)
        a[i] += b[i];
    return a;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T& operator-=(T& a, const T& b)
{
    for (int i = 0; i < T::kComponentCount; ++i)
        a[i] -= b[i];
    return a;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T& operator*=(T& a, float factor)
{
    for (int i = 0; i < T::kComponentCount; ++i)
        a[i] *= factor;
    return a;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T& operator/=(T& a, float divisor)
{
    for (int i = 0; i < T::kComponentCount; ++i)
        a[i] /= divisor;
    return a;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T operator+(T a, const T& b)
{
    return a += b;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T operator-(T a, const T& b)
{
    return a -= b;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T operator*(T a, float factor)
{
    return a *= factor;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T operator*(float factor, T a)
{
    return a *= factor;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T operator/(T a, float divisor)
{
    return a /= divisor;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr T operator-(T a)
{
    return a *= -1.0f;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr float Dot(const T& a, const T& b)
{
    float sum = a[0] * b[0];
    for (int i = 1; i < T::kComponentCount; ++i)
        sum += a[i] * b[i];
    return sum;
}

template <FloatTuple T, IfClass<T> = 0>
constexpr float SqrMagnitude(const T& a)
{
    return Dot(a, a);
}

template <FloatTuple T, IfClass<T> = 0>
float Magnitude(const T& a)
{
    return std::sqrt(SqrMagnitude(a));
}

// The length must not be zero.
template <FloatTuple T, IfClass<T> = 0>
T Normalize(const T& a)
{
    return a / Magnitude(a);
}

// `t` is not clamped.
template <FloatTuple T, IfClass<T> = 0>
constexpr T Lerp(const T& from, const T& to, float t)
{
    return from + (to - from) * t;
}
