// The application object: its title, icon, forms, event loop and default exception handler.
#include "framework/Application.h"

#include "framework/Forms.h"
#include "framework/Resources.h"

#include <cctype>
#include <stdexcept>

TApplication* Application = nullptr;

TApplication::TApplication(IPlatform& platform, IGlyphRenderer& glyphs, const TResources& resources,
                           std::string_view exePath, TSeedSource seeds)
    : TComponent(nullptr), FPlatform(platform), FResources(resources), FTimers(platform), FGlyphs(glyphs),
      FSeeds(std::move(seeds)),
      FTitle(TitleFromExecutable(exePath)) {
    // Forms, timers and canvases all reach the one application through Application.
    if (Application) throw std::logic_error("A second application object cannot be made: one exists already");
    FIcon = std::make_unique<TSurface>(resources.Icon("MAINICON"));
    Application = this;
}

TApplication::~TApplication() {
    DestroyComponents();
    Application = nullptr;
}

std::string TApplication::TitleFromExecutable(std::string_view exePath) {
    const std::size_t slash = exePath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? exePath : exePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

void TApplication::AddForm(TCustomForm* form) {
    FForms.push_back(form);
    if (!FMainForm) FMainForm = form;
}

void TApplication::Run() {
    if (FMainForm) Guarded([this] { FMainForm->Show(); });
    FPlatform.RunLoop([this] { return !FTerminated; });
}

void TApplication::Terminate() {
    FTerminated = true;
    FPlatform.WakeUp();
}

void TApplication::HandleException(const std::exception& e) {
    // The box stays in front of the window the user was working in, which takes no input until it is closed.
    IWindowPeer* owner = FActiveForm && FActiveForm->Visible() ? FActiveForm->Peer() : nullptr;
    FPlatform.ShowError(FTitle, e.what(), owner);
}
