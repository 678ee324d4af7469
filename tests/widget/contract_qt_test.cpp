// The seams' contracts on the Qt backend: offscreen in the widget tests, and on Xvfb at scale 1 and 2
// (widget.contracts_x11*). What is Qt's own lies in the qt_*_test.cpp files.
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtWindowPeer.h"
#include "tests/contract/AccessibleContract.h"
#include "tests/contract/EventLoopContract.h"
#include "tests/contract/GlyphRendererContract.h"
#include "tests/contract/TextViewContract.h"
#include "tests/contract/WindowPeerContract.h"
#include "tests/widget/TestPlatform.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// What the typed contract suites call to act on a Qt window and to look at it. Everything is
// static and starts from the peer's widget; input is sent with sendEvent, which returns only after
// the handlers have run. The state kept between calls is the list in Heard() and the one-time
// result in Listens(), both shared by all windows.
struct TQtBackend {
    static IPlatform& Platform() { return TestPlatform(); }

    // Ends when keepRunning() turns false, giving true, or when the guard fires after limitMs,
    // giving false. After a timeout keepRunning() is not asked again.
    static bool RunLoopWithin(const std::function<bool()>& keepRunning, int limitMs) {
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { timedOut = true; });
        guard.start(limitMs);
        TestPlatform().RunLoop([&] { return !timedOut && keepRunning(); });
        return !timedOut;
    }
    static constexpr bool LoopWaits = true;

    static constexpr bool HasWindowSystem = true;
    // Mouse events go to the widget: the window would want the press that Qt itself makes before a
    // double click (and then hides from widgets) before it passes the release on.
    static void Mouse(IWindowPeer& peer, contract::TMouseAction action, TMouseButton button, TPoint pos, TShiftState held) {
        QWidget* widget = QtPeerWidget(peer);
        const QEvent::Type type = action == contract::TMouseAction::Press         ? QEvent::MouseButtonPress
                                  : action == contract::TMouseAction::DoubleClick ? QEvent::MouseButtonDblClick
                                  : action == contract::TMouseAction::Release     ? QEvent::MouseButtonRelease
                                                                                  : QEvent::MouseMove;
        // Qt names here the button that changed, and a move changes none; the buttons held during
        // a move travel in the separate set below.
        const Qt::MouseButton qtButton = action == contract::TMouseAction::Move ? Qt::NoButton
                                         : button == TMouseButton::mbLeft      ? Qt::LeftButton
                                         : button == TMouseButton::mbRight     ? Qt::RightButton
                                                                               : Qt::MiddleButton;
        // Only what the caller passes in held gets in; the button pressed or released is not
        // added. A left press as Qt reports it therefore needs ssLeft in held, and its release
        // must come without it.
        Qt::MouseButtons buttons;
        if (held & ssLeft) buttons |= Qt::LeftButton;
        if (held & ssRight) buttons |= Qt::RightButton;
        if (held & ssMiddle) buttons |= Qt::MiddleButton;
        Qt::KeyboardModifiers mods;
        if (held & ssShift) mods |= Qt::ShiftModifier;
        if (held & ssCtrl) mods |= Qt::ControlModifier;
        const QPoint at(pos.X, pos.Y);
        QMouseEvent e(type, at, widget->mapToGlobal(at), qtButton, buttons, mods);
        QCoreApplication::sendEvent(widget, &e);
    }
    // Closes through the window's handle, so the request reaches the widget from its window, as a
    // window system's close does. The handle exists only once the native window has been made.
    static void RequestClose(IWindowPeer& peer) { QtPeerWidget(peer)->windowHandle()->close(); }
    // Keys go to the window, as the window system delivers them, so they pass Qt's focus handling.
    static void Key(IWindowPeer& peer, bool press, std::uint16_t vk, TShiftState held, char32_t typed, bool repeat = false) {
        // Stays 0 for a code with no match below. The assertion then leaves only this helper: the
        // test is marked failed but runs on, without the key having been sent.
        int key = 0;
        // Ranges are mapped by their offset, as both sides number them in the same order: 115
        // gives Key_F1 + 3, which is F4, and 38 gives Key_Left + 1, which is Up. Tab with Shift
        // becomes Backtab, the key Qt itself reports for it.
        if (vk == 13) key = Qt::Key_Return;
        else if (vk == 27) key = Qt::Key_Escape;
        else if (vk == 9) key = (held & ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
        else if (vk == 32) key = Qt::Key_Space;
        else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) key = vk;  // Qt's codes are the same
        else if (vk >= 112 && vk <= 123) key = Qt::Key_F1 + (vk - 112);
        else if (vk == 35) key = Qt::Key_End;
        else if (vk >= 37 && vk <= 40) key = Qt::Key_Left + (vk - 37);
        ASSERT_NE(key, 0) << "no Qt key for " << vk;
        Qt::KeyboardModifiers mods;
        if (held & ssShift) mods |= Qt::ShiftModifier;
        if (held & ssCtrl) mods |= Qt::ControlModifier;
        if (held & ssAlt) mods |= Qt::AltModifier;
        // Qt's events for Tab with Shift, and for Alt with a letter, carry no text.
        const QString text = typed && !(held & ssAlt) && key != Qt::Key_Backtab ? QString::fromUcs4(&typed, 1) : QString();
        QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text, repeat);
        QCoreApplication::sendEvent(QtPeerWidget(peer)->windowHandle(), &e);
    }

    static constexpr bool ShowsPixels = true;
    // On X11 read back from the server over the same connection, so after every request sent before;
    // at a device pixel ratio above 1 the logical pixel's first device pixel.
    static TColor Shown(IWindowPeer& peer, int x, int y) {
        const QPixmap grabbed = QGuiApplication::primaryScreen()->grabWindow(QtPeerWidget(peer)->winId());
        // A fixed format without alpha, so that the colour read does not depend on the format the
        // screen grab came in.
        const QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = QtPeerWidget(peer)->devicePixelRatioF();
        // At ratio 2 the logical pixel (10, 5) is read at (20, 10). At 1.5, x = 3 falls at 4.5 and
        // is rounded up to 5, since device pixel 4 is shared with the logical pixel before it.
        const QPoint at(static_cast<int>(std::ceil(x * ratio)), static_cast<int>(std::ceil(y * ratio)));
        if (!image.rect().contains(at)) return RGB(1, 2, 3);  // no such pixel: a colour no test asks for
        return ColorOf(image.pixel(at));
    }
    // The result may be called after the peer is destroyed, because it holds a QPointer to the
    // widget and not the peer. It has to be fetched while the peer still exists.
    static std::function<bool()> Alive(IWindowPeer& peer) {
        return [widget = QPointer<QWidget>(QtPeerWidget(peer))] { return !widget.isNull(); };
    }
    static std::string Title(IWindowPeer& peer) { return QtPeerWidget(peer)->windowTitle().toStdString(); }

    // The reader: the widget's accessible interface, as Qt hands it to AT-SPI.
    static QAccessibleInterface* Window(IWindowPeer& peer) { return QAccessible::queryAccessibleInterface(QtPeerWidget(peer)); }
    // Turns a Qt interface into the contract's own terms. A null interface gives an untouched
    // default object, so a missing child shows up as a failed comparison instead of a crash.
    static contract::TReadObject Read(QAccessibleInterface* iface) {
        // Two Qt roles lead to arStaticText; the asLive flag set below keeps a notification apart
        // from plain text. A role not listed leaves read.Role at its default.
        static const std::pair<QAccessible::Role, TAccessibleRole> Roles[] = {
            {QAccessible::Window, arWindow},       {QAccessible::Dialog, arDialog},
            {QAccessible::Button, arPushButton},   {QAccessible::Link, arLink},
            {QAccessible::StaticText, arStaticText}, {QAccessible::Notification, arStaticText},
            {QAccessible::Graphic, arImage},
        };
        contract::TReadObject read;
        if (!iface) return read;
        for (const auto& [qt, ours] : Roles)
            if (iface->role() == qt) read.Role = ours;
        read.Name = iface->text(QAccessible::Name).toStdString();
        read.Description = iface->text(QAccessible::Description).toStdString();
        const QAccessible::State s = iface->state();
        // Qt's state bits say most of this directly; asLive is derived from the role.
        const std::pair<bool, TAccessibleStateFlag> states[] = {
            {s.focusable, asFocusable}, {s.focused, asFocused},   {s.pressed, asPressed},
            {s.defaultButton, asDefault}, {s.disabled, asDisabled}, {s.invisible, asInvisible},
            {iface->role() == QAccessible::Notification, asLive},
        };
        for (const auto& [on, flag] : states)
            if (on) read.States.Include(flag);
        // An object may have the interface and still offer no action, so both are checked. Only
        // the first name is kept.
        if (QAccessibleActionInterface* action = iface->actionInterface(); action && !action->actionNames().isEmpty())
            read.Action = action->actionNames().first().toStdString();
        return read;
    }
    static contract::TReadObject ReadWindow(IWindowPeer& peer) { return Read(Window(peer)); }
    static int ReadCount(IWindowPeer& peer) { return Window(peer)->childCount(); }
    static contract::TReadObject ReadChild(IWindowPeer& peer, int index) { return Read(Window(peer)->child(index)); }
    // Gives the index of the focused child, or -1 both when Qt names no focus and when it names
    // the window itself.
    static int ReadFocus(IWindowPeer& peer) {
        QAccessibleInterface* focus = Window(peer)->focusChild();
        return focus && focus != Window(peer) ? Window(peer)->indexOfChild(focus) : -1;
    }
    // Readers ask in the screen's own pixels.
    static int ReadHit(IWindowPeer& peer, TPoint client) {
        QWidget* widget = QtPeerWidget(peer);
        const QPoint global = widget->mapToGlobal(QPoint(client.X, client.Y));
        const QPoint origin = widget->screen()->geometry().topLeft();
        // Only the distance from the screen's corner is scaled, not the corner itself. With ratio
        // 2 and a screen starting at (1920, 0), the global point (1930, 20) becomes (10, 20), then
        // (20, 40), then (1940, 40).
        const QPoint pixel = (QPointF(global - origin) * widget->screen()->devicePixelRatio()).toPoint() + origin;
        QAccessibleInterface* window = Window(peer);
        // Children are asked first. Only when none is hit does the window's own rectangle, in the
        // same pixels, decide between the window itself and a point outside it.
        if (QAccessibleInterface* hit = window->childAt(pixel.x(), pixel.y())) return window->indexOfChild(hit);
        return window->rect().contains(pixel) ? AccessibleSelf : AccessibleNowhere;
    }
    // The child must exist and offer at least one action, as neither is checked. The action runs
    // later from the event loop, so the caller has to run the loop before looking for its effect.
    static void DoAction(IWindowPeer& peer, int index) {
        QAccessibleActionInterface* action = Window(peer)->child(index)->actionInterface();
        action->doAction(action->actionNames().first());
    }
    // What reaches Qt's accessibility layer for the window's objects: Qt hands each event to AT-SPI.
    static std::vector<std::pair<QAccessibleInterface*, contract::TToldEvent>>& Heard() {
        static std::vector<std::pair<QAccessibleInterface*, contract::TToldEvent>> heard;
        return heard;
    }
    // Called by Qt for accessible events of the whole program, not of one window. Types missing
    // from the table are dropped.
    static void Listen(QAccessibleEvent* e) {
        static const std::pair<QAccessible::Event, TAccessibleEvent> Events[] = {
            {QAccessible::Focus, aeFocus},
            {QAccessible::NameChanged, aeNameChanged},
            {QAccessible::ObjectShow, aeAnnounce},  // how a notification is read out
        };
        QAccessibleInterface* iface = e->accessibleInterface();
        QAccessibleInterface* parent = iface ? iface->parent() : nullptr;
        // Without a parent there is no index to note and no window to file the event under.
        if (!parent) return;
        // The index is taken at the moment of the event, so children added or removed later do not
        // change what was noted.
        for (const auto& [qt, ours] : Events)
            if (e->type() == qt) Heard().push_back({parent, {parent->indexOfChild(iface), ours}});
    }
    // Keeps the order in which the events came. The stored interfaces are only compared here,
    // never used, so entries of windows already gone do no harm.
    static std::vector<contract::TToldEvent> Told(IWindowPeer& peer) {
        std::vector<contract::TToldEvent> told;
        for (const auto& [window, event] : Heard())
            if (window == Window(peer)) told.push_back(event);
        return told;
    }
    // Empties the list for all windows, whichever peer is passed.
    static void Forget(IWindowPeer&) { Heard().clear(); }
    // Qt tells only where its platform has assistive technology (X11's AT-SPI bridge, not offscreen).
    static bool Listens() {
        // The handler is installed on the first call and stays for the rest of the run; later
        // calls return the remembered answer. Events sent before that first call are not in
        // Heard(). Activation is asked for and then read back, because the platform may not take
        // it.
        static const bool listening = [] {
            QAccessible::installUpdateHandler(&Listen);
            QAccessible::setActive(true);
            return QAccessible::isActive();
        }();
        return listening;
    }
    static constexpr TAccessibleStates Unsaid{};
    // Compares window handles, since Qt keeps the owner as the transient parent of the QWindow.
    // The middle check matters: without it a window with no owner would match an owner that has no
    // handle yet, null against null.
    static bool OwnedBy(IWindowPeer& window, IWindowPeer& owner) {
        const QWindow* handle = QtPeerWidget(window)->windowHandle();
        return handle && handle->transientParent() && handle->transientParent() == QtPeerWidget(owner)->windowHandle();
    }
};

