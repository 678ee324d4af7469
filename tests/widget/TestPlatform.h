// The one Qt platform (offscreen) that every widget test shares; main.cpp creates it.
#pragma once

#include "platform/qt/QtPlatform.h"

// Valid for the whole test run. Tests must destroy the windows they create before they end.
TQtPlatform& TestPlatform();
