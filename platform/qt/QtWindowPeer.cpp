// The Qt window peer: a top-level widget over the framework's backing surface, handing its input to the
// framework, its pixels to the presenter, and placed on the screen where the window system allows.
#include "platform/qt/QtWindowPeer.h"

#include "platform/qt/QtAccessible.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtPresenter.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtWindowWatch.h"
#include "platform/qt/QtX11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
TRect ToTRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }

// A view of a surface as a QImage over the same pixels: 0xFFRRGGBB words are exactly Format_RGB32.
QImage WrapReadOnly(const TSurface& s) {
    return QImage(reinterpret_cast<const uchar*>(s.Pixels().data()), s.Width(), s.Height(),
                  static_cast<qsizetype>(s.Width()) * 4, QImage::Format_RGB32);
}

// ---- The widget ------------------------------------------------------------------------------

class TPeerWidget final : public QWidget {
public:
    TPeerWidget(IWindowSink& sink, const TSurface& backing, TQtPresenter& presenter, Qt::WindowFlags flags)
        : QWidget(nullptr, flags), FSink(&sink), FBacking(&backing), FPresenter(&presenter) {
        // Every pixel comes from the backing surface: Qt must neither erase nor fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Moves without a button held matter too (the buttons light up under the mouse).
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        if (OnX11()) {
            FX11Watch = std::make_unique<TX11Watch>(
                [this](std::uint32_t window) {
                    if (!FSink || FNativeGone || window != internalWinId()) return;
                    FNativeGone = true;
                    // Told from the next turn of the loop, not from inside Qt's event reading.
                    QMetaObject::invokeMethod(this, [this] { if (FSink) FSink->PeerDestroyed(); }, Qt::QueuedConnection);
                },
                [this](const TX11Press& press) {
                    if (press.Window != internalWinId() || !FSink || FInputEnabled) return;
                    QMetaObject::invokeMethod(
                        this, [press] { BringModalDialogBack(press.Time, press.Window); }, Qt::QueuedConnection);
                });
        }
    }

    // The peer is gone: from now on nothing reaches the sink and the backing is not touched.
    void Detach() {
        FSink = nullptr;
        FBacking = nullptr;
        FPresenter = nullptr;
    }
    // True while one of this widget's own event handlers is on the stack.
    bool InHandler() const { return FDepth > 0; }

    void SetInputEnabled(bool enabled) { FInputEnabled = enabled; }
    bool InputEnabled() const { return FSink && FInputEnabled; }

    // The window is on a screen of another ratio than its backing was made for: the framework makes
    // the backing again, and everything is painted afresh at the new ratio.
    void FollowPixelRatio() {
        const qreal ratio = devicePixelRatioF();
        if (!FSink || ratio == FRatio) return;
        FRatio = ratio;
        FDirty += rect();
        FSink->PeerScaleChanged(ratio);
        update();
    }
    qreal PixelRatio() const { return FRatio; }

    TQtPlacement& Placement() { return FPlacement; }

    // The title in the window's title bar, task bar entry and legacy property alike.
    void SetTitle(const QString& title) {
        setWindowTitle(title);
        // Qt rewrites the legacy property whenever it creates the window; until then this waits for showEvent.
        if (testAttribute(Qt::WA_WState_Created))
            SetLegacyTitle(static_cast<std::uint32_t>(internalWinId()), title.toStdString());
    }

    // Hands the drag in progress to the window system (Wayland): it moves the window while the button
    // stays down, and the button's release goes to it, never to us. For the framework the press ends
    // here, once the handler that asked has returned; until then further asks are the same drag.
    void StartSystemMove() {
        if (FHandedOver || !windowHandle() || !windowHandle()->startSystemMove()) return;
        FHandedOver = true;
        QMetaObject::invokeMethod(this, [this, pos = FLastMousePos, buttons = FLastButtons] {
            FHandedOver = false;
            for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
                TMouseButton button;
                if (!(buttons & b) || !qtinput::ButtonOf(b, button)) continue;
                // The release handler may have closed the window.
                if (!FSink) return;
                FSink->PeerMouseUp(button, qtinput::ModifierState(QGuiApplication::keyboardModifiers()), pos);
            }
        }, Qt::QueuedConnection);
    }

    void Present(const QRect& r) {
        if (FPresenter) FPresenter->Present(*this, r);
    }

    void Invalidate(const QRect& r) {
        const QRect clipped = r & rect();
        if (clipped.isEmpty()) return;
        FDirty += clipped;
        update(clipped);
    }

