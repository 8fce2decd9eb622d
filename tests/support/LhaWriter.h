#pragma once
// Writes small LHA archives of stored ("-lh0-") entries in the header shapes that the LHA tools
// of several systems write (levels 0 to 3), so tests can make good and hostile archives for
// the setup program (the system's archiver only unpacks).

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace support {

struct LhaFile {
    QByteArray name;                   // folders joined with "/"
    QByteArray data;
    std::uint16_t mode = 0100644;      // the Unix type and permission bits
    std::optional<std::uint16_t> crc;  // set to store a wrong CRC-16
    std::optional<std::uint16_t> headerCrc = std::nullopt;  // levels 2 and 3: set to store a wrong header CRC
    bool folderInName = false;         // levels 2 and 3: the name field keeps the folders

    static LhaFile link(const QByteArray &name, const QByteArray &target);
    static LhaFile device(const QByteArray &name);
};

// The system whose LHA tool wrote the archive; each keeps its own extension area (levels 0
// and 1) and extended headers.
enum class LhaTool { Unix, MsDos, Os2, Amiga, Os9, Os9On68k, Windows };

struct LhaShape {
    LhaTool tool = LhaTool::Unix;
    int level = 2;
};

// Every shape some tool writes.
QList<LhaShape> allLhaShapes();
std::string describe(const LhaShape &shape);

QByteArray lhaArchive(const QList<LhaFile> &files, const LhaShape &shape = {});
void writeFile(const QString &path, const QByteArray &bytes);
// By the path's own bytes, which need not be UTF-8.
void writeNativeFile(const QByteArray &path, const QByteArray &bytes);
// The file's bytes, empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace support
