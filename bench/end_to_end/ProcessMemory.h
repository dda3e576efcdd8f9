#pragma once

#include <sys/types.h>

// The memory of one process as the kernel counts it: the resident set now (VmRSS) and its
// highest value since the process started (VmHWM), in bytes. Shared memory that the process has
// mapped and touched, such as X shared-memory segments, is part of both.
struct ProcessMemory
{
    double residentBytes = 0;
    double peakBytes = 0;

    static ProcessMemory of(pid_t process);
};
