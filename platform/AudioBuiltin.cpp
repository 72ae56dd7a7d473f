// SPDX-License-Identifier: GPL-3.0-or-later
// The in-process binding: the machinery is linked into the program itself.
#include "platform/AudioModule.h"

namespace platform::audio {

const Machinery& GetMachinery() {
    return *korvelan_audio_machinery(kInterfaceVersion);
}

} // namespace platform::audio
