// The Qt window peer: a top-level widget over the framework's backing surface, its input turned
// into the framework's terms, and its placement on the screen.
#include "platform/qt/QtWindowPeer.h"

#include "platform/qt/QtAccessible.h"
#include "platform/qt/QtGlyphs.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtX11Put.h"

#include <QAbstractNativeEventFilter>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
TRect ToTRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }

TShiftState ButtonState(Qt::MouseButtons b) {
    TShiftState s = 0;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// Wayland does not let a window place itself or tell where it is on the screen.
bool WindowsPlaceThemselves() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;  // extra buttons have no Windows message the program could know
    }
}

// The Windows virtual key code of a Qt key, or 0 for keys the program never meets.
std::uint16_t VirtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    // Qt numbers letters and digits by their upper-case ASCII codes, as Windows does.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    return 0;
}

// A view of a surface as a QImage over the same pixels: 0xFFRRGGBB words are exactly Format_RGB32.
QImage WrapReadOnly(const TSurface& s) {
    return QImage(reinterpret_cast<const uchar*>(s.Pixels().data()), s.Width(), s.Height(),
                  static_cast<qsizetype>(s.Width()) * 4, QImage::Format_RGB32);
}

// Qt does not tell a window that another X client destroyed it (xdotool windowclose, a window
// manager's kill); the X server does, and this watches for it.
class TDestroyWatch final : public QAbstractNativeEventFilter {
public:
    explicit TDestroyWatch(std::function<void(std::uint32_t)> onDestroyed) : FOnDestroyed(std::move(onDestroyed)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        // The X protocol's DestroyNotify event: code 17 (the top bit marks a sent event), the
        // destroyed window's id in bytes 8 to 11.
        const auto* bytes = static_cast<const unsigned char*>(message);
        if ((bytes[0] & 0x7F) != 17) return false;
        std::uint32_t window;
        std::memcpy(&window, bytes + 8, sizeof window);
        FOnDestroyed(window);
        return false;
    }

private:
    std::function<void(std::uint32_t)> FOnDestroyed;
};

// ---- The widget ------------------------------------------------------------------------------

