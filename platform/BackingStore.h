// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

class QWidget;

namespace platform {

// The first paint of a large window spends milliseconds taking in a fresh backing store: every page of it
// faults on its first write (3.9 MB for the board at a scale of 2). Made once the top-level window exists
// natively and before its first paint (in its show event), this has the store made at the window's size at
// once and its pages put in place by a helper thread while the program goes on building the first frame. No
// pixel is written, so the helper may still run when the window paints. Joined when destroyed. Where the
// store is no image in memory, or the system cannot fault pages in ahead, it does nothing.
class BackingStoreWarmer {
  public:
    explicit BackingStoreWarmer(QWidget* window);
    ~BackingStoreWarmer();
    BackingStoreWarmer(const BackingStoreWarmer&) = delete;
    BackingStoreWarmer& operator=(const BackingStoreWarmer&) = delete;

  private:
    std::thread helper_;
};

} // namespace platform
