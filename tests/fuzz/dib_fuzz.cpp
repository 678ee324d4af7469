// libFuzzer target for the bitmap and icon readers: any input must end in pixels or EDibError, never a crash.
#include "framework/Dib.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // Only EDibError is an expected outcome; anything else escaping is a finding.
    try {
        TDibInfo info;
        const TSurface surface = ReadDib(bytes, &info);
        // What the reader reports must agree with what it delivers.
        if (surface.Width() != info.Width || surface.Height() != info.Height) __builtin_trap();
    } catch (const EDibError&) {
    }
    try {
        const TIndexedImage image = ReadIndexedDib(bytes);
        if (image.Indices.size() != static_cast<std::size_t>(image.Width) * image.Height) __builtin_trap();
        for (std::uint8_t index : image.Indices)
            if (index >= image.Palette.size()) __builtin_trap();
    } catch (const EDibError&) {
    }
    try {
        (void)ReadIcon(bytes);
    } catch (const EDibError&) {
    }
    return 0;
}