class TPeerWidget final : public QWidget {
public:
    TPeerWidget(IWindowSink& sink, const TSurface& backing, Qt::WindowFlags flags)
        : QWidget(nullptr, flags), FSink(&sink), FBacking(&backing) {
        // Every pixel comes from the backing surface: Qt must neither erase nor fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Moves without a button held matter too (the buttons light up under the mouse).
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            FDestroyWatch = std::make_unique<TDestroyWatch>([this](std::uint32_t window) {
                if (!FSink || FNativeGone || window != internalWinId()) return;
                FNativeGone = true;
                // Told from the next turn of the loop, not from inside Qt's event reading.
                QMetaObject::invokeMethod(this, [this] { if (FSink) FSink->PeerDestroyed(); }, Qt::QueuedConnection);
            });
            QCoreApplication::instance()->installNativeEventFilter(FDestroyWatch.get());
        }
    }

    ~TPeerWidget() override {
        if (FDestroyWatch) QCoreApplication::instance()->removeNativeEventFilter(FDestroyWatch.get());
    }

    // The peer is gone: from now on nothing reaches the sink and the backing is not touched.
    void Detach() {
        FSink = nullptr;
        FBacking = nullptr;
    }
    // True while one of this widget's own event handlers is on the stack.
    bool InHandler() const { return FDepth > 0; }

    void SetInputEnabled(bool enabled) { FInputEnabled = enabled; }
    bool InputEnabled() const { return FSink && FInputEnabled; }

    // The window was asked to move its frame to framePos. Until the window system has done so, mouse
    // positions are worked out from where the window is going to be, not from where the server still
    // has it: a window dragged by hand must not see the same pointer movement twice.
    void ExpectMove(const QPoint& framePos) {
        FRequestedFramePos = framePos;
        FClientOrigin = framePos + (geometry().topLeft() - frameGeometry().topLeft());
    }

    // A frame presented while a frame batch is open: painted when the last batch closes.
    void Gather(const QRect& r);
    void PaintGathered() {
        QRegion region = std::exchange(FGathered, QRegion());
        if (!region.isEmpty()) region = PutStraight(region);
        if (!region.isEmpty()) repaint(region);
    }

    void Invalidate(const QRect& r) {
        const QRect clipped = r & rect();
        if (clipped.isEmpty()) return;
        FDirty += clipped;
        update(clipped);
    }

    // Puts what of region is the backing surface's alone straight onto the X11 window, and returns the
    // rest for Qt to paint: parts awaiting the framework's repaint, parts under child widgets, and all
    // of it when the window is not on screen or cannot take our pixels as they are.
    QRegion PutStraight(const QRegion& region) {
        if (!FBacking || FNativeGone || !windowHandle() || !windowHandle()->isExposed()) return region;
        const auto window = static_cast<std::uint32_t>(internalWinId());
        if (window != FX11Checked) {
            FX11Checked = window;
            FX11Put = TX11WindowPut::ForWindow(window);
        }
        if (!FX11Put) return region;
        const QRegion straight =
            (region & QRect(0, 0, FBacking->Width(), FBacking->Height())) - FDirty - childrenRegion();
        if (straight.isEmpty()) return region;
        for (const QRect& r : straight) FX11Put->Put(FBacking->View(), ToTRect(r));
        FX11Put->Flush();
        return region - straight;
    }

    // Thickness of the frame the window manager put around the client area, on each side.
    TRect Margins() const {
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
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

    bool eventFilter(QObject* watched, QEvent* e) override {
        // The window system wants the window's picture again (uncovered, restored, mapped anew): the
        // framework paints it as it does on an invalidation, never from an old copy.
        if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
            Invalidate(rect());
        return QWidget::eventFilter(watched, e);
    }

    void paintEvent(QPaintEvent* e) override {
        if (FSink && !FDirty.isEmpty()) {
            const QRegion hit = e->region() & FDirty;
            if (!hit.isEmpty()) {
                const QRect r = hit.boundingRect();
                // Subtracted first, so a region invalidated again while painting stays dirty.
                FDirty -= r;
                FSink->PeerPaint(ToTRect(r));
            }
        }
        if (!FBacking || FBacking->IsEmpty()) return;
        // The framework may have resized the backing since the last paint: take its size now.
        const QImage image = WrapReadOnly(*FBacking);
        const QRegion region = e->region() & image.rect();
        if (region.isEmpty() || CopyIntoBackingStore(image, region)) return;
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region) painter.drawImage(r.topLeft(), image, r);
    }

    // Copies region of image row by row into the pixels Qt is about to put on screen, where those are
    // a plain image of 32-bit pixels at one device pixel per ours. Through QPainter every animation
    // frame went through the clipping machinery, and a tall rectangle was split across Qt's thread
    // pool: together about a tenth of the program's CPU while it animates. False where this paint goes
    // anywhere else (a grab into a pixmap, a scaled screen, another depth); QPainter then does the work.
    bool CopyIntoBackingStore(const QImage& image, const QRegion& region) {
        QBackingStore* store = backingStore();
        QPoint offset;
        QPaintDevice* device = redirected(&offset);
        if (!store || !device || device != store->paintDevice() || !offset.isNull() || sharedPainter()) return false;
        if (device->devType() != QInternal::Image) return false;
        auto& target = *static_cast<QImage*>(device);
        // Our pixels are opaque 0xFFRRGGBB words, which all three formats read alike.
        const QImage::Format format = target.format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return false;
        // bits() on a shared image would detach it and the copy would never reach the screen.
        if (target.devicePixelRatio() != 1.0 || !target.isDetached()) return false;
        if (!target.rect().contains(region.boundingRect())) return false;
        for (const QRect& r : region) {
            const auto rowBytes = static_cast<std::size_t>(r.width()) * 4;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(target.scanLine(y) + r.left() * 4, image.constScanLine(y) + r.left() * 4, rowBytes);
        }
        return true;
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
        if (FSink) FSink->PeerMouseMove(ShiftOf(e), PosOf(e));
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        TMouseButton button;
        if (FSink && ButtonOf(e->button(), button)) FSink->PeerMouseUp(button, ShiftOf(e), PosOf(e));
    }

    void keyPressEvent(QKeyEvent* e) override {
        const int key = e->key();
        TShiftState shift = qtinput::ModifierState(e->modifiers());
        if (key == Qt::Key_Backtab) shift |= ssShift;
        const std::uint16_t vk = VirtualKeyOf(key);
        if (vk != 0 && FSink) FSink->PeerKeyDown(vk, shift);

        const bool alt = (e->modifiers() & Qt::AltModifier) != 0;
        QString text = e->text();
        if (text.isEmpty() && alt) {
            // With Alt held some keyboards give no text. Qt numbers the keys of printable Latin-1
            // characters by the character itself (letters in upper case), which is the key's text.
            if (key >= 0x20 && key <= 0xFF && QChar::isPrint(static_cast<char32_t>(key))) {
                const QChar ch(key);
                text = (shift & ssShift) ? ch.toUpper() : ch.toLower();
            }
        }
        for (char32_t ch : text.toUcs4()) {
            // The key-down handler may have closed the window.
            if (!FSink) return;
            if (QChar::isPrint(ch)) FSink->PeerChar(ch, alt);
        }
    }

    void keyReleaseEvent(QKeyEvent* e) override {
        // Windows repeats only the key-down while a key is held; X11 pairs each repeat with a release.
        if (e->isAutoRepeat()) return;
        const std::uint16_t vk = VirtualKeyOf(e->key());
        if (vk == 0 || !FSink) return;
        TShiftState shift = qtinput::ModifierState(e->modifiers());
        if (e->key() == Qt::Key_Backtab) shift |= ssShift;
        FSink->PeerKeyUp(vk, shift);
    }

    void closeEvent(QCloseEvent* e) override {
        // The framework decides whether this hides the window or ends the program.
        e->ignore();
        if (FSink) FSink->PeerCloseRequest();
    }

