// The memo in the page: a real <textarea>, so that selection, copying, scrolling and its keys are the browser's.
#pragma once

#include "framework/Platform.h"

class TWebPlatform;

class TWebTextView final : public ITextViewPeer {
public:
    TWebTextView(TWebPlatform& platform, int windowId, IChildSink& sink);
    ~TWebTextView() override;

    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetFocused(bool focused) override;
    void SetFont(const TFontSpec& font, TColor color) override;
    void SetColor(TColor background) override;
    void SetReadOnly(bool readOnly) override;
    void SetScrollBars(TScrollStyle bars) override;
    void SetWordWrap(bool wrap) override;
    void SetLines(const std::vector<std::string>& lines) override;
    void SetMenu(const TTextViewMenu& menu) override;

    IChildSink& Sink() { return FSink; }
    // The user asked for the read-only view's menu at a point of the page: it opens with its items greyed as
    // the framework says for the text and selection the page reported.
    void OpenMenu(const TTextSelectionFacts& facts, TPoint at);
    // What a screen reader calls the view.
    void SetLabel(const std::string& name);

private:
    TWebPlatform& FPlatform;
    IChildSink& FSink;
    int FId = 0;
    TTextViewMenu FMenu;  // what the read-only view's menu says
};
