// Liberation Sans (from Debian's fonts-liberation2) assembled into the executable's read-only data.
#include "platform/win32/Win32EmbeddedFonts.h"

#include "framework/EmbeddedFile.h"

// The build may name another folder holding the same files.
#ifndef SMIRALUM_FONT_DIR
#define SMIRALUM_FONT_DIR "/usr/share/fonts/truetype/liberation2"
#endif

SMIRALUM_EMBED_FILE(smiralum_font_regular, SMIRALUM_FONT_DIR "/LiberationSans-Regular.ttf")
SMIRALUM_EMBED_FILE(smiralum_font_bold, SMIRALUM_FONT_DIR "/LiberationSans-Bold.ttf")
SMIRALUM_EMBED_FILE(smiralum_font_italic, SMIRALUM_FONT_DIR "/LiberationSans-Italic.ttf")
SMIRALUM_EMBED_FILE(smiralum_font_bold_italic, SMIRALUM_FONT_DIR "/LiberationSans-BoldItalic.ttf")

std::span<const TEmbeddedFont> EmbeddedFonts() {
    static const TEmbeddedFont Fonts[] = {
        {"LiberationSans-Regular.ttf", SMIRALUM_EMBEDDED(smiralum_font_regular)},
        {"LiberationSans-Bold.ttf", SMIRALUM_EMBEDDED(smiralum_font_bold)},
        {"LiberationSans-Italic.ttf", SMIRALUM_EMBEDDED(smiralum_font_italic)},
        {"LiberationSans-BoldItalic.ttf", SMIRALUM_EMBEDDED(smiralum_font_bold_italic)},
    };
    return Fonts;
}