protected:
    bool event(QEvent* e) override {
        // This one deletes the widget: nothing of ours may run after it.
        if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);
        ++FDepth;
        struct TLeave {
            int& Depth;
            ~TLeave() { --Depth; }
        } leave{FDepth};
        // Activated while a modal dialog blocks it (its taskbar entry, the window manager's switcher, or
        // a click where the compositor decides the focus, as on Wayland): the dialog comes forward instead.
        if (e->type() == QEvent::WindowActivate && FSink && !FInputEnabled)
            QMetaObject::invokeMethod(this, [] { BringModalDialogBack(); }, Qt::QueuedConnection);
        // Moved to a screen of another ratio: the next paint follows it.
        if (e->type() == QEvent::ScreenChangeInternal) update();
        if (qtinput::IsInputEvent(e->type()) && (!FSink || !FInputEnabled)) {
            // A disabled window swallows its input but keeps painting.
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            // Straight to us: QWidget::event would turn Tab into a focus move first.
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
        return QWidget::event(e);
    }

    bool focusNextPrevChild(bool) override { return false; }

    void focusOutEvent(QFocusEvent* e) override {
        FKeys.FocusOut();
        QWidget::focusOutEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override {
        FKeys.FocusIn();
        QWidget::focusInEvent(e);
        // From the next turn of the loop: Qt tells readers of the window's own focus after this handler.
        QMetaObject::invokeMethod(this, [this] { if (FSink) FSink->PeerFocused(); }, Qt::QueuedConnection);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // The window system wants the window's picture again (uncovered, restored, mapped anew): the
        // framework paints it as it does on an invalidation, never from an old copy.
        if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
            Invalidate(rect());
        return QWidget::eventFilter(watched, e);
    }

    void paintEvent(QPaintEvent* e) override {
        FollowPixelRatio();
        if (FSink && !FDirty.isEmpty()) {
            const QRegion hit = e->region() & FDirty;
            if (!hit.isEmpty()) {
                const QRect r = hit.boundingRect();
                // Subtracted first, so a region invalidated again while painting stays dirty.
                FDirty -= r;
                FSink->PeerPaint(ToTRect(r));
            }
        }
        if (!FBacking || FBacking->IsEmpty() || !FPresenter) return;
        // The framework may have resized the backing since the last paint: take its size now.
        const QImage image = WrapReadOnly(*FBacking);
        QPoint offset;
        // Painted through another widget's painter, the paint goes to no surface of its own.
        QPaintDevice* device = sharedPainter() ? nullptr : redirected(&offset);
        TQtPresenter::Paint(*this, device, offset, image, e->region() & rect(), TDeviceScale{FRatio});
    }

    void resizeEvent(QResizeEvent* e) override {
        // Newly uncovered client area has never been painted by the framework.
        const QRegion uncovered = QRegion(rect()) - QRegion(QRect(QPoint(0, 0), e->oldSize()));
        if (!uncovered.isEmpty()) FDirty += uncovered;
        FDirty &= rect();
    }

    void mousePressEvent(QMouseEvent* e) override { Press(e, false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e, true); }

    void mouseMoveEvent(QMouseEvent* e) override {
        NoteMouse(e);
        const qtinput::TMouseTold told = qtinput::MouseOf(Qt::NoButton, e->buttons(), e->modifiers());
        if (FSink) FSink->PeerMouseMove(told.Shift, FLastMousePos);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        const qtinput::TMouseTold told = qtinput::MouseOf(e->button(), e->buttons(), e->modifiers());
        if (FSink && told.Button) FSink->PeerMouseUp(*told.Button, told.Shift, FPlacement.ClientPosOf(*e));
    }

    void keyPressEvent(QKeyEvent* e) override {
        const qtinput::TKeyPressTold told = qtinput::KeyPressOf(e->key(), e->modifiers(), e->text(), FKeys.Press(*e));
        if (told.Vk != 0 && FSink) FSink->PeerKeyDown(told.Vk, told.Shift);
        for (const char32_t ch : told.Chars) {
            // The key-down handler may have closed the window.
            if (!FSink) return;
            FSink->PeerChar(ch, told.Alt, told.Repeat());
        }
    }

    void keyReleaseEvent(QKeyEvent* e) override {
        FKeys.Release(*e);
        const std::optional<qtinput::TKeyReleaseTold> told =
            qtinput::KeyReleaseOf(e->key(), e->modifiers(), e->isAutoRepeat());
        if (told && FSink) FSink->PeerKeyUp(told->Vk, told->Shift);
    }

    void closeEvent(QCloseEvent* e) override {
        // The framework decides whether this hides the window or ends the program.
        e->ignore();
        if (FSink) FSink->PeerCloseRequest();
    }

private:
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        Tell(FPlacement.Moved());
    }

    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        // Qt has just created the window and written its own legacy title; it is mapped after this.
        SetLegacyTitle(static_cast<std::uint32_t>(internalWinId()), windowTitle().toStdString());
        if (windowHandle()) windowHandle()->installEventFilter(this);
        Tell(FPlacement.Shown());
    }

    // Tells the framework where the window system has the window now, with the frame it gave it.
    void Tell(const std::optional<TQtPlacement::TPlaced>& placed) {
        if (FSink && placed) FSink->PeerPlaced(placed->FramePos, placed->Margins);
    }

    // Where the mouse was last seen in the window, and with which buttons held.
    void NoteMouse(const QMouseEvent* e) {
        FLastMousePos = FPlacement.ClientPosOf(*e);
        FLastButtons = e->buttons();
    }

    void Press(QMouseEvent* e, bool doubleClick) {
        NoteMouse(e);
        const qtinput::TMouseTold told = qtinput::MouseOf(e->button(), e->buttons(), e->modifiers(), doubleClick);
        if (FSink && told.Button) FSink->PeerMouseDown(*told.Button, told.Shift, FLastMousePos, doubleClick);
    }

    std::unique_ptr<TX11Watch> FX11Watch;
    bool FNativeGone = false;    // the window system destroyed the window under this widget
    IWindowSink* FSink;          // null once the peer is gone
    const TSurface* FBacking;    // owned by the framework; null once the peer is gone
    TQtPresenter* FPresenter;    // the platform's; null once the peer is gone
    QRegion FDirty;              // client pixels awaiting a framework repaint (PeerPaint)
    qreal FRatio = devicePixelRatioF();  // the ratio the framework was last told, its backing's
    bool FInputEnabled = true;
    TQtKeyRepeats FKeys;
    int FDepth = 0;              // nesting of this widget's event() calls
    TQtPlacement FPlacement{*this};
    TPoint FLastMousePos;        // client position of the last press or move
    Qt::MouseButtons FLastButtons;  // buttons held at the last press or move
    bool FHandedOver = false;    // a drag is with the window system and its release not yet told
};

