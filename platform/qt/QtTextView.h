// The Qt text view: a plain-text editor widget as a native child of a Qt window peer.
#pragma once

#include "framework/Platform.h"

#include <functional>
#include <memory>

class QFont;
class QWidget;

// Makes the view as a child of window. fontOf turns the framework's font into the face text drawing
// uses; inputEnabled says whether the window takes input now (a window behind a modal dialog does not).
std::unique_ptr<ITextViewPeer> CreateQtTextView(QWidget& window, IChildSink& sink,
                                                std::function<QFont(const TFontSpec&)> fontOf,
                                                std::function<bool()> inputEnabled);

// For widget tests that inject Qt events: the widget behind a text view this backend made, or nullptr.
QWidget* QtTextViewWidget(ITextViewPeer& view);
