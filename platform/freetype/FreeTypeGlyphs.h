// Liberation Sans measured and drawn by FreeType straight into our surfaces, without a toolkit.
#pragma once

#include "framework/Glyphs.h"

#include <memory>
#include <string>
#include <string_view>

// Every face name maps to Liberation Sans, loaded from its files (never left to the system's font
// matcher, which picks another family for "Arial CE"). Measuring follows the classic Windows renderer
// (HintedMetrics.h); drawing blends the same hinted glyphs, kept as anti-aliased bitmaps per size, at
// the pen positions the measured advances give, so a line is drawn exactly as wide and as high as it
// measures.
class TFreeTypeGlyphRenderer final : public IGlyphRenderer {
public:
    // Where Debian's fonts-liberation2 puts the faces.
    static constexpr const char* DefaultFontDir = "/usr/share/fonts/truetype/liberation2";

    // Throws std::runtime_error naming the file and the real cause when a face cannot be used:
    // missing, unreadable, damaged, or another face.
    explicit TFreeTypeGlyphRenderer(const std::string& fontDir = DefaultFontDir);
    ~TFreeTypeGlyphRenderer() override;
    TFreeTypeGlyphRenderer(const TFreeTypeGlyphRenderer&) = delete;
    TFreeTypeGlyphRenderer& operator=(const TFreeTypeGlyphRenderer&) = delete;
    // Faces opened on one thread can be handed to another.
    TFreeTypeGlyphRenderer(TFreeTypeGlyphRenderer&&) noexcept;

    // A PixelHeight outside 1..1000, or text that is not valid UTF-8, throws std::invalid_argument.
    TTextMetrics Metrics(const TFontSpec& font) override;
    int TextWidth(const TFontSpec& font, std::string_view text) override;
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                  std::string_view text, TColor color) override;

    // The file of the face a font is drawn with (its style picks one of the four).
    const std::string& FacePath(const TFontSpec& font) const;
    // The files of the four faces: regular, bold, italic, bold italic.
    static constexpr int FaceCount = 4;
    const std::string& FacePath(int face) const;

    // What a face file that could not be opened is told with, by the errno of the failure.
    static std::string UnreadableFontMessage(const std::string& path, int error);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
