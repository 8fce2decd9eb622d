#pragma once
// Writes small LHA archives of stored ("-lh0-") entries with level 2 headers, so tests can
// make good and hostile archives for the setup program (the system's archiver only unpacks).

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace support {

struct LhaFile {
    QByteArray name;                   // folders joined with "/"
    QByteArray data;
    std::uint16_t mode = 0100644;      // the Unix type and permission bits
    std::optional<std::uint16_t> crc;  // set to store a wrong CRC-16

    static LhaFile link(const QByteArray &name, const QByteArray &target);
    static LhaFile device(const QByteArray &name);
};

QByteArray lhaArchive(const QList<LhaFile> &files);
void writeFile(const QString &path, const QByteArray &bytes);
// The file's bytes, empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace support
