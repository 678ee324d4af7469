// Files built into the executable byte for byte: the table of pictures and texts, and on Windows the fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// SMIRALUM_EMBED_FILE(symbol, "/absolute/path") at namespace scope puts the file's bytes into the read-only
// data between symbol_begin and symbol_end; SMIRALUM_EMBEDDED(symbol) is them as a span. The assembler copies
// the file, where a C++ array of the same bytes would cost the compiler far more time and memory. The
// compiler's dependency list does not name the file, so the build names it (OBJECT_DEPENDS); ccache sees the
// .incbin and never serves such an object from its cache.
// Toplevel asm must leave the section as it found it: ELF assemblers can push and pop sections, the PE
// one cannot, and toplevel asm there is in .text.
#if defined(_WIN32)
#define SMIRALUM_EMBED_ENTER ".section .rdata,\"dr\"\n"
#define SMIRALUM_EMBED_LEAVE ".text\n"
#else
#define SMIRALUM_EMBED_ENTER ".pushsection .rodata,\"a\"\n"
#define SMIRALUM_EMBED_LEAVE ".popsection\n"
#endif
#define SMIRALUM_EMBED_FILE(symbol, path)                   \
    asm(SMIRALUM_EMBED_ENTER                                \
        ".p2align 4\n"                                      \
        ".globl " #symbol "_begin\n" #symbol "_begin:\n"    \
        ".incbin \"" path "\"\n"                            \
        ".globl " #symbol "_end\n" #symbol "_end:\n"        \
        SMIRALUM_EMBED_LEAVE);                              \
    extern "C" const std::uint8_t symbol##_begin[];         \
    extern "C" const std::uint8_t symbol##_end[];
#define SMIRALUM_EMBEDDED(symbol) \
    std::span<const std::uint8_t>(symbol##_begin, static_cast<std::size_t>(symbol##_end - symbol##_begin))