private:
    TPoint PosOf(const QMouseEvent* e) const {
        // Where windows cannot say where they are (Wayland), only the window-relative position is known.
        const QPoint p = FPlacesItself ? e->globalPosition().toPoint() - FClientOrigin : e->position().toPoint();
        return {p.x(), p.y()};
    }

    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        // Outside a drag the window system has the last word (it may also have kept the window on screen).
        if (FRequestedFramePos && (pos() == *FRequestedFramePos || QGuiApplication::mouseButtons() == Qt::NoButton))
            FRequestedFramePos.reset();
        // Moves of the window system's own (a dialog dragged by its caption) count once ours are done.
        if (!FRequestedFramePos) Placed();
    }

    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (windowHandle()) windowHandle()->installEventFilter(this);
        if (!FRequestedFramePos) Placed();
    }

    // Tells the framework where the window system has the window now, with the frame it gave it.
    void Placed() {
        FClientOrigin = mapToGlobal(QPoint(0, 0));
        // Where windows cannot say where they are (Wayland), the framework keeps its own idea.
        if (!FSink || !FPlacesItself || !isVisible()) return;
        const QPoint frame = frameGeometry().topLeft();
        FSink->PeerPlaced({frame.x(), frame.y()}, Margins());
    }
    static TShiftState ShiftOf(const QMouseEvent* e) { return qtinput::ModifierState(e->modifiers()) | ButtonState(e->buttons()); }

    void Press(QMouseEvent* e, bool doubleClick) {
        TMouseButton button;
        if (!FSink || !ButtonOf(e->button(), button)) return;
        const TShiftState shift = ShiftOf(e) | (doubleClick ? ssDouble : 0);
        FSink->PeerMouseDown(button, shift, PosOf(e), doubleClick);
    }

    std::unique_ptr<TDestroyWatch> FDestroyWatch;
    bool FNativeGone = false;    // the window system destroyed the window under this widget
    IWindowSink* FSink;          // null once the peer is gone
    const TSurface* FBacking;    // owned by the framework; null once the peer is gone
    QRegion FDirty;              // client pixels awaiting a framework repaint (PeerPaint)
    QRegion FGathered;           // presented in an open frame batch, not yet on screen
    std::uint32_t FX11Checked = 0;             // the native window FX11Put was made for (or found unfit)
    std::unique_ptr<TX11WindowPut> FX11Put;    // null: frames go through Qt's backing store
    bool FInputEnabled = true;
    int FDepth = 0;              // nesting of this widget's event() calls
    const bool FPlacesItself = WindowsPlaceThemselves();
    std::optional<QPoint> FRequestedFramePos;  // a move we asked for and the window system has not made yet
    QPoint FClientOrigin;        // screen position of the client area's top-left corner
};

