// Liberation Sans (from Debian's fonts-liberation2) assembled into the executable's read-only data.
#include "platform/win32/Win32EmbeddedFonts.h"

// The build may name another folder holding the same files.
#ifndef SMIRALUM_FONT_DIR
#define SMIRALUM_FONT_DIR "/usr/share/fonts/truetype/liberation2"
#endif

// The assembler copies the files byte for byte; a C++ array of the same bytes would cost the compiler
// far more time and memory.
#define SMIRALUM_EMBED_FONT(symbol, file)                              \
    asm(".section .rdata,\"dr\"\n"                                   \
        ".p2align 4\n"                                               \
        ".globl " #symbol "_begin\n" #symbol "_begin:\n"             \
        ".incbin \"" SMIRALUM_FONT_DIR "/" file "\"\n"               \
        ".globl " #symbol "_end\n" #symbol "_end:\n"                 \
        ".byte 0\n"                                                  \
        ".text\n");                                                  \
    extern "C" const std::uint8_t symbol##_begin[];                  \
    extern "C" const std::uint8_t symbol##_end[];

SMIRALUM_EMBED_FONT(smiralum_font_regular, "LiberationSans-Regular.ttf")
SMIRALUM_EMBED_FONT(smiralum_font_bold, "LiberationSans-Bold.ttf")
SMIRALUM_EMBED_FONT(smiralum_font_italic, "LiberationSans-Italic.ttf")
SMIRALUM_EMBED_FONT(smiralum_font_bold_italic, "LiberationSans-BoldItalic.ttf")

namespace {

std::span<const std::uint8_t> Between(const std::uint8_t* begin, const std::uint8_t* end) {
    return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::span<const TEmbeddedFont> EmbeddedFonts() {
    static const TEmbeddedFont Fonts[] = {
        {"LiberationSans-Regular.ttf", Between(smiralum_font_regular_begin, smiralum_font_regular_end)},
        {"LiberationSans-Bold.ttf", Between(smiralum_font_bold_begin, smiralum_font_bold_end)},
        {"LiberationSans-Italic.ttf", Between(smiralum_font_italic_begin, smiralum_font_italic_end)},
        {"LiberationSans-BoldItalic.ttf", Between(smiralum_font_bold_italic_begin, smiralum_font_bold_italic_end)},
    };
    return Fonts;
}
