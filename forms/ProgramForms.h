// The program's three windows, created in their fixed order: the first one created is the main window.
#pragma once

class TApplication;

// Creates SmiraForm (the main window), then Venovani, then Usmevy, all hidden, as the program starts.
void CreateProgramForms(TApplication& application);
