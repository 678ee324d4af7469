// The Qt window peer's own cases: frame batches, Qt's expose and move events, modality, Qt's own keys,
// Tab past focusable children, the window flags. What every window
// peer promises is in tests/contract/WindowPeerContract.h, run on this one in contract_qt_test.cpp.
#include "platform/qt/QtPresenter.h"
#include "platform/qt/QtWindowPeer.h"
#include "tests/widget/QtWindowTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

namespace {

void Fill(TSurface& s, const TRect& r, TColor c) {
    const TRect clipped = r.Intersect(s.View().Rect());
    for (int y = clipped.Top; y < clipped.Bottom; ++y)
        for (int x = clipped.Left; x < clipped.Right; ++x) s.At(x, y) = PixelOf(c);
}

class QtWindow : public TQtWindowTest {
protected:
    // Keys go to the window, as the window system delivers them, so they pass Qt's focus handling.
    void Send(QEvent&& e) { QCoreApplication::sendEvent(Widget->windowHandle(), &e); }

    // Mouse events go to the widget: the window would want the press that Qt itself makes before a
    // double click (and then hides from widgets) before it passes the release on.
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, pos, Widget->mapToGlobal(pos), button, buttons, mods);
        QCoreApplication::sendEvent(Widget, &e);
    }
};

// A timer's tick presents its frames inside a batch: they reach the screen together when it closes,
// without another turn of the loop, and a nested loop inside the tick does not hold them back.
TEST_F(QtWindow, FramesOfABatchReachTheScreenWhenItCloses) {
    Open();
    const QRgb white = PixelOf(clWhite), green = PixelOf(RGB(0, 160, 0));
    Fill(Backing, Backing.View().Rect(), RGB(0, 160, 0));
    {
        const TQtPresenter::TBatch outer(TestPlatform().Presenter());
        {
            const TQtPresenter::TBatch inner(TestPlatform().Presenter());
            Peer->Present({0, 0, 10, 10});
        }
        Peer->Present({20, 0, 30, 10});
        EXPECT_EQ(Screen().pixel(5, 5), white) << "shown before the last batch closed";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(Screen().pixel(25, 5), white) << "went through a posted update";

        RunPast(20);  // a nested loop: the gathered frames go on screen first, later ones as usual
        EXPECT_EQ(Screen().pixel(5, 5), green);
        EXPECT_EQ(Screen().pixel(25, 5), green);
        Peer->Present({0, 20, 10, 30});
        EXPECT_EQ(Screen().pixel(5, 25), white) << "the batch was not open again after the nested loop";
    }
    EXPECT_EQ(Screen().pixel(5, 25), green);
    EXPECT_EQ(Screen().pixel(35, 25), white);
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{});
}


// Uncovered, restored or mapped anew, the window is painted by the framework, not from a saved copy:
// what the framework would draw now may differ from what was on screen before.
TEST_F(QtWindow, ExposeRepaintsThroughTheFramework) {
    Open();
    Sink.OnPaint = [&](const TRect& r) { Fill(Backing, r, RGB(0, 0, 255)); };
    QExposeEvent expose{QRegion(0, 0, 40, 30)};
    QCoreApplication::sendEvent(Widget->windowHandle(), &expose);
    ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{"paint 0,0,40,30"});
    EXPECT_EQ(Screen().pixel(39, 29), PixelOf(RGB(0, 0, 255)));

}


// A move the program did not ask for (the window manager's placement, a drag by the caption, another
// program) reaches the framework.
TEST_F(QtWindow, MovesOfTheWindowSystemAreReported) {
    Open(TWindowKind::Dialog);
    const TRect m = Peer->FrameMargins();
    const std::string frame =
        " frame " + std::to_string(m.Left) + "," + std::to_string(m.Top) + "," + std::to_string(m.Right) + "," + std::to_string(m.Bottom);
    Sink.Places.clear();
    Widget->move(210, 160);  // as the window system would move it
    ASSERT_TRUE(RunUntil([&] { return !Sink.Places.empty(); }));
    EXPECT_EQ(Sink.Places.back(), "210,160" + frame);
}


TEST_F(QtWindow, ModalWindowIsModalForTheWindowSystem) {
    Open(TWindowKind::Dialog);
    Peer->Hide();
    Peer->SetModal(true, nullptr);
    Peer->Show();
    EXPECT_EQ(Widget->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QGuiApplication::modalWindow(), Widget->windowHandle());
    Peer->Hide();
    Peer->SetModal(false, nullptr);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    Peer->Show();
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}


