// TMemo: settings and lines kept here, shown and scrolled by the native text view.
#include "framework/Memo.h"

#include <algorithm>

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    AccessibleRole = arNative;  // the toolkit's text view describes its text itself
    SetBounds(0, 0, 185, 89);
    SetColor(clWhite);
}

void TMemo::SetLines(std::vector<std::string> lines) {
    FLines = std::move(lines);
    if (ITextViewPeer* view = View()) view->SetLines(FLines);
}

std::vector<std::string> TMemo::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A final line break ends the last line; it does not open an empty one.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

void TMemo::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    if (ITextViewPeer* view = View()) view->SetReadOnly(readOnly);
}

void TMemo::SetScrollBars(TScrollStyle bars) {
    FScrollBars = bars;
    if (ITextViewPeer* view = View()) view->SetScrollBars(bars);
}

void TMemo::SetWordWrap(bool wrap) {
    FWordWrap = wrap;
    if (ITextViewPeer* view = View()) view->SetWordWrap(wrap);
}

const TTextViewMenu& TMemo::ReadOnlyMenu() {
    static const TTextViewMenu menu{{"&Kopírovat", "Ctrl+C"}, {"Vybrat &vše", "Ctrl+A"}};
    return menu;
}

TTextViewMenuState TTextViewMenu::StateFor(const TTextSelectionFacts& facts) const {
    const std::size_t from = std::min(facts.SelStart, facts.SelEnd), to = std::max(facts.SelStart, facts.SelEnd);
    // Copying needs something selected; selecting everything needs text that is not all selected already.
    return {from != to, facts.Length > 0 && !(from == 0 && to >= facts.Length)};
}

unsigned TMemo::DialogCode() const {
    unsigned code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (WantReturns) code |= DLGC_WANTALLKEYS;
    if (WantTabs) code |= DLGC_WANTTAB;
    return code;
}

std::unique_ptr<IChildPeer> TMemo::CreateNativePeer(IWindowPeer& window, IChildSink& sink) {
    std::unique_ptr<ITextViewPeer> view = window.CreateTextView(sink);
    view->SetColor(Color());
    view->SetReadOnly(FReadOnly);
    view->SetScrollBars(FScrollBars);
    view->SetWordWrap(FWordWrap);
    view->SetLines(FLines);
    view->SetMenu(ReadOnlyMenu());
    return view;
}

void TMemo::CMColorChanged(TMessage& message) {
    TWinControl::CMColorChanged(message);
    if (ITextViewPeer* view = View()) view->SetColor(Color());
}
