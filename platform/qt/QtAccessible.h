// The framework's accessible objects as Qt accessible interfaces, which Qt hands on to AT-SPI.
#pragma once

#include "framework/AccessibleFacts.h"

class QWidget;

// From now on widget's accessible interface tells what source says: the window's role and name, and
// the source's objects as its children. Call it right after making the widget, before anything asks
// for its interface (Qt keeps the first interface it makes).
void QtAccessibleAttach(QWidget& widget, IAccessibleSource& source);
// The source is going away: the widget's tree falls silent and its children become invalid.
void QtAccessibleDetach(QWidget& widget);
// Tells the screen reader about a change of child index of the widget's source (-1: the window).
void QtAccessibleEvent(QWidget& widget, int index, TAccessibleEvent event);
