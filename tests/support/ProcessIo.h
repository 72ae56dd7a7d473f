// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <string>

namespace testsupport {

// The bytes this process has read through read() and its kind so far (rchar of /proc/self/io), or -1 when the
// system does not tell. Its growth over a step bounds what the step read, whatever the file held.
inline long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

} // namespace testsupport
