// The x87 FPU's long double as an oracle for Extended, in tests on x86-64 only: the same 80
// bits both ways. Elsewhere (X87_ORACLE false) the tests that need it skip.
#pragma once

#include <cstdint>
#include <cstring>

#include "extended/extended.hpp"

#if defined(__x86_64__)
#define X87_ORACLE 1
#else
#define X87_ORACLE 0
#endif

#if X87_ORACLE
namespace rhombic {

static_assert(sizeof(long double) == 16 && __LDBL_MANT_DIG__ == 64);

inline long double toHardware(Extended value) {
    long double hardware = 0;
    const std::uint64_t significand = value.significand();
    const std::uint16_t signExponent = value.signExponent();
    std::memcpy(&hardware, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&hardware) + 8, &signExponent, 2);
    return hardware;
}

inline Extended fromHardware(long double hardware) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &hardware, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&hardware) + 8, 2);
    return Extended::fromBits(signExponent, significand);
}

}  // namespace rhombic
#endif
