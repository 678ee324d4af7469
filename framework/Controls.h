// Controls: the visual components. Graphic controls paint on their parent; windowed ones can take the
// keyboard focus and hold other controls.
#pragma once

#include "framework/Accessible.h"
#include "framework/Component.h"
#include "framework/Graphics.h"
#include "framework/Messages.h"
#include "framework/Platform.h"
#include "framework/Set.h"
#include "framework/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using TObject = TComponent;
class TWinControl;
class TCustomForm;
class TControl;

enum class TControlStyleFlag {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents
};
using enum TControlStyleFlag;
using TControlStyle = TSet<TControlStyleFlag>;

enum class TControlStateFlag { csLButtonDown, csClicked, csFocusing, csCreating };
using enum TControlStateFlag;
using TControlState = TSet<TControlStateFlag>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TDragMode { dmManual, dmAutomatic };
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crDrag = -12;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// What a windowed control wants of the keys the form would otherwise treat as dialog keys.
constexpr unsigned DLGC_WANTARROWS = 0x0001;
constexpr unsigned DLGC_WANTTAB = 0x0002;
constexpr unsigned DLGC_WANTALLKEYS = 0x0004;
constexpr unsigned DLGC_WANTCHARS = 0x0080;

// The canvas of a control: draws into its form's backing surface at the control's place, clipped to it.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl& control) : FControl(control) {}
    TDrawTarget Target() override;
    void Changed(const TRect& surfaceRect) override;
    // While the form paints, drawing is limited to the region being repainted.
    void BeginPaint(const TRegion& formClip) { FPaintClip = formClip; }
    void EndPaint() { FPaintClip.reset(); }
    bool Painting() const { return FPaintClip.has_value(); }

private:
    TControl& FControl;
    std::optional<TRegion> FPaintClip;
};

class TControl : public TComponent, public TAccessibleObject {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    // A control's own coordinates start at its top-left corner; a form's are those of its window's
    // client area. Every conversion between the two, at any depth of parents, goes through these.
    TPoint ClientToForm(TPoint p) const;
    TRect ClientToForm(const TRect& r) const;
    TPoint FormToClient(TPoint p) const;

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    TControlStyle& ControlStyle() { return FControlStyle; }
    const TControlStyle& ControlStyle() const { return FControlStyle; }
    TControlState& ControlState() { return FControlState; }

    // The control's text: the caption of labels, buttons and forms.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& text);
    void SetName(const std::string& name) override;

    TFont& Font() { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);

    // Properties the framework keeps but does not act on (no hints, drag and drop or popup menus here).
    TCursor Cursor = crDefault;
    TCursor DragCursor = crDrag;
    TDragMode DragMode = dmManual;
    std::string Hint;
    bool ShowHint = false;
    bool ParentShowHint = true;
    int HelpContext = 0;
    TComponent* PopupMenu = nullptr;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;

    // What a screen reader is told about the control (framework/Accessible.cpp): the role a form gives
    // it, arNone for decoration; the caption as name unless AccessibleName is set.
    TAccessibleRole AccessibleRole = arNone;
    std::string AccessibleName;
    const std::string& AccessibleDescription() const { return FAccessibleDescription; }
    void SetAccessibleDescription(const std::string& description);
    TAccessibleFacts AccessibleFacts() const override;
    void AccessibleAction() override { Click(); }
    TCustomForm* AccessibleForm() const override;

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // Asks for a repaint of the control's rectangle at the next turn of the event loop.
    void Invalidate();
    // Repaints the control's rectangle now.
    void Repaint();

    std::intptr_t Perform(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);
    virtual void WndProc(TMessage& message);

    // Mouse capture: while set, every mouse event of the form goes to this control.
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    virtual bool IsWindowed() const { return false; }
    TCustomForm* Form() const;

    // Mouse input as the form hands it over: applies capture and click rules, then the handlers above.
    void HandleMouseDown(TMouseButton button, TShiftState shift, TPoint pos, bool doubleClick);
    void HandleMouseMove(TShiftState shift, TPoint pos);
    void HandleMouseUp(TMouseButton button, TShiftState shift, TPoint pos);

