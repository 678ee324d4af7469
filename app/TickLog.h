// SMIRALUM_TICK_LOG=path: a line for every timer tick, for the benchmark that measures tick jitter.
#pragma once

class TTimerService;

// Does nothing when the variable is not set. Each line: the interval in ms, the moment the tick was
// due on the program's clock in ms, and the moment it ran in microseconds of the monotonic clock.
// Lines go out at least once a second (a program ended by a signal may leave out its last second) and
// all of them when the program ends normally.
void StartTickLogFromEnvironment(TTimerService& timers);
