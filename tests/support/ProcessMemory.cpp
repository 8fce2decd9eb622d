/*
 * Reads this process's resident memory from /proc/self/status and resets its peak through
 * /proc/self/clear_refs. Each reader finds the line that starts with one field name and turns its
 * first number, which the kernel gives in kB, into MiB (20480 kB gives 20). A missing file or
 * field gives 0.
 */
#include "tests/support/ProcessMemory.h"

#include <QFile>

namespace support {
namespace {

double statusFieldMb(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // /proc files report no size: read them line by line.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

double residentMb() { return statusFieldMb("VmRSS:"); }

double peakResidentMb() { return statusFieldMb("VmHWM:"); }

void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

} // namespace support