    // The parent's font changed: a control with ParentFont takes it over.
    void ParentFontChanged();

    // Paints the control into its form's backing surface (called by the form's repaint).
    virtual void PaintControl(const TRegion& formClip) { (void)formClip; }

protected:
    virtual void CMTextChanged(TMessage& message);
    virtual void CMFontChanged(TMessage& message);
    virtual void CMEnabledChanged(TMessage& message);
    virtual void CMVisibleChanged(TMessage& message);
    virtual void CMColorChanged(TMessage& message);
    virtual void CMDialogKey(TMessage& message);
    virtual void CMDialogChar(TMessage& message);
    virtual void CMFocusChanged(TMessage& message);
    virtual void CNCommand(TMessage& message);
    void ParentColorChanged();
    // Stores the bounds without asking for any repaint (a form moving on the screen repaints nothing).
    void SetBoundsQuietly(int left, int top, int width, int height) {
        FLeft = left;
        FTop = top;
        FWidth = width;
        FHeight = height;
    }

private:
    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    std::string FText;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clSilver;
    bool FParentColor = true;
    bool FUpdatingFromParent = false;
    std::string FAccessibleDescription;
};

// Finds the form at the top of the control's chain of parents, or nullptr.
TCustomForm* GetParentForm(const TControl* control);
// True when ch, ignoring case, is the character after the first single "&" in caption.
bool IsAccel(char32_t ch, const std::string& caption);

class TWinControl : public TControl, public IChildSink {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;

    bool IsWindowed() const override { return true; }
    const std::vector<TControl*>& Controls() const { return FControls; }
    int ControlCount() const { return static_cast<int>(FControls.size()); }

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop = false;

    // Whether this control holds the keyboard focus (its form is active and focuses it).
    bool Focused() const;
    virtual bool CanFocus() const;
    void SetFocus();
    // A control has a window once its form's window exists.
    bool HandleAllocated() const;
    // Offers message to every child in order until one sets a non-zero Result.
    void Broadcast(TMessage& message);

    // Which dialog keys and characters the control takes for itself (DLGC_ flags).
    virtual unsigned DialogCode() const { return 0; }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    virtual void KeyDown(std::uint16_t& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    virtual void KeyUp(std::uint16_t& key, TShiftState shift);

    // Framework internals for the child list.
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    std::vector<TWinControl*> TabList() const;

    // Native child windows. Most windowed controls draw on their form's surface; one that needs a
    // window of the toolkit (a text view) gets it when its form's window exists, and keeps it as long
    // as it stays on that form. These make or drop the native windows of this control and of every
    // windowed control inside it.
    void CreateNativeWindows(IWindowPeer& window);
    void DestroyNativeWindows();
    IChildPeer* NativePeer() const { return FNativePeer.get(); }

protected:
    // Makes this control's native window, or returns nullptr for a control that draws itself.
    virtual std::unique_ptr<IChildPeer> CreateNativePeer(IWindowPeer& window, IChildSink& sink) {
        (void)window;
        (void)sink;
        return nullptr;
    }
    void CMDialogKey(TMessage& message) override;
    void CMDialogChar(TMessage& message) override;
    void CMFocusChanged(TMessage& message) override;
    void CMFontChanged(TMessage& message) override;
    void CMEnabledChanged(TMessage& message) override;
    void CMVisibleChanged(TMessage& message) override;

private:
    // Brings the native windows of this control and those inside it up to date: place, visibility,
    // enabled state (a native window shows only while every control around it is visible).
    void UpdateNativePlacement();
    // IChildSink
    void ChildKeyDown(std::uint16_t vk, TShiftState shift) override;
    void ChildFocused() override;

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    std::unique_ptr<IChildPeer> FNativePeer;
};

// A control without a window: it paints on its parent's surface.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    TCanvas& Canvas() { return FCanvas; }
    virtual void Paint() {}
    void PaintControl(const TRegion& formClip) override;

private:
    TControlCanvas FCanvas;
};

// A windowed control that paints itself through a canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    TCanvas& Canvas() { return FCanvas; }
    virtual void Paint() {}
    void PaintControl(const TRegion& formClip) override;

private:
    TControlCanvas FCanvas;
};
