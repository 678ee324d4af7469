// The Qt glyph renderer: Liberation Sans, loaded from its own files.
#pragma once

#include "framework/Glyphs.h"

#include <memory>
#include <string>
#include <string_view>

class QFont;

// Rasterises text with Liberation Sans, loaded from its files (never left to the system's font
// matcher, which picks another family for "Arial CE"). Every face name maps to it. Needs a running
// QGuiApplication.
class TQtGlyphRenderer final : public IGlyphRenderer {
public:
    // Where Debian's fonts-liberation2 puts the faces.
    static constexpr const char* DefaultFontDir = "/usr/share/fonts/truetype/liberation2";

    // Throws std::runtime_error naming the file and the real cause when a face cannot be used:
    // missing, unreadable, damaged, another face, or a platform that cannot load fonts at all.
    explicit TQtGlyphRenderer(const std::string& fontDir = DefaultFontDir);
    ~TQtGlyphRenderer() override;
    TQtGlyphRenderer(const TQtGlyphRenderer&) = delete;
    TQtGlyphRenderer& operator=(const TQtGlyphRenderer&) = delete;

    // A PixelHeight outside 1..1000, or text that is not valid UTF-8, throws std::invalid_argument.
    TTextMetrics Metrics(const TFontSpec& font) override;
    int TextWidth(const TFontSpec& font, std::string_view text) override;
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                  std::string_view text, TColor color) override;
    // The Qt font text is drawn with, for the toolkit's own widgets (the text view).
    QFont Font(const TFontSpec& font);

    // What a face file that could not be opened is told with, by the errno of the failure.
    static std::string UnreadableFontMessage(const std::string& path, int error);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
