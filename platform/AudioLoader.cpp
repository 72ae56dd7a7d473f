// SPDX-License-Identifier: GPL-3.0-or-later
// The module binding: the machinery is loaded from korvelan_audio beside the running program, on first use.
#include "platform/AudioModule.h"
#include "platform/MediaPlayer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace platform::audio {
namespace {

constexpr const char* kEntry = "korvelan_audio_machinery";
using Entry = const Machinery* (*)(int);

struct Loaded {
    const Machinery* machinery = nullptr;
    std::string error; // why there is none
};

// The module's path: beside the program as the kernel knows it. Never the working directory, an environment
// variable, the library search path or argv[0]: whoever starts the program chooses those, and they must not
// choose code for it to run. Empty when the program's own path cannot be read.
std::string ModulePath() {
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) {
        return {};
    }
    self.resize(static_cast<std::size_t>(length));
    // A program replaced while it runs reads as "PATH (deleted)"; the suffix is in the file name, which goes.
    const std::size_t slash = self.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return self.substr(0, slash + 1) + KORVELAN_AUDIO_MODULE_FILE;
}

Loaded Load() {
    const std::string path = ModulePath();
    if (path.empty()) {
        return {nullptr, "The sound module could not be found: the program's own path cannot be read."};
    }
    // All symbols bound now, so that a module with missing dependencies fails here and not at some later
    // call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return {nullptr, std::string("The sound module could not be loaded: ") + dlerror()};
    }
    // The module stays loaded whatever follows: the libraries it brought in (Qt Multimedia among them) are
    // not made to be unloaded from a running application.
    dlerror();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, kEntry));
    if (entry == nullptr) {
        return {nullptr, "The sound module " + path + " is not usable: it has no " + kEntry + "."};
    }
    const Machinery* machinery = entry(kInterfaceVersion);
    if (machinery == nullptr) {
        return {nullptr, "The sound module " + path + " belongs to another build of the program."};
    }
    return {machinery, {}};
}

} // namespace

const Machinery& GetMachinery() {
    // Loaded once: a module that failed is not tried again, so every cue reports the same failure.
    static const Loaded loaded = Load();
    if (loaded.machinery == nullptr) {
        throw MediaError(loaded.error);
    }
    return *loaded.machinery;
}

} // namespace platform::audio
