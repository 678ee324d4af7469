// The GDI glyph renderer: the face a layout names where Windows has it, Liberation Sans where not.
#pragma once

#include "framework/Glyphs.h"
#include "platform/win32/Win32Api.h"

#include <memory>
#include <string>
#include <string_view>

class TWin32GlyphRenderer final : public IGlyphRenderer {
public:
    // Registers the built-in Liberation Sans files for this process. Throws std::runtime_error naming
    // the file and the cause when Windows will not take one.
    TWin32GlyphRenderer();
    ~TWin32GlyphRenderer() override;
    TWin32GlyphRenderer(const TWin32GlyphRenderer&) = delete;
    TWin32GlyphRenderer& operator=(const TWin32GlyphRenderer&) = delete;

    // A PixelHeight outside 1..1000, or text that is not valid UTF-8, throws std::invalid_argument.
    TTextMetrics Metrics(const TFontSpec& font) override;
    int TextWidth(const TFontSpec& font, std::string_view text) override;
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                  std::string_view text, TColor color) override;

    // The GDI font that text in this font is drawn with, for native controls, which make their own from it.
    LOGFONTW LogFont(const TFontSpec& font);
    // The face that stands for a name: the name itself where Windows has it (through its own
    // substitutes, "Arial CE" being Arial), else the built-in Liberation Sans.
    std::wstring FaceFor(const std::string& name);
    // True when the face for name is the built-in stand-in.
    bool IsStandIn(const std::string& name);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
