// The tables of the program's own GB18030 conversion (gb18030_table.h), generated from glibc's
// converter by scripts/generate_gb18030_table.py into gb18030_table_data.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::gb18030::data {

// Two-byte codes: lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE, 190 trails per lead, in order.
// Each entry is the code point (six of them beyond the basic plane).
extern const std::uint32_t kTwoByte[23940];

// Four-byte codes of the basic plane, 81 30 81 30 (index 0) to 84 31 A4 39 (index 39419): from
// `firstIndex` on, consecutive indexes stand for consecutive code points from `firstCodePoint`,
// or for nothing when that is kNoCodePoint, up to the next run.
struct FourByteRun
{
    std::uint16_t firstIndex;
    std::uint32_t firstCodePoint;
};
inline constexpr std::uint32_t kNoCodePoint = 0xFFFFFFFF;
extern const FourByteRun kFourByteRuns[];
extern const std::size_t kFourByteRunCount;

// Code points of the basic plane that glibc writes otherwise than the tables read backwards
// (the first two-byte code of the code point, else its four-byte code) would.
struct EncodingOverride
{
    std::uint32_t codePoint;
    std::uint8_t bytes[4];
    std::uint8_t length; // 0: glibc has no code for it
};
extern const EncodingOverride kEncodingOverrides[];
extern const std::size_t kEncodingOverrideCount;

} // namespace platform::gb18030::data
