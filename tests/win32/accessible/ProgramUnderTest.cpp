// The program's forms for the screen reader test, made on the Win32 platform as the program makes them.
#include "tests/win32/accessible/ProgramUnderTest.h"

#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Accessible.h"
#include "tests/support/TestResources.h"
#include "tests/win32/support/OnePlatform.h"
#include "platform/win32/Win32Platform.h"

#include <memory>
#include <stdexcept>

namespace {

// Empty except between StartProgram and StopProgram; ProgramEnded dereferences it unchecked, so it
// may be called only in between.
std::unique_ptr<TApplication> GApp;

// Reads the form's global pointer at each call instead of keeping a copy, so after another
// StartProgram the newly made form is found.
TCustomForm* FormOf(TTestWindow window) {
    switch (window) {
        case TTestWindow::Main: return SmiraForm;
        case TTestWindow::Jokes: return Usmevy;
        case TTestWindow::Dedication: return Venovani;
    }
    return nullptr;
}

}  // namespace

IPlatform& TestPlatform() { return Win32TestPlatform(); }

// The application comes first because the forms are created from it. Only the main window is shown
// here; the tests open the two dialogs through its links.
void StartProgram() {
    GApp = std::make_unique<TApplication>(TestPlatform(), TestPlatform().Glyphs(), TestResources(), "C:\\Smiralum\\Smiralum.exe");
    CreateProgramForms(*GApp);
    SmiraForm->Show();
}

void StopProgram() { GApp.reset(); }

// A missing form and a form still without a peer both end in the exception, so the returned
// reference is never made from null.
IWindowPeer& PeerOf(TTestWindow window) {
    TCustomForm* form = FormOf(window);
    if (!form || !form->Peer()) throw std::logic_error("the window has not been made");
    return *form->Peer();
}

// Unlike PeerOf, this and the accessors below use the form pointer unchecked, so the forms must
// exist.
bool IsShown(TTestWindow window) { return FormOf(window)->Visible(); }
int ModalResultOf(TTestWindow window) { return FormOf(window)->ModalResult(); }
bool ProgramEnded() { return GApp->Terminated(); }
std::string QuoteRead() { return AccessibleText(SmiraForm->QuoteText(), false); }
std::string DedicationRead() { return AccessibleText(Venovani->Label1->Caption()); }

// The first control with a matching name wins. Bounds are logical: at 192 DPI the caller scales
// them by 2 itself.
TRect ControlBounds(TTestWindow window, const std::string& name) {
    for (TControl* c : FormOf(window)->Controls())
        if (c->Name() == name) return c->BoundsRect();
    throw std::logic_error("no control " + name);
}
