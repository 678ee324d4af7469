// The program's three windows in the order that makes the portrait window the main window.
#include "forms/ProgramForms.h"

#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Application.h"

void CreateProgramForms(TApplication& application) {
    // Closing the main window ends the program, and the main window is the first form created.
    application.CreateForm(SmiraForm);
    application.CreateForm(Venovani);
    application.CreateForm(Usmevy);
}
