// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The seam between a whole-file write and the tests that stop or fail it. Only the replace code and those
// tests include it: nothing else of the game may set a hook.

namespace quizdata {

// The steps of a write, in the order they happen. A test may watch them through a hook to stop the program
// between any two, or to fail one as if the system had refused it.
enum class WriteStep {
    CreateNew,  // the new file beside the old one is created
    WriteOut,   // the buffer is written to the new file (when full, and at the close); also in place
    SyncNew,    // the new file is flushed to the disk
    CloseNew,   // the new file is closed
    Replace,    // the new file is renamed over the old one: from here the new content is the file
    SyncFolder, // the folder is flushed, so that the rename survives a power cut (its failure is ignored)
};

// Called before each step with the step; a non-zero result is taken as the error number of that step's system
// call, which is then not made. One for the process; nullptr removes it. Returns the hook set before.
using WriteStepHook = int (*)(WriteStep step);
WriteStepHook SetWriteStepHook(WriteStepHook hook);

// The hook's verdict on a step: 0 to go on (always, when no hook is set), else the error number to fail with.
int InjectedFault(WriteStep step);

} // namespace quizdata
