// The Qt window peer: one top-level widget that shows a backing surface and passes its input on.
#pragma once

#include "framework/Platform.h"

#include <memory>

class QWidget;
class TQtGlyphRenderer;
// glyphs (the application's, which outlives the window) gives native children (text views) the same
// faces as the framework's own text; without it the window can have none.
std::unique_ptr<IWindowPeer> CreateQtWindowPeer(IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing,
                                                TQtGlyphRenderer* glyphs);

// For widget tests that inject Qt events: the top-level widget behind a peer this backend made,
// or nullptr for any other peer.
QWidget* QtPeerWidget(IWindowPeer& peer);

// While a frame batch is open, what the framework presents is gathered, and painted at once when the
// last open batch closes. Presented the usual way (a posted update request), every animation frame
// would wake the event loop once more. Open one around a timer's tick.
class TQtFrameBatch {
public:
    TQtFrameBatch();
    ~TQtFrameBatch();
    TQtFrameBatch(const TQtFrameBatch&) = delete;
    TQtFrameBatch& operator=(const TQtFrameBatch&) = delete;
};

// For a nested event loop inside a batch: paints what was gathered so far, and lets presents go the
// usual way until it ends, so frames do not wait for the nested loop to finish.
class TQtFrameBatchPause {
public:
    TQtFrameBatchPause();
    ~TQtFrameBatchPause();
    TQtFrameBatchPause(const TQtFrameBatchPause&) = delete;
    TQtFrameBatchPause& operator=(const TQtFrameBatchPause&) = delete;

private:
    int FPaused;
};
