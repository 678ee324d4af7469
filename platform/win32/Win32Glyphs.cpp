// Lines of text through GDI: measured with the face's metrics, drawn white on black into a DIB section
// and blended into our surface in the requested colour.
//
// Where the named face is missing, Liberation Sans stands in. It has Arial's advances but no table of
// device line heights, so GDI would give it shorter lines than the layouts were made with; its ascent
// and descent are worked out instead from its hinted glyphs of the Central European code page, which
// is what such a table records.
#include "platform/win32/Win32Glyphs.h"

#include "platform/win32/Win32EmbeddedFonts.h"
#include "platform/win32/Win32Surfaces.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

constexpr const wchar_t* StandInFace = L"Liberation Sans";

bool SameFace(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(x) == std::towupper(y);
           });
}

LOGFONTW BaseLogFont(const std::wstring& face, int height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    // Every text of the program is in the Central European code page: the mapper must pick a face
    // that has its letters.
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return lf;
}

// The characters of the code page: printable ASCII and the upper half, as Windows maps them.
std::wstring CodePageCharacters() {
    std::string bytes;
    for (int b = 0x21; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0xA0) bytes.push_back(static_cast<char>(b));
    std::wstring wide(bytes.size(), L'\0');
    const int n = MultiByteToWideChar(1250, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}

}  // namespace

struct TWin32GlyphRenderer::TImpl {
    struct TResolved {
        std::wstring Face;
        bool StandIn = false;
    };
    struct TFace {
        HFONT Font = nullptr;
        LOGFONTW Log{};
        int Ascent = 0;
        int Descent = 0;
    };
    using TKey = std::tuple<std::wstring, int, bool, bool, bool, bool, bool>;

    std::vector<HANDLE> Registered;  // the built-in files, for this process only
    HDC Dc = nullptr;                // for measuring
    std::map<std::string, TResolved> Faces;
    std::map<TKey, TFace> Cache;
    std::map<std::tuple<int, bool, bool>, int> StandInEms;  // by (cell height, bold, italic)
    const std::wstring CodePage = CodePageCharacters();

    // Scratch for drawing: a DIB section that only grows, selected into its own DC.
    HDC ScratchDc = nullptr;
    HBITMAP Scratch = nullptr;
    HGDIOBJ ScratchOld = nullptr;
    std::uint32_t* ScratchBits = nullptr;
    int ScratchWidth = 0, ScratchHeight = 0;

    ~TImpl() {
        ClearCache();
        if (ScratchDc) {
            SelectObject(ScratchDc, ScratchOld);
            DeleteDC(ScratchDc);
        }
        if (Scratch) DeleteObject(Scratch);
        if (Dc) DeleteDC(Dc);
        for (HANDLE h : Registered) RemoveFontMemResourceEx(h);
    }

    void ClearCache() {
        SelectObject(Dc, GetStockObject(SYSTEM_FONT));
        if (ScratchDc) SelectObject(ScratchDc, GetStockObject(SYSTEM_FONT));
        for (auto& [key, face] : Cache) DeleteObject(face.Font);
        Cache.clear();
    }

    // The face GDI really picks for a log font.
    std::wstring PickedFace(const LOGFONTW& lf) {
        HFONT font = CreateFontIndirectW(&lf);
        if (!font) return {};
        HGDIOBJ old = SelectObject(Dc, font);
        wchar_t face[LF_FACESIZE] = {};
        const int n = GetTextFaceW(Dc, LF_FACESIZE, face);
        SelectObject(Dc, old);
        DeleteObject(font);
        return n > 0 ? std::wstring(face) : std::wstring();
    }

    const TResolved& Resolve(const std::string& name) {
        if (auto it = Faces.find(name); it != Faces.end()) return it->second;
        TResolved resolved{StandInFace, true};
        const std::wstring wide = win32::Widen(name);
        if (!wide.empty() && wide.size() < LF_FACESIZE) {
            const std::wstring picked = PickedFace(BaseLogFont(wide, -12));
            // A name with " CE" is the Central European variant of the face without it.
            std::wstring_view base = wide;
            if (base.size() > 3 && SameFace(base.substr(base.size() - 3), L" CE")) base.remove_suffix(3);
            if (!picked.empty() && (SameFace(picked, wide) || SameFace(picked, base))) resolved = {wide, false};
        }
        if (Faces.size() >= 64) Faces.clear();
        return Faces.emplace(name, std::move(resolved)).first->second;
    }