// ---- The peer --------------------------------------------------------------------------------

class TQtWindowPeer final : public IWindowPeer {
public:
    TQtWindowPeer(IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing,
                  std::function<QFont(const TFontSpec&)> fonts, TQtPresenter& presenter)
        : FKind(spec.Kind), FFonts(std::move(fonts)) {
        Qt::WindowFlags flags;
        if (spec.Kind == TWindowKind::Dialog)
            // A caption with a close box only: no minimise or maximise box, no resizing frame.
            flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint;
        else
            flags = Qt::Window | Qt::FramelessWindowHint;
        FWidget = new TPeerWidget(sink, backing, presenter, flags);  // owned here, released in the destructor
        if (spec.Accessible) QtAccessibleAttach(*FWidget, *spec.Accessible);
        FWidget->setFixedSize(std::max(spec.ClientWidth, 0), std::max(spec.ClientHeight, 0));
        FWidget->SetTitle(QString::fromStdString(spec.Title));
    }

    double PixelRatio() const override { return FWidget ? FWidget->PixelRatio() : 1.0; }

    ~TQtWindowPeer() override {
        if (!FWidget) return;  // the platform has already gone and taken its widgets with it
        QtAccessibleDetach(*FWidget);
        FWidget->Detach();
        FWidget->hide();
        // The peer may be destroyed from inside one of the widget's own handlers (a close request
        // that ends the form): Qt still uses the widget after the handler returns.
        if (FWidget->InHandler())
            FWidget->deleteLater();
        else
            delete FWidget.data();
    }

