#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>

// Counters and sums of the battle stay in their 16-bit range: an addition
// that would leave it stops at the bound instead of wrapping.
template <std::integral T>
constexpr T SaturatingAdd(T value, long long amount) {
    long long sum = static_cast<long long>(value) + amount;
    sum = std::clamp<long long>(sum, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    return static_cast<T>(sum);
}