// ---- Frame batches ---------------------------------------------------------------------------

int GOpenFrameBatches = 0;                     // presents are gathered while one is open
std::vector<QPointer<TPeerWidget>> GGathered;  // widgets with gathered frames, each once

void TPeerWidget::Gather(const QRect& r) {
    if (FGathered.isEmpty()) GGathered.push_back(this);
    FGathered += r;
}

void PaintGatheredFrames() {
    std::vector<QPointer<TPeerWidget>> widgets;
    widgets.swap(GGathered);
    for (const QPointer<TPeerWidget>& widget : widgets)
        if (widget) widget->PaintGathered();
}

// ---- The peer --------------------------------------------------------------------------------

class TQtWindowPeer final : public IWindowPeer {
public:
    TQtWindowPeer(IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing)
        : FGlyphs(dynamic_cast<TQtGlyphRenderer*>(spec.Glyphs)) {
        Qt::WindowFlags flags;
        if (spec.Kind == TWindowKind::Dialog)
            // A caption with a close box only: no minimise or maximise box, no resizing frame.
            flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint;
        else
            flags = Qt::Window | Qt::FramelessWindowHint;
        FWidget = new TPeerWidget(sink, backing, flags);  // owned here, released in the destructor
        if (spec.Accessible) QtAccessibleAttach(*FWidget, *spec.Accessible);
        FWidget->setFixedSize(std::max(spec.ClientWidth, 0), std::max(spec.ClientHeight, 0));
        FWidget->setWindowTitle(QString::fromStdString(spec.Title));
    }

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
        if (FWidget) FWidget->setWindowTitle(QString::fromStdString(title));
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
        if (!FWidget) return;
        FWidget->ExpectMove({screenPos.X, screenPos.Y});
        FWidget->move(screenPos.X, screenPos.Y);
    }

    TPoint Position() const override {
        if (!FWidget) return {};
        const QPoint p = FWidget->pos();
        return {p.x(), p.y()};
    }

    TRect FrameMargins() const override { return FWidget ? FWidget->Margins() : TRect{}; }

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

    void SetModal(bool modal) override {
        if (FWidget) FWidget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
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
        if (GOpenFrameBatches > 0) FWidget->Gather(ToQRect(region));
        else FWidget->update(ToQRect(region));
    }

    bool CanPlaceItself() const override { return WindowsPlaceThemselves(); }

    void StartSystemMove() override {
        if (FWidget && FWidget->windowHandle()) FWidget->windowHandle()->startSystemMove();
    }

    std::unique_ptr<ITextViewPeer> CreateTextView(IChildSink& sink) override {
        if (!FWidget) throw std::logic_error("A text view needs a window that still exists");
        if (!FGlyphs) throw std::logic_error("A text view needs the window to be made with the Qt glyph renderer");
        QPointer<TPeerWidget> window = FWidget;
        return CreateQtTextView(
            *FWidget, sink, [glyphs = FGlyphs](const TFontSpec& font) { return glyphs->Font(font); },
            [window] { return window && window->InputEnabled(); });
    }

private:
    QPointer<TPeerWidget> FWidget;
    TQtGlyphRenderer* FGlyphs;  // the application's, which outlives its windows; null: no text views
};

}  // namespace

std::unique_ptr<IWindowPeer> CreateQtWindowPeer(IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing) {
    return std::make_unique<TQtWindowPeer>(sink, spec, backing);
}

QWidget* QtPeerWidget(IWindowPeer& peer) {
    auto* qt = dynamic_cast<TQtWindowPeer*>(&peer);
    return qt ? qt->Widget() : nullptr;
}

TQtFrameBatch::TQtFrameBatch() { ++GOpenFrameBatches; }

TQtFrameBatch::~TQtFrameBatch() {
    // Closed before painting: whatever the framework presents while it paints goes the usual way.
    if (--GOpenFrameBatches == 0) PaintGatheredFrames();
}

TQtFrameBatchPause::TQtFrameBatchPause() : FPaused(std::exchange(GOpenFrameBatches, 0)) {
    if (FPaused > 0) PaintGatheredFrames();
}

TQtFrameBatchPause::~TQtFrameBatchPause() { GOpenFrameBatches = FPaused; }
