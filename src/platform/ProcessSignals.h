#pragma once
// Orderly shutdown on SIGINT, SIGTERM or SIGHUP: of a console program, and of the wizard,
// whose event loop ends as when the user closes it.

#include <functional>

// Blocks the termination signals in the calling thread and in every thread it starts
// afterwards, so that only WaitForTerminationSignal() sees them. Call it first in main().
void BlockTerminationSignals();

// Waits until one of the blocked termination signals arrives; returns its number.
int WaitForTerminationSignal();

// For a program with an event loop: blocks the signals as above (call it before any other
// thread starts) and starts a thread that waits for them; at the first one it calls quit,
// on that thread, so quit must be safe from any thread.
void OnTerminationSignal(std::function<void()> quit);
