// A top-level window in the page: a canvas showing the backing surface, in a frame with a caption bar for dialogs.
#pragma once

#include "framework/Platform.h"

#include <memory>
#include <vector>

class TWebPlatform;

class TWebWindowPeer final : public IWindowPeer {
public:
    TWebWindowPeer(TWebPlatform& platform, IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing);
    ~TWebWindowPeer() override;

    void SetTitle(const std::string& title) override;
    void SetIcon(const TSurface& icon) override;
    void SetClientSize(int width, int height) override;
    // The browser's device pixels per CSS pixel times the scale the page shows the windows at to fit.
    double PixelRatio() const override { return FRatio; }
    void MoveTo(TPoint screenPos) override;
    TPoint Position() const override { return FPos; }
    TRect FrameMargins() const override;
    void Show() override;
    void Hide() override;
    bool IsShown() const override { return FShown; }
    void SetInputEnabled(bool enabled) override;
    // The page keeps a modal dialog in front of every other window, so the owner needs no tie of its own.
    void SetModal(bool modal, IWindowPeer* owner) override;
    void Activate() override;
    void Invalidate(const TRect& region) override;
    void Present(const TRect& region) override;
    bool CanPlaceItself() const override { return true; }
    void StartSystemMove() override {}
    std::unique_ptr<ITextViewPeer> CreateTextView(IChildSink& sink) override;
    void AccessibleEvent(int index, TAccessibleEvent event) override;

    int Id() const { return FId; }
    IWindowSink& Sink() { return FSink; }
    // The window system moved the window (a dialog dragged by its caption).
    void Placed(TPoint pos);
    // A screen reader pressed the mirror of child index.
    void AccessibleAction(int index);
    // The page's ratio changed (another screen or zoom, or the windows shown smaller to fit): tells the
    // program when it differs from the one its backing has.
    void FollowPixelRatio(double ratio);
    // Runs the framework's repaint of what was invalidated and puts it on screen.
    void PaintPending();

private:
    // Brings the page's mirror of the window's objects in step with what the program says of them;
    // announced: the live child whose message is to be read out now (AccessibleNowhere: none).
    void MirrorAccessible(int announced = AccessibleNowhere);

    TWebPlatform& FPlatform;
    IWindowSink& FSink;
    const TSurface& FBacking;
    TWindowSpec FSpec;
    int FId = 0;
    TSize FClient;
    double FRatio = 1.0;
    TPoint FPos;
    bool FShown = false;
    TRect FPending;
    std::vector<std::uint8_t> FScratch;  // RGBA of the region on its way to the canvas
};
