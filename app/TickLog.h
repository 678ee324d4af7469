// SMIRALUM_TICK_LOG=path: a line for every timer tick, for the benchmark that measures tick jitter.
#pragma once

class TTimerService;

// Does nothing when the variable is not set. Each line: the interval in ms, the moment the tick was
// due on the program's clock in ms, and the moment it ran in microseconds of the monotonic clock.
// Lines go out one by one, so a program ended by a signal has written all of its ticks.
void StartTickLogFromEnvironment(TTimerService& timers);
