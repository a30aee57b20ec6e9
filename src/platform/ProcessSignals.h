#pragma once
// Orderly shutdown of a console program on SIGINT, SIGTERM or SIGHUP.

// Blocks the termination signals in the calling thread and in every thread it starts
// afterwards, so that only WaitForTerminationSignal() sees them. Call it first in main().
void BlockTerminationSignals();

// Waits until one of the blocked termination signals arrives; returns its number.
int WaitForTerminationSignal();
