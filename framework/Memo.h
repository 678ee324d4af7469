// TMemo: multi-line plain text shown by the toolkit's own text view.
#pragma once

#include "framework/Controls.h"

#include <string>
#include <string_view>
#include <vector>

using enum TScrollStyle;

// The text lives in a native child window: scrolling, selecting and copying are the toolkit's. The
// framework keeps the settings and the lines and hands them over when the window exists.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);

    // One string per line, UTF-8, without line breaks. The text is handed over as a whole.
    const std::vector<std::string>& Lines() const { return FLines; }
    void SetLines(std::vector<std::string> lines);
    // Breaks text into lines at CR LF, CR or LF.
    static std::vector<std::string> SplitLines(std::string_view text);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle bars);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    // Enter and Escape belong to the memo rather than to the form (no default or cancel button sees
    // them); Tab always moves on unless WantTabs.
    bool WantReturns = true;
    bool WantTabs = false;

    unsigned DialogCode() const override;
    // The context menu every read-only memo's view offers, in the program's language.
    static const TTextViewMenu& ReadOnlyMenu();

protected:
    std::unique_ptr<IChildPeer> CreateNativePeer(IWindowPeer& window, IChildSink& sink) override;
    void CMColorChanged(TMessage& message) override;

private:
    ITextViewPeer* View() const { return static_cast<ITextViewPeer*>(NativePeer()); }
    std::vector<std::string> FLines;
    bool FReadOnly = false;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
};