struct TQtFont {
    static IGlyphRenderer& Glyphs() { return TestGlyphs(); }
    static constexpr bool RealFace = true;
    static constexpr int CellSlack = 0;
};

}  // namespace

// The text view is a QPlainTextEdit: its own layout measures, its own key handling moves and selects.
struct TQtTextViews : TQtBackend {
    // The view must be one made by the Qt backend: for another widget the cast gives null, which
    // is dereferenced at once.
    static QPlainTextEdit& Edit(ITextViewPeer& view) { return *qobject_cast<QPlainTextEdit*>(QtTextViewWidget(view)); }
    // The number counts paragraphs from 0, not the rows a wrapped paragraph takes up. A number
    // past the end gives an invalid block.
    static QTextBlock Line(ITextViewPeer& view, int line) { return Edit(view).document()->findBlockByNumber(line); }

    // The viewport already leaves out the frame and the scroll bars; the document's margin comes
    // off on both sides. A viewport 100 wide with a margin of 4 leaves 92 for text.
    static double TextAreaWidth(ITextViewPeer& view) {
        return Edit(view).viewport()->width() - 2 * Edit(view).document()->documentMargin();
    }
    // Measures the paragraph's first row only, so a wrapped line gives the width of its part
    // before the wrap. The result is 0 while nothing is laid out, and for a line that does not
    // exist.
    static double LineWidth(ITextViewPeer& view, int line) {
        const QTextLayout* layout = Line(view, line).layout();
        return layout && layout->lineCount() > 0 ? layout->lineAt(0).naturalTextWidth() : 0.0;
    }
    // The new cursor stands at the start of the line and has no anchor elsewhere, so an earlier
    // selection is dropped too.
    static void PlaceCaret(ITextViewPeer& view, int line) { Edit(view).setTextCursor(QTextCursor(Line(view, line))); }
    // Measured in the viewport, so the value changes when the view scrolls sideways. The caret
    // itself is not moved.
    static int LineLeft(ITextViewPeer& view, int line) { return Edit(view).cursorRect(QTextCursor(Line(view, line))).left(); }
    static bool CaretAtEndOf(ITextViewPeer& view, int line) {
        const QTextCursor caret = Edit(view).textCursor();
        return caret.blockNumber() == line && caret.atBlockEnd();
    }
    // Goes straight to the edit, so the view needs no focus, unlike Key() above. The events carry
    // no text: a letter serves for shortcuts such as Ctrl+A and types nothing. Codes other than
    // End and A to Z fail the assertion.
    static void PressKey(ITextViewPeer& view, std::uint16_t vk, TShiftState shift) {
        const int key = vk == contract::KeyEnd ? Qt::Key_End : vk >= 'A' && vk <= 'Z' ? Qt::Key_A + (vk - 'A') : 0;
        ASSERT_NE(key, 0) << "no Qt key for " << vk;
        Qt::KeyboardModifiers mods;
        if (shift & ssCtrl) mods |= Qt::ControlModifier;
        if (shift & ssShift) mods |= Qt::ShiftModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(&Edit(view), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QCoreApplication::sendEvent(&Edit(view), &release);
    }
    static std::string SelectedText(ITextViewPeer& view) {
        // Qt separates paragraphs in a selection with U+2029, so a selection over the lines "ab"
        // and "cd" comes out as "ab\ncd".
        return Edit(view).textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')).toStdString();
    }
    // The menu runs a loop of its own: it is read from inside that loop and closed untouched.
    static std::vector<std::string> MenuEntries(ITextViewPeer& view) {
        std::vector<std::string> entries;
        // Has to be queued before the event is sent: sendEvent returns only after the menu has
        // closed, and this timer fires inside the menu's loop. With no popup open at that moment
        // the list stays empty.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            // An entry is the text, a bar and the shortcut: a disabled action "X" with Ctrl+C
            // gives "X|Ctrl+C (disabled)", and one without a shortcut has nothing after the bar.
            // PortableText keeps the key names independent of the language.
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    entries.push_back(a->text().toStdString() + "|" +
                                      a->shortcut().toString(QKeySequence::PortableText).toStdString() +
                                      (a->isEnabled() ? "" : " (disabled)"));
            // Ends the menu's own loop; without it the sendEvent below would not return.
            menu->close();
        });
        QPlainTextEdit& edit = Edit(view);
        const QPoint at(30, 30);
        // Sent to the viewport, the part of the edit that lies under the mouse, with the position
        // in its own coordinates and the matching global one.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(edit.viewport(), &event);
        return entries;
    }
};

// Runs each contract with the type that supplies its helpers. TQtTextViews inherits from
// TQtBackend, so the text view contract also has the platform, loop and window helpers; the glyph
// contract opens no window through its type and gets only TQtFont.
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, EventLoopContract, TQtBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, WindowPeerContract, TQtBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, AccessibleContract, TQtBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, GlyphRendererContract, TQtFont);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, TextViewContract, TQtTextViews);
