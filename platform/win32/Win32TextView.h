// The Win32 text view: a multi-line EDIT control as a native child of a window peer.
#pragma once

#include "framework/Platform.h"
#include "platform/win32/Win32Api.h"

#include <functional>
#include <memory>

class TWin32GlyphRenderer;

// Makes the view as a hidden child of parent, its faces from glyphs.
std::unique_ptr<ITextViewPeer> CreateWin32TextView(HWND parent, IChildSink& sink, TWin32GlyphRenderer& glyphs);

// The brush and colours a view paints its background and text with, for the parent's
// WM_CTLCOLORSTATIC and WM_CTLCOLOREDIT; nullptr when child is no view of ours.
HBRUSH Win32TextViewColors(HWND child, HDC dc);

// Places the views among parent's children and makes their fonts again at the ratio the parent draws at now
// (Win32WindowScale), after it changed.
void RescaleWin32TextViews(HWND parent);

// Gives child the focus without its view reporting it as the user's doing (the window handing the
// focus back on activation, or the framework moving it).
void FocusChildQuietly(HWND child);

// The context menu of a read-only view with the items it was handed (SetMenu), greyed as the framework says
// for the text and selection now; nullptr for an editable view, which keeps the control's own. The caller
// destroys it.
enum : UINT { TextViewCopy = 1, TextViewSelectAll = 2 };
HMENU CreateWin32TextViewMenu(HWND edit);
// Carries out one of the menu's commands on the view.
void RunWin32TextViewCommand(HWND edit, UINT command);

// For tests: the EDIT control behind a view this backend made, or nullptr.
HWND Win32TextViewWindow(ITextViewPeer& view);
