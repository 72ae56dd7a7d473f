// SPDX-License-Identifier: GPL-3.0-or-later
// Shared objects that stand where the sound module belongs but do not serve this program.
#include "platform/AudioModule.h"

#ifdef FAKE_AUDIO_MODULE_ENTRY
// Built for another interface version: it refuses the one this program asks for, as such a module does.
extern "C" const platform::audio::Machinery* korvelan_audio_machinery(int interfaceVersion) {
    (void)interfaceVersion;
    return nullptr;
}
#else
// A library of something else entirely.
extern "C" int korvelan_unrelated_library() {
    return 0;
}
#endif
