// A top-level window of the Qt backend over a backing surface, with a sink that writes down what the
// backend tells it: the fixture of the tests that drive a window peer.
#pragma once

#include "platform/qt/QtWindowPeer.h"
#include "tests/support/RecordingSink.h"
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <memory>

class TQtWindowTest : public ::testing::Test {
protected:
    // Shows a window of that size over a white backing, and waits for its first picture, which comes
    // from the framework once the window system shows the window.
    void Open(TWindowKind kind = TWindowKind::Borderless, int width = 40, int height = 30) {
        Backing.Resize(width, height, clWhite);
        Peer = TestPlatform().CreateWindow(Sink, {kind, width, height, "Zkouška"}, Backing);
        Widget = QtPeerWidget(*Peer);
        ASSERT_NE(Widget, nullptr);
        Peer->Show();
        ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
        Sink.Calls.clear();
    }

    void TearDown() override {
        const QPointer<QWidget> widget = Widget;
        Peer.reset();
        EXPECT_TRUE(RunUntil([&] { return widget.isNull(); }));
    }

    // What the screen shows of the window's client area: on X11, read back from the server over the
    // same connection, so after every request sent before.
    QImage Screen() const {
        return QGuiApplication::primaryScreen()->grabWindow(Widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    TRecordingSink Sink;
    TSurface Backing;  // declared before the peer: it must outlive it
    std::unique_ptr<IWindowPeer> Peer;
    QPointer<QWidget> Widget;  // null once the window is gone
};
