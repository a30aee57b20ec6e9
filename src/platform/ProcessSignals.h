#pragma once
// Orderly shutdown on SIGINT, SIGTERM or SIGHUP: of a console program, and of the wizard,
// whose event loop ends as when the user closes it.

#include <functional>

// Blocks the termination signals in the calling thread and in every thread it starts
// afterwards, so that only WaitForTerminationSignal() sees them. Call it first in main().
void BlockTerminationSignals();

// Waits until one of the blocked termination signals arrives; returns its number.
int WaitForTerminationSignal();

// For a program with an event loop: at the first of these signals, calls quit on a
// thread of its own, so quit must be safe from any thread. Signals stay unblocked, so
// programs started later get them as usual.
void OnTerminationSignal(std::function<void()> quit);
