// The application object: owns the forms, runs the event loop and handles escaped exceptions.
#pragma once

#include "framework/Component.h"
#include "framework/Platform.h"
#include "framework/Resources.h"
#include "framework/TimerService.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TControl;
class TCustomForm;

// Where the program's random numbers start: asked once for each generator.
using TSeedSource = std::function<std::uint32_t()>;

class TApplication : public TComponent {
public:
    // The program block hands in what it has: the platform, the text renderer and the built-in resources
    // (all three borrowed: they outlive the application) and the seeds (it takes the time of day); without
    // seeds every seed is 1, and every run mixes alike. exePath gives the title: the file name without its
    // folder, cut at the first dot, every letter after the first in lower case.
    TApplication(IPlatform& platform, IGlyphRenderer& glyphs, const TResources& resources, std::string_view exePath,
                 TSeedSource seeds = nullptr);
    ~TApplication() override;

    template <typename T>
    void CreateForm(T*& reference) {
        T* form = Make<T>();
        reference = form;
        AddForm(form);
        form->AfterConstruction();
    }
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    TCustomForm* MainForm() const { return FMainForm; }
    const std::string& Title() const { return FTitle; }
    const TSurface* Icon() const { return FIcon.get(); }

    IPlatform& Platform() { return FPlatform; }
    const TResources& Resources() const { return FResources; }
    // The text renderer every canvas measures and draws with, lent to them while the application lives.
    IGlyphRenderer& Glyphs() { return FGlyphs; }
    TTimerService& Timers() { return FTimers; }
    // A seed for a new random number generator.
    std::uint32_t NewSeed() { return FSeeds ? FSeeds() : 1u; }
    // The default handler for an exception that escapes an event handler: shows it and carries on.
    void HandleException(const std::exception& e);
    TCustomForm* ActiveForm() const { return FActiveForm; }
    void SetActiveForm(TCustomForm* form) { FActiveForm = form; }
    const std::vector<TCustomForm*>& Forms() const { return FForms; }
    // Remembers the control a mouse press went to (null: none of ours); true when the press before it
    // went to the same control. Only compared, never followed: the control may be gone since.
    bool NotePress(const TControl* target) { return std::exchange(FLastPressTarget, target) == target; }

    static std::string TitleFromExecutable(std::string_view exePath);

private:
    void AddForm(TCustomForm* form);
    IPlatform& FPlatform;
    const TResources& FResources;
    TTimerService FTimers;
    IGlyphRenderer& FGlyphs;  // borrowed for the application's life (in the program, the platform's own)
    TSeedSource FSeeds;
    std::string FTitle;
    std::unique_ptr<TSurface> FIcon;
    TCustomForm* FMainForm = nullptr;
    TCustomForm* FActiveForm = nullptr;
    std::vector<TCustomForm*> FForms;
    bool FTerminated = false;
    const TControl* FLastPressTarget = nullptr;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

// Runs fn and hands an exception to the application's default handler instead of letting it unwind
// through the event loop.
template <typename F>
void Guarded(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        if (Application) Application->HandleException(e);
        else throw;
    }
}