    QWidget* Widget() const { return FWidget.data(); }

    void AccessibleEvent(int index, TAccessibleEvent event) override {
        if (FWidget) QtAccessibleEvent(*FWidget, index, event);
    }

    void SetTitle(const std::string& title) override {
        if (FWidget) FWidget->SetTitle(QString::fromStdString(title));
    }

    void SetIcon(const TSurface& icon) override {
        if (!FWidget) return;
        if (icon.IsEmpty()) {
            FWidget->setWindowIcon(QIcon());
            return;
        }
        // A copy: the icon must not depend on the surface living on.
        FWidget->setWindowIcon(QIcon(QPixmap::fromImage(WrapReadOnly(icon).copy())));
    }

    void SetClientSize(int width, int height) override {
        if (FWidget) FWidget->setFixedSize(std::max(width, 0), std::max(height, 0));
    }

    void MoveTo(TPoint screenPos) override {
        if (FWidget) FWidget->Placement().MoveFrameTo({screenPos.X, screenPos.Y});
    }

    TPoint Position() const override {
        if (!FWidget) return {};
        const QPoint p = FWidget->pos();
        return {p.x(), p.y()};
    }

    TRect FrameMargins() const override {
        if (!FWidget) return {};
        if (FKind == TWindowKind::Dialog) FWidget->Placement().AskFrameBeforeShowing();
        return FWidget->Placement().Margins();
    }

    void Show() override {
        if (FWidget) FWidget->show();
    }
    void Hide() override {
        if (FWidget) FWidget->hide();
    }
    bool IsShown() const override { return FWidget && FWidget->isVisible(); }

    void SetInputEnabled(bool enabled) override {
        if (FWidget) FWidget->SetInputEnabled(enabled);
    }

    void SetModal(bool modal, IWindowPeer* owner) override {
        if (!FWidget) return;
        FWidget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        // The window manager keeps the dialog above its owner, gives it no taskbar entry and, where it
        // honours the hints, no minimise button. Set before the first map, when window managers read it.
        QWidget* ownerWidget = modal && owner ? QtPeerWidget(*owner) : nullptr;
        FWidget->createWinId();
        if (QWindow* window = FWidget->windowHandle())
            window->setTransientParent(ownerWidget && ownerWidget != FWidget ? ownerWidget->windowHandle() : nullptr);
    }

    void Activate() override {
        if (!FWidget) return;
        FWidget->raise();
        FWidget->activateWindow();
        FWidget->setFocus(Qt::ActiveWindowFocusReason);
    }

    void Invalidate(const TRect& region) override {
        if (FWidget && !region.IsEmpty()) FWidget->Invalidate(ToQRect(region));
    }

    void Present(const TRect& region) override {
        if (!FWidget || region.IsEmpty()) return;
        FWidget->Present(ToQRect(region));
    }

    bool CanPlaceItself() const override { return QtWindowsPlaceThemselves(); }

    void StartSystemMove() override {
        if (FWidget) FWidget->StartSystemMove();
    }

    std::unique_ptr<ITextViewPeer> CreateTextView(IChildSink& sink) override {
        if (!FWidget) throw std::logic_error("A text view needs a window that still exists");
        QPointer<TPeerWidget> window = FWidget;
        return CreateQtTextView(*FWidget, sink, FFonts, [window] { return window && window->InputEnabled(); });
    }

private:
    TWindowKind FKind;
    QPointer<TPeerWidget> FWidget;
    std::function<QFont(const TFontSpec&)> FFonts;  // the platform's faces, for text views
};

}  // namespace

std::unique_ptr<IWindowPeer> CreateQtWindowPeer(IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing,
                                                std::function<QFont(const TFontSpec&)> fonts, TQtPresenter& presenter) {
    return std::make_unique<TQtWindowPeer>(sink, spec, backing, std::move(fonts), presenter);
}

QWidget* QtPeerWidget(IWindowPeer& peer) {
    auto* qt = dynamic_cast<TQtWindowPeer*>(&peer);
    return qt ? qt->Widget() : nullptr;
}
