/*
 * Computes the CRC-16 byte by byte from a table built at compile time; add keeps its state, so
 * data may be fed in pieces.
 */
#include "setup/Crc16.h"

#include <array>

namespace setup {
namespace {

constexpr std::array<std::uint16_t, 256> makeTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
        // Each entry is its byte shifted eight times; for byte 1 this gives 0xC0C1.
        table[i] = crc;
    }
    return table;
}

constexpr auto Table = makeTable();

} // namespace

void Crc16::add(QByteArrayView bytes)
{
    for (const char byte : bytes)
        value_ = static_cast<std::uint16_t>((value_ >> 8) ^ Table[(value_ ^ static_cast<std::uint8_t>(byte)) & 0xFF]);
}

std::uint16_t Crc16::of(QByteArrayView bytes)
{
    Crc16 crc;
    crc.add(bytes);
    return crc.value();
}

} // namespace setup
