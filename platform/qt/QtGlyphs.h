// The Qt side of the glyph renderer: our FreeType text, and the same faces for Qt's own widgets.
#pragma once

#include "platform/freetype/FreeTypeGlyphs.h"

#include <string>
#include <string_view>
#include <vector>

class QFont;

// Draws and measures through TFreeTypeGlyphRenderer (no Qt painter is involved) and hands the toolkit's
// own widgets (the text view) the same Liberation Sans files as Qt fonts. Needs a running
// QGuiApplication.
class TQtGlyphRenderer final : public IGlyphRenderer {
public:
    static constexpr const char* DefaultFontDir = TFreeTypeGlyphRenderer::DefaultFontDir;

    // Throws std::runtime_error naming the file and the real cause when a face cannot be used:
    // missing, unreadable, damaged, or another face.
    explicit TQtGlyphRenderer(const std::string& fontDir = DefaultFontDir);
    // With the faces opened already (on another thread, while Qt started).
    explicit TQtGlyphRenderer(TFreeTypeGlyphRenderer opened);
    ~TQtGlyphRenderer() override;
    TQtGlyphRenderer(const TQtGlyphRenderer&) = delete;
    TQtGlyphRenderer& operator=(const TQtGlyphRenderer&) = delete;

    TTextMetrics Metrics(const TFontSpec& font) override { return FText.Metrics(font); }
    int TextWidth(const TFontSpec& font, std::string_view text) override { return FText.TextWidth(font, text); }
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font, std::string_view text,
                  TColor color) override {
        FText.DrawLine(dst, clip, x, top, font, text, color);
    }
    // The Qt font text is drawn with, for the toolkit's own widgets (the text view). The first call
    // registers the faces with Qt; a window system plugin that cannot load fonts from files throws
    // std::runtime_error saying so.
    QFont Font(const TFontSpec& font);

    static std::string UnreadableFontMessage(const std::string& path, int error) {
        return TFreeTypeGlyphRenderer::UnreadableFontMessage(path, error);
    }

private:
    TFreeTypeGlyphRenderer FText;
    // The faces as application fonts, registered on first use: most runs never show a text view.
    std::string FFamily;
    std::vector<int> FFontIds;
};
