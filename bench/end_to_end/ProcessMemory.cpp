/*
 * Picks the two memory figures out of the process's status file under /proc; both stay 0 if it
 * cannot be read.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

ProcessMemory ProcessMemory::of(pid_t process)
{
    ProcessMemory memory;
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        // `VmRSS: 2048 kB` yields the name with its colon and 2048, stored as 2097152 bytes.
        fields >> name >> kilobytes;
        if (name == "VmRSS:")
            memory.residentBytes = kilobytes * 1024;
        else if (name == "VmHWM:")
            memory.peakBytes = kilobytes * 1024;
    }
    return memory;
}
