// SPDX-License-Identifier: GPL-3.0-or-later
// A sound server that refuses the program's first connections though it runs: its queue of connections not
// yet taken is full, as when many programs connect at once. This program refuses them itself, as the kernel
// does then (EAGAIN from connect), by standing in for connect(); the sound server, pactl and parec are
// untouched.
#include "MediaTestSupport.h"
#include "SinkMonitor.h"

#include "platform/MediaPlayer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<int> refusalsLeft{0};
std::atomic<int> refused{0};

bool IsTheSoundServer(const sockaddr* address, socklen_t length) {
    const char* server = std::getenv("PULSE_SERVER");
    if (address == nullptr || address->sa_family != AF_UNIX || server == nullptr ||
        std::strncmp(server, "unix:", 5) != 0 || length <= offsetof(sockaddr_un, sun_path)) {
        return false;
    }
    const auto* local = reinterpret_cast<const sockaddr_un*>(address);
    return std::strncmp(local->sun_path, server + 5, sizeof local->sun_path) == 0;
}

bool TakeRefusal() {
    int left = refusalsLeft.load();
    while (left > 0 && !refusalsLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

} // namespace

// Every library of this process connects through this one (the program exports it).
extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    static const auto real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
    if (IsTheSoundServer(address, length) && TakeRefusal()) {
        ++refused;
        errno = EAGAIN;
        return -1;
    }
    return real(fd, address, length);
}

namespace {

using namespace std::chrono_literals;
using testsupport::SinkMonitor;

// However the sound library spends them (its check of the server at its start, the opening, ALSA's look
// for a running server), three refusals make the first opening fail: before the output tried again, the
// first cue of a game was silent and the game said it had no sound.
TEST(RefusedConnections, TheFirstCueIsHeardThoughTheServerRefusedTheFirstConnections) {
    const char* server = std::getenv("PULSE_SERVER");
    if (server == nullptr || std::strncmp(server, "unix:", 5) != 0) {
        GTEST_SKIP() << "no sound server of the test command's";
    }
    mediatest::OwnSink sink;
    ASSERT_TRUE(sink.Made()) << sink.Problem();
    mediatest::SoundFolder folder;
    SinkMonitor monitor(sink.Monitor());
    ASSERT_TRUE(monitor.Started()) << "nothing arrives from " << sink.Monitor();
    mediatest::CapturedStandardError captured;

    refusalsLeft = 3;
    platform::MediaPlayer player;
    const std::int64_t from = monitor.Frames();
    platform::PlaySound(player, "sound\\p.wav");
    EXPECT_TRUE(monitor.WaitForSound(from, 5s).has_value()) << "the first cue was not heard";
    EXPECT_EQ(refused.load(), 3) << "the refusals were not all asked for";
    EXPECT_EQ(captured.Restore(), "");
}

} // namespace
