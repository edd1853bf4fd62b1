// What ends a long task of the main window early while it runs on the user-interface thread (a
// search, a solution played at once): the Escape key pressed meanwhile, and the close box. The
// input itself still waits in the queue and is handled after the task, in order.
#pragma once

namespace quorb {

// At the start of a task: an Escape pressed before it does not stop it.
void BeginInterruptibleTask();
// Between the task's steps: keeps the windows responsive (platform::KeepResponsive) and says
// whether Escape was pressed since BeginInterruptibleTask or the main window's close box was
// clicked. Once true, true until the next BeginInterruptibleTask.
bool TaskInterrupted();
// The same for the solver's search, which asks many times a second: it looks at most every
// few milliseconds of real time and answers as before in between.
bool SearchInterrupted();
// The close box of the main window was clicked while the program was busy: what remains of the
// task is left, so that the window closes at once.
bool CloseRequested();

}  // namespace quorb
