// The program's windows on the Win32 backend, made and looked at behind names that stay clear of
// windows.h (the framework names some things as Windows does), for the screen reader test.
#pragma once

#include "framework/Platform.h"

#include <string>

// The platform every test uses, made by main() before the tests run.
IPlatform& TestPlatform();

enum class TTestWindow { Main, Jokes, Dedication };

// Makes the application and its forms and shows the main window; StopProgram frees them.
void StartProgram();
void StopProgram();
IWindowPeer& PeerOf(TTestWindow window);
bool IsShown(TTestWindow window);
// 1 when the dialog was closed by its button.
int ModalResultOf(TTestWindow window);
bool ProgramEnded();
// The aphorism on show and the dedication, as a reader should hear them.
std::string QuoteRead();
std::string DedicationRead();
// The bounds of the control with this component name in its window's client area.
TRect ControlBounds(TTestWindow window, const std::string& name);
