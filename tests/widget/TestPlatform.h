// The one Qt platform (offscreen) that every widget test shares, and waiting on its event loop.
#pragma once

#include "platform/qt/QtPlatform.h"

#include <functional>

// Valid for the whole test run. Tests must destroy the windows they create before they end.
TQtPlatform& TestPlatform();
// That platform's Liberation Sans renderer, which the program's application objects get.
IGlyphRenderer& TestGlyphs();

// Whether QT_NO_GLIB was in the environment before the platform was made (the run chose its event loop).
bool EventLoopChosenByTheRun();

// Runs the platform's own loop until done() holds; a safety limit turns a hung loop into a failure
// instead of a hung suite. Returns whether done() held.
bool RunUntil(const std::function<bool()>& done, int limitMs = 5000);

// Runs the loop for ms milliseconds: only for showing that something does not happen by then.
void RunPast(int ms);
