// The Qt window peer: one top-level widget that shows a backing surface and passes its input on.
#pragma once

#include "framework/Platform.h"

#include <functional>
#include <memory>

class QFont;
class QWidget;
class TQtPresenter;
// fonts gives native children (text views) the same faces as the framework's own text, asked for only
// when a child needs one. presenter, the platform's, puts the window's pixels on screen.
std::unique_ptr<IWindowPeer> CreateQtWindowPeer(IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing,
                                                std::function<QFont(const TFontSpec&)> fonts, TQtPresenter& presenter);

// For widget tests that inject Qt events: the top-level widget behind a peer this backend made,
// or nullptr for any other peer.
QWidget* QtPeerWidget(IWindowPeer& peer);
