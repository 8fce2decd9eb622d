#pragma once
// The CRC-16 that LHA archives keep for each entry's unpacked bytes (polynomial 0xA001,
// reflected, start 0).

#include <QByteArrayView>
#include <cstdint>

namespace setup {

class Crc16 final {
public:
    void add(QByteArrayView bytes);
    std::uint16_t value() const { return value_; }

    static std::uint16_t of(QByteArrayView bytes);

private:
    std::uint16_t value_ = 0;
};

} // namespace setup