    // Extremes of the hinted glyphs of the code page, rounded outward.
    void MeasureGlyphBoxes(HFONT font, int& ascent, int& descent) {
        HGDIOBJ old = SelectObject(Dc, font);
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        int top = 0, bottom = 0;
        for (wchar_t ch : CodePage) {
            GLYPHMETRICS gm{};
            if (GetGlyphOutlineW(Dc, ch, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR) continue;
            top = std::max(top, static_cast<int>(gm.gmptGlyphOrigin.y));
            bottom = std::max(bottom, static_cast<int>(gm.gmBlackBoxY) - static_cast<int>(gm.gmptGlyphOrigin.y));
        }
        SelectObject(Dc, old);
        ascent = top;
        descent = bottom;
    }

    TFace Make(const TResolved& resolved, const TFontSpec& spec, int height) {
        LOGFONTW lf = BaseLogFont(resolved.Face, height);
        lf.lfWeight = spec.Bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = spec.Italic;
        lf.lfUnderline = spec.Underline;
        lf.lfStrikeOut = spec.StrikeOut;
        TFace face;
        face.Log = lf;
        face.Font = CreateFontIndirectW(&lf);
        if (!face.Font) throw std::runtime_error("Windows cannot make the font " + spec.Name + ": " + win32::LastErrorText());
        if (resolved.StandIn) {
            MeasureGlyphBoxes(face.Font, face.Ascent, face.Descent);
        } else {
            HGDIOBJ old = SelectObject(Dc, face.Font);
            TEXTMETRICW tm{};
            GetTextMetricsW(Dc, &tm);
            SelectObject(Dc, old);
            face.Ascent = tm.tmAscent;
            face.Descent = tm.tmDescent;
        }
        return face;
    }

    // For the stand-in, a cell height becomes the largest em whose measured line fits in it, as the
    // font mapper picks a size for a positive height.
    int StandInEm(const TResolved& resolved, const TFontSpec& spec) {
        const auto key = std::make_tuple(spec.PixelHeight, spec.Bold, spec.Italic);
        if (auto it = StandInEms.find(key); it != StandInEms.end()) return it->second;
        const int em = LargestEmInCell(spec.PixelHeight, [&](int em) {
            TFontSpec plain = spec;
            plain.Underline = plain.StrikeOut = false;
            TFace f = Make(resolved, plain, -em);
            DeleteObject(f.Font);
            return f.Ascent + f.Descent;
        });
        if (StandInEms.size() >= 64) StandInEms.clear();
        return StandInEms.emplace(key, em).first->second;
    }

    TFace& Face(const TFontSpec& spec) {
        if (spec.PixelHeight < 1 || spec.PixelHeight > 1000)
            throw std::invalid_argument("Font pixel height must be 1..1000, got " + std::to_string(spec.PixelHeight));
        const TResolved& resolved = Resolve(spec.Name);
        const TKey key{resolved.Face, spec.PixelHeight, spec.CellHeight, spec.Bold, spec.Italic, spec.Underline, spec.StrikeOut};
        if (auto it = Cache.find(key); it != Cache.end()) return it->second;
        int height = spec.CellHeight ? spec.PixelHeight : -spec.PixelHeight;
        if (resolved.StandIn && spec.CellHeight) height = -StandInEm(resolved, spec);
        TFace face = Make(resolved, spec, height);
        // The program uses a few dozen sizes; a runaway caller must not grow this without end.
        if (Cache.size() >= 64) ClearCache();
        return Cache.emplace(key, face).first->second;
    }

    // Makes the scratch at least width × height and clears that part of it to black.
    void PrepareScratch(int width, int height) {
        if (width > ScratchWidth || height > ScratchHeight) {
            const int w = std::max(width, ScratchWidth), h = std::max(height, ScratchHeight);
            const BITMAPINFO info = TopDownHeader(w, h);
            void* bits = nullptr;
            HBITMAP next = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (!next) throw std::runtime_error("No memory for drawing text: " + win32::LastErrorText());
            if (!ScratchDc) {
                ScratchDc = CreateCompatibleDC(nullptr);
                ScratchOld = SelectObject(ScratchDc, next);
                SetBkMode(ScratchDc, TRANSPARENT);
                SetTextColor(ScratchDc, 0xFFFFFF);
                SetTextAlign(ScratchDc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
            } else {
                SelectObject(ScratchDc, next);
                DeleteObject(Scratch);
            }
            Scratch = next;
            ScratchBits = static_cast<std::uint32_t*>(bits);
            ScratchWidth = w;
            ScratchHeight = h;
        }
        GdiFlush();
        for (int y = 0; y < height; ++y)
            std::memset(ScratchBits + static_cast<std::size_t>(y) * ScratchWidth, 0, static_cast<std::size_t>(width) * 4);
    }
};

TWin32GlyphRenderer::TWin32GlyphRenderer() : FImpl(std::make_unique<TImpl>()) {
    FImpl->Dc = CreateCompatibleDC(nullptr);
    if (!FImpl->Dc) throw std::runtime_error("Text cannot be measured: no device context (" + win32::LastErrorText() + ")");
    for (const TEmbeddedFont& font : EmbeddedFonts()) {
        DWORD faces = 0;
        HANDLE h = AddFontMemResourceEx(const_cast<std::uint8_t*>(font.Data.data()), static_cast<DWORD>(font.Data.size()),
                                        nullptr, &faces);
        if (!h || faces == 0)
            throw std::runtime_error(std::string("The built-in font ") + font.FileName + " cannot be loaded by Windows: " +
                                     win32::LastErrorText());
        FImpl->Registered.push_back(h);
    }
    if (!SameFace(FImpl->PickedFace(BaseLogFont(StandInFace, -12)), StandInFace))
        throw std::runtime_error("Windows does not offer the built-in Liberation Sans after loading it");
}

TWin32GlyphRenderer::~TWin32GlyphRenderer() = default;

std::wstring TWin32GlyphRenderer::FaceFor(const std::string& name) { return FImpl->Resolve(name).Face; }
bool TWin32GlyphRenderer::IsStandIn(const std::string& name) { return FImpl->Resolve(name).StandIn; }

LOGFONTW TWin32GlyphRenderer::LogFont(const TFontSpec& font) { return FImpl->Face(font).Log; }

TTextMetrics TWin32GlyphRenderer::Metrics(const TFontSpec& font) {
    const TImpl::TFace& face = FImpl->Face(font);
    return {face.Ascent, face.Descent};
}

int TWin32GlyphRenderer::TextWidth(const TFontSpec& font, std::string_view text) {
    TImpl::TFace& face = FImpl->Face(font);
    const std::wstring wide = win32::Widen(text);
    if (wide.empty()) return 0;
    HGDIOBJ old = SelectObject(FImpl->Dc, face.Font);
    SIZE size{};
    const BOOL ok = GetTextExtentPoint32W(FImpl->Dc, wide.data(), static_cast<int>(wide.size()), &size);
    SelectObject(FImpl->Dc, old);
    if (!ok) throw std::runtime_error("Text cannot be measured: " + win32::LastErrorText());
    return size.cx;
}

void TWin32GlyphRenderer::DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                                   std::string_view text, TColor color) {
    TImpl::TFace& face = FImpl->Face(font);  // validates the font even when nothing is drawn
    const std::wstring wide = win32::Widen(text);
    if (dst.IsEmpty() || wide.empty()) return;
    if (dst.Stride < dst.Width) throw std::invalid_argument("Surface stride is smaller than its width");
    const long long height = static_cast<long long>(face.Ascent) + face.Descent;
    const int width = TextWidth(font, text);
    // The cell, widened by a line height each side for overhanging glyphs (italics, a j's hook).
    const long long left = static_cast<long long>(x) - height, right = static_cast<long long>(x) + width + height;
    const TRect c = clip.Intersect(dst.Rect());
    const TRect area{static_cast<int>(std::clamp<long long>(left, c.Left, c.Right)), std::clamp(top, c.Top, c.Bottom),
                     static_cast<int>(std::clamp<long long>(right, c.Left, c.Right)),
                     static_cast<int>(std::clamp<long long>(static_cast<long long>(top) + height, c.Top, c.Bottom))};
    if (area.IsEmpty()) return;

    FImpl->PrepareScratch(area.Width(), area.Height());
    HDC dc = FImpl->ScratchDc;
    SelectObject(dc, face.Font);
    // Positions inside the scratch stay small: the area lies within the surface.
    const long long penX = static_cast<long long>(x) - area.Left;
    const long long baseline = static_cast<long long>(top) + face.Ascent - area.Top;
    ExtTextOutW(dc, static_cast<int>(std::clamp<long long>(penX, INT_MIN / 2, INT_MAX / 2)), static_cast<int>(baseline), 0,
                nullptr, wide.data(), static_cast<UINT>(wide.size()), nullptr);
    GdiFlush();

    // The white ink is the coverage of each colour channel (grey anti-aliasing gives all three alike).
    const int ink[3] = {static_cast<int>(GetRValue(color)), static_cast<int>(GetGValue(color)), static_cast<int>(GetBValue(color))};
    for (int y = 0; y < area.Height(); ++y) {
        const std::uint32_t* src = FImpl->ScratchBits + static_cast<std::size_t>(y) * FImpl->ScratchWidth;
        TPixel* out = dst.Row(area.Top + y) + area.Left;
        for (int i = 0; i < area.Width(); ++i) {
            const std::uint32_t coverage = src[i] & 0xFFFFFFu;
            if (coverage == 0) continue;
            const TPixel d = out[i];
            int channel[3] = {static_cast<int>((d >> 16) & 0xFF), static_cast<int>((d >> 8) & 0xFF), static_cast<int>(d & 0xFF)};
            for (int k = 0; k < 3; ++k) {
                const int a = static_cast<int>((coverage >> (16 - 8 * k)) & 0xFF);
                channel[k] += ((ink[k] - channel[k]) * a + (ink[k] > channel[k] ? 127 : -127)) / 255;
            }
            out[i] = 0xFF000000u | static_cast<TPixel>(channel[0]) << 16 | static_cast<TPixel>(channel[1]) << 8 |
                     static_cast<TPixel>(channel[2]);
        }
    }
}