// Alt held with a button (which the contract's injection cannot hold on every backend), and a button the
// program does not know, which reaches nothing.
TEST_F(QtWindow, AltWithAButtonAndUnknownButtons) {
    Open();
    Mouse(QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    Mouse(QEvent::MouseButtonRelease, {1, 2}, Qt::RightButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, {2, 2}, Qt::BackButton, Qt::BackButton);
    Mouse(QEvent::MouseButtonRelease, {2, 2}, Qt::BackButton, Qt::NoButton);
    EXPECT_EQ(Sink.Calls, (std::vector<std::string>{"down R alt|right 1,2", "up R none 1,2"}));
}


// Qt's own keys beyond the contract's: the keypad's Enter, Alt with characters no key code names, the
// keys whose characters are control codes (reported as they come: the framework drops them), a modifier
// alone, and a held key.
TEST_F(QtWindow, QtKeysBeyondTheContractsBecomeVirtualKeysAndTypedCharacters) {
    Open();
    struct TCase {
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Text;  // UTF-8
        std::vector<std::string> Press;
        std::string Release;  // empty: none
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const std::vector<TCase> cases{
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", {"keydown 13 none", "char U+000D"}, "keyup 13 none"},
        {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, "", {"keydown 88 shift|alt", "char U+0058 alt"}, "keyup 88 shift|alt"},
        {Qt::Key_5, Qt::AltModifier, "", {"keydown 53 alt", "char U+0035 alt"}, "keyup 53 alt"},
        {Qt::Key_Eacute, Qt::AltModifier, "", {"char U+00E9 alt"}, ""},
        {Qt::Key_Minus, Qt::AltModifier, "", {"char U+002D alt"}, ""},
        {Qt::Key_F12, none, "", {"keydown 123 none"}, "keyup 123 none"},
        {Qt::Key_Up, none, "", {"keydown 38 none"}, "keyup 38 none"},
        {Qt::Key_Right, none, "", {"keydown 39 none"}, "keyup 39 none"},
        {Qt::Key_Down, none, "", {"keydown 40 none"}, "keyup 40 none"},
        {Qt::Key_Backspace, none, "\b", {"keydown 8 none", "char U+0008"}, "keyup 8 none"},
        {Qt::Key_Delete, none, "\x7f", {"keydown 46 none", "char U+007F"}, "keyup 46 none"},
        {Qt::Key_Home, none, "", {"keydown 36 none"}, "keyup 36 none"},
        {Qt::Key_PageUp, none, "", {"keydown 33 none"}, "keyup 33 none"},
        {Qt::Key_PageDown, none, "", {"keydown 34 none"}, "keyup 34 none"},
        {0x017D /* Ž key of a Czech layout */, none, "ž", {"char U+017E"}, ""},
        {Qt::Key_Shift, Qt::ShiftModifier, "", {}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        Sink.Calls.clear();
        Send(QKeyEvent(QEvent::KeyPress, c.Key, c.Mods, QString::fromUtf8(c.Text)));
        EXPECT_EQ(Sink.Calls, c.Press);
        Sink.Calls.clear();
        Send(QKeyEvent(QEvent::KeyRelease, c.Key, c.Mods, QString::fromUtf8(c.Text)));
        EXPECT_EQ(Sink.Calls, c.Release.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Release});
    }
    // A held key repeats its key-down and its characters, marked, and no release between, as on Windows.
    Sink.Calls.clear();
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_A, none, "a", true));
    Send(QKeyEvent(QEvent::KeyRelease, Qt::Key_A, none, "a", true));
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_A, none, "a", true));
    EXPECT_EQ(Sink.Calls, (std::vector<std::string>{"keydown 65 repeat", "char U+0061 repeat", "keydown 65 repeat",
                                                    "char U+0061 repeat"}));
    EXPECT_TRUE(Widget->isVisible());
}


// With something focusable inside (a native text view, say), Qt would turn Tab into a focus move;
// the program handles Tab itself.
TEST_F(QtWindow, TabReachesTheSinkEvenWithAFocusableChild) {
    Open();
    auto* child = new QWidget(Widget);  // owned by the window
    child->setFocusPolicy(Qt::StrongFocus);
    child->setGeometry(0, 0, 10, 10);
    child->show();
    Widget->setFocus();
    ASSERT_EQ(Widget->focusWidget(), Widget);
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, QString()));
    EXPECT_EQ(Sink.Calls, (std::vector<std::string>{"keydown 9 none", "char U+0009", "keydown 9 shift"}));
    EXPECT_EQ(Widget->focusWidget(), Widget);
    delete child;
}


// What the kinds of window ask of Qt (the placement and title are the contract's).
TEST_F(QtWindow, KindsFlagsFixedSizeFrameAndIcon) {
    for (const TWindowKind kind : {TWindowKind::Borderless, TWindowKind::Dialog}) {
        const bool dialog = kind == TWindowKind::Dialog;
        SCOPED_TRACE(dialog ? "dialog" : "borderless");
        Open(kind, 50, 35);
        EXPECT_EQ(Widget->minimumSize(), QSize(50, 35));
        EXPECT_EQ(Widget->maximumSize(), QSize(50, 35));
        const Qt::WindowFlags flags = Widget->windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), !dialog);
        if (dialog) {
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        }

        Peer->MoveTo({100, 120});
        EXPECT_TRUE(RunUntil([&] { return Peer->Position() == TPoint{100, 120}; }));
        const TRect margins = Peer->FrameMargins();
        // The client area starts inside the frame, whose corner is the window's position.
        EXPECT_EQ(Widget->geometry().topLeft(), QPoint(100 + margins.Left, 120 + margins.Top));

        TSurface icon(16, 16, RGB(10, 200, 30));
        Peer->SetIcon(icon);
        icon.Resize(0, 0, clBlack);  // the window keeps its own copy
        const QImage shown = Widget->windowIcon().pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(8, 8) & 0xFFFFFF, RGB(10, 200, 30));
        Peer.reset();
    }
}

}  // namespace
