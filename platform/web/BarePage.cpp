// The yardstick of the web edition's figures (bench/web): a bare Emscripten page that draws one canvas of the portrait
// window's size once and then waits, doing nothing.
#include <emscripten.h>

#include <cstdint>
#include <vector>

EM_JS(void, BarePresent, (const void* rgba, int w, int h), {
    const canvas = document.getElementById("canvas");
    canvas.width = w;
    canvas.height = h;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
    performance.mark("first-frame");
});

int main() {
    constexpr int W = 434, H = 306;
    std::vector<std::uint8_t> pixels(W * H * 4);
    for (int i = 0; i < W * H; ++i) {
        pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 0xC0;  // silver, as the window's background
        pixels[i * 4 + 3] = 0xFF;
    }
    BarePresent(pixels.data(), W, H);
    return 0;
}
