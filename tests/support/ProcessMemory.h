#pragma once
// The resident memory of this process, from /proc/self/status, in MiB.

namespace support {

// VmRSS: what is resident now.
double residentMb();
// VmHWM: the most that was resident since the start or the last resetPeakResident().
double peakResidentMb();
void resetPeakResident();

} // namespace support
