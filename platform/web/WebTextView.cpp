// The memo in the page: the framework's settings carried out on a <textarea>.
#include "platform/web/WebTextView.h"

#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

// Passes each setting of a text view on to the page, which holds the real element, under the id
// the platform gave the view at registration. Strings cross as UTF-8 pointers and are turned into
// JavaScript strings inside the call, so a temporary's c_str() is enough. Traffic the other way
// comes through the platform's Dispatch, which finds the view by the same id and calls its sink or
// OpenMenu.
EM_JS(void, WebCreateView, (int id, int windowId), { SmiralumPage.createView(id, windowId); });
EM_JS(void, WebDestroyView, (int id), { SmiralumPage.destroyView(id); });
EM_JS(void, WebViewBounds, (int id, int x, int y, int w, int h), { SmiralumPage.viewBounds(id, x, y, w, h); });
EM_JS(void, WebViewVisible, (int id, int visible), { SmiralumPage.viewVisible(id, visible !== 0); });
EM_JS(void, WebViewEnabled, (int id, int enabled), { SmiralumPage.viewEnabled(id, enabled !== 0); });
EM_JS(void, WebViewFocused, (int id, int focused), { SmiralumPage.viewFocused(id, focused !== 0); });
// The four style flags reach the page as the numbers 0 or 1, not turned into booleans as the
// on/off settings are.
EM_JS(void, WebViewFont, (int id, int px, int bold, int italic, int underline, int strike, const char* color),
      { SmiralumPage.viewFont(id, px, bold, italic, underline, strike, UTF8ToString(color)); });
EM_JS(void, WebViewColor, (int id, const char* color), { SmiralumPage.viewColor(id, UTF8ToString(color)); });
EM_JS(void, WebViewReadOnly, (int id, int readOnly), { SmiralumPage.viewReadOnly(id, readOnly !== 0); });
EM_JS(void, WebViewScrollBars, (int id, int horizontal, int vertical),
      { SmiralumPage.viewScrollBars(id, horizontal !== 0, vertical !== 0); });
EM_JS(void, WebViewWordWrap, (int id, int wrap), { SmiralumPage.viewWordWrap(id, wrap !== 0); });
EM_JS(void, WebViewLabel, (int id, const char* name), { SmiralumPage.viewLabel(id, UTF8ToString(name)); });
EM_JS(void, WebViewText, (int id, const char* text), { SmiralumPage.viewText(id, UTF8ToString(text)); });
EM_JS(void, WebViewMenu, (int id, const char* copy, const char* copyKeys, const char* all, const char* allKeys),
      { SmiralumPage.viewMenu(id, UTF8ToString(copy), UTF8ToString(copyKeys), UTF8ToString(all), UTF8ToString(allKeys)); });
EM_JS(void, WebViewOpenMenu, (int id, int x, int y, int copy, int all),
      { SmiralumPage.viewOpenMenu(id, x, y, copy !== 0, all !== 0); });

namespace {

// The mask drops the top byte, so 0xFF000080 gives "#000080", zeros padded. It also keeps the
// result at seven characters, which with the terminator exactly fill the buffer.
std::string CssColor(TColor c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(c & 0xFFFFFF));
    return text;
}

}  // namespace

TWebTextView::TWebTextView(TWebPlatform& platform, int windowId, IChildSink& sink)
    : FPlatform(platform), FSink(sink) {
    // Registration comes first because the element is created under the id it returns. Windows and
    // views draw ids from one counter, so no two share a number.
    FId = FPlatform.Register(*this);
    WebCreateView(FId, windowId);
}

TWebTextView::~TWebTextView() {
    // Once forgotten, events still queued for this id find no view in Dispatch and are dropped.
    FPlatform.Forget(*this);
    WebDestroyView(FId);
}

void TWebTextView::SetBounds(const TRect& b) { WebViewBounds(FId, b.Left, b.Top, b.Width(), b.Height()); }
void TWebTextView::SetVisible(bool visible) { WebViewVisible(FId, visible); }
void TWebTextView::SetEnabled(bool enabled) { WebViewEnabled(FId, enabled); }
void TWebTextView::SetFocused(bool focused) { WebViewFocused(FId, focused); }

void TWebTextView::SetFont(const TFontSpec& font, TColor color) {
    WebViewFont(FId, font.PixelHeight, font.Bold, font.Italic, font.Underline, font.StrikeOut, CssColor(color).c_str());
}

void TWebTextView::SetColor(TColor background) { WebViewColor(FId, CssColor(background).c_str()); }
void TWebTextView::SetReadOnly(bool readOnly) { WebViewReadOnly(FId, readOnly); }

void TWebTextView::SetScrollBars(TScrollStyle bars) {
    // ssBoth turns on both flags; a style that is none of the three named here leaves both off.
    WebViewScrollBars(FId, bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth,
                      bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth);
}

void TWebTextView::SetWordWrap(bool wrap) { WebViewWordWrap(FId, wrap); }

// Newlines go only between lines: "a", "" and "b" become "a\n\nb", with none at the end. No lines
// at all send an empty text. The text crosses as a C string, so a NUL byte inside a line would end
// it there.
void TWebTextView::SetLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    WebViewText(FId, text.c_str());
}

void TWebTextView::SetMenu(const TTextViewMenu& menu) {
    // Kept here as well as sent, because OpenMenu later asks it which entries apply.
    FMenu = menu;
    WebViewMenu(FId, menu.Copy.Caption.c_str(), menu.Copy.Shortcut.c_str(), menu.SelectAll.Caption.c_str(),
                menu.SelectAll.Shortcut.c_str());
}

// Answers the page's own menu event: the page reports the selection facts and the point, the
// framework's menu decides on Copy and Select All, and the page is told to open the menu with
// those two answers.
void TWebTextView::OpenMenu(const TTextSelectionFacts& facts, TPoint at) {
    const TTextViewMenuState state = FMenu.StateFor(facts);
    WebViewOpenMenu(FId, at.X, at.Y, state.Copy, state.SelectAll);
}

void TWebTextView::SetLabel(const std::string& name) { WebViewLabel(FId, name.c_str()); }
