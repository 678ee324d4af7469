// Liberation Sans through FreeType: measuring lines of text and blending their glyphs into our surfaces.
#include "platform/freetype/FreeTypeGlyphs.h"

#include "framework/Utf8Scan.h"
#include "platform/freetype/HintedMetrics.h"
#include "platform/freetype/LineTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <tuple>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr const char* Reinstall = "reinstall fonts-liberation2";

// Code points of a line, through the framework's decoder so that malformed text is refused here as
// everywhere else.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> codes;
    codes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) codes.push_back(utf8::Decode(text, pos));
    return codes;
}

std::uint32_t BigEndian(const unsigned char* data, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | data[i];
    return v;
}

// Why a file of fileSize bytes whose table directory begins with head (as much of it as the file has)
// cannot be a whole TrueType or OpenType font; empty when it can. A file cut off in copying loads, but
// draws garbage.
std::string FontFileDamage(const std::vector<unsigned char>& head, std::uint64_t fileSize) {
    if (fileSize < 12 || head.size() < 12) return "it is too short to be a font (" + std::to_string(fileSize) + " bytes)";
    const std::uint32_t version = BigEndian(head.data(), 4);
    if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */)
        return "it is not a TrueType or OpenType font file";
    const std::uint32_t tables = BigEndian(head.data() + 4, 2);
    const std::uint64_t directoryEnd = 12 + 16ull * tables;
    if (tables == 0 || directoryEnd > fileSize || directoryEnd > head.size()) return "it is cut off inside its table directory";
    std::uint64_t needed = directoryEnd;
    for (std::uint32_t t = 0; t < tables; ++t) {
        const unsigned char* entry = head.data() + 12 + 16 * static_cast<std::size_t>(t);
        needed = std::max<std::uint64_t>(needed, std::uint64_t{BigEndian(entry + 8, 4)} + BigEndian(entry + 12, 4));
    }
    if (needed > fileSize)
        return "it is cut off: its tables need " + std::to_string(needed) + " bytes, the file has " + std::to_string(fileSize);
    return {};
}

// The file's length and the start of its table directory (up to 65,535 tables); throws with the
// reason when the file cannot be read.
std::vector<unsigned char> ReadFontHead(const std::string& path, std::uint64_t& fileSize) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error(TFreeTypeGlyphRenderer::UnreadableFontMessage(path, errno));
    std::vector<unsigned char> head(12);
    std::size_t got = std::fread(head.data(), 1, head.size(), f);
    if (got == 12) {
        const std::size_t directory = 12 + 16 * static_cast<std::size_t>(BigEndian(head.data() + 4, 2));
        head.resize(directory);
        got += std::fread(head.data() + 12, 1, directory - 12, f);
    }
    head.resize(got);
    const int readError = std::ferror(f) ? errno : 0;
    struct stat st{};
    const bool sized = fstat(fileno(f), &st) == 0;
    const int statError = sized ? 0 : errno;
    std::fclose(f);
    if (readError) throw std::runtime_error(TFreeTypeGlyphRenderer::UnreadableFontMessage(path, readError));
    if (!sized) throw std::runtime_error(TFreeTypeGlyphRenderer::UnreadableFontMessage(path, statError));
    fileSize = static_cast<std::uint64_t>(st.st_size);
    return head;
}

// One pixel mixed towards the ink by coverage a: each channel becomes (from * (255 - a) + to * a) / 255,
// rounded to nearest. The two outer channels are mixed together in one word, the middle one on its
// own: each 16-bit lane holds from * (255 - a) + to * a + 128, at most 65,153, so no lane carries into
// the next, and (v + 128 + ((v + 128) >> 8)) >> 8 is (v + 127) / 255 for every v up to 255 * 255.
inline TPixel BlendPixel(TPixel was, TPixel solid, std::uint32_t a) {
    std::uint32_t outer = (was & 0x00FF00FFu) * (255 - a) + (solid & 0x00FF00FFu) * a + 0x00800080u;
    outer = ((outer + ((outer >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t middle = (was & 0x0000FF00u) * (255 - a) + (solid & 0x0000FF00u) * a + 0x00008000u;
    middle = ((middle + ((middle >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return 0xFF000000u | outer | middle;
}

// A row of n pixels blended by their coverage. Four pixels at a time where the processor has SSE2, with
// the same arithmetic in 16-bit lanes (the top byte, 255 in both, stays 255), so the result is the
// same to the bit; and like one pixel at a time, empty and solid coverage skip the arithmetic.
void BlendRow(TPixel* out, const std::uint8_t* cover, long long n, TPixel solid) {
    long long i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i ink = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(solid)), zero);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const auto mix = [&](__m128i from, __m128i a) {
        const __m128i t =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(from, _mm_sub_epi16(full, a)), _mm_mullo_epi16(ink, a)), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, cover + i, sizeof four);
        if (four == 0) continue;
        if (four == 0xFFFFFFFFu) {
            std::fill(out + i, out + i + 4, solid);
            continue;
        }
        const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));     // a0 a1 a2 a3
        const __m128i spread = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, bytes), _mm_unpacklo_epi8(bytes, bytes));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i low = mix(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(spread, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(spread, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i) {
        // Most pixels of a glyph's box are empty or solid, and those need no arithmetic.
        const std::uint32_t a = cover[i];
        if (a == 0) continue;
        out[i] = a == 255 ? solid : BlendPixel(out[i], solid, a);
    }
}

// Blends a glyph's coverage in the ink colour, only inside clip (which lies inside dst).
void Blend(TSurfaceView dst, const TRect& clip, long long left, long long top, const THintedMetrics::TBitmap& bitmap,
           TColor ink) {
    const long long x0 = std::max<long long>(left, clip.Left), x1 = std::min<long long>(left + bitmap.Width, clip.Right);
    const long long y0 = std::max<long long>(top, clip.Top), y1 = std::min<long long>(top + bitmap.Height, clip.Bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const TPixel solid = PixelOf(ink);
    for (long long y = y0; y < y1; ++y)
        BlendRow(dst.Row(static_cast<int>(y)) + x0, bitmap.Coverage.data() + (y - top) * bitmap.Width + (x0 - left),
                 x1 - x0, solid);
}

void FillRect(TSurfaceView dst, const TRect& clip, long long left, long long top, long long width, long long height,
              TColor ink) {
    const long long x0 = std::max<long long>(left, clip.Left), x1 = std::min<long long>(left + width, clip.Right);
    const long long y0 = std::max<long long>(top, clip.Top), y1 = std::min<long long>(top + height, clip.Bottom);
    for (long long y = y0; y < y1; ++y)
        std::fill(dst.Row(static_cast<int>(y)) + x0, dst.Row(static_cast<int>(y)) + std::max(x0, x1), PixelOf(ink));
}

}  // namespace

struct TFreeTypeGlyphRenderer::TImpl {
    struct TFile {
        std::string Path;
        std::unique_ptr<THintedMetrics> Metrics;
    };
    struct TGlyph {
        THintedMetrics::TGlyph Measure;
        bool Rendered = false;  // the bitmap is made the first time the glyph is drawn
        THintedMetrics::TBitmap Bitmap;
    };
    // One style at one em size.
    struct TFace {
        int Em = 0;  // pixels
        // Ascent and descent, worked out when first asked for: they cost a few hundred hinted glyphs,
        // and widths alone never need them.
        std::optional<THintedMetrics::TLine> Line;
        std::optional<THintedMetrics::TRules> Rules;  // underline and strike-out, once asked for
        std::unordered_map<char32_t, TGlyph> Glyphs;
        // Straight to the glyphs of Czech and other Latin text, without hashing: every measure and every
        // drawing looks up each of its letters. The map's entries stay where they are until it is cleared.
        static constexpr char32_t DirectCount = 0x180;  // up to the end of Latin Extended-A
        std::array<TGlyph*, DirectCount> Direct{};
    };

    std::array<TFile, FaceCount> Files;  // regular, bold, italic, bold italic
    // Keyed by (em, bold, italic): the face name plays no part, all names map to one family.
    std::map<std::tuple<int, bool, bool>, TFace> Cache;
    // Character heights worked out for cell heights, by (cell height, bold, italic).
    std::map<std::tuple<int, bool, bool>, int> CellCache;
    // Lines by (em, bold, italic), for faces and for the search of a cell height alike.
    std::map<std::tuple<int, bool, bool>, THintedMetrics::TLine> LineCache;

    // The line of a style at an em size: from the table made ahead where it holds the face and the size,
    // else worked out. Working it out loads every glyph of the code page; given a face of that size,
    // their advances go into it, so the widths of the program's texts need no glyph loads of their own.
    const THintedMetrics::TLine& LineOf(const TFontSpec& spec, int em, TFace* measured = nullptr) {
        const auto key = std::make_tuple(em, spec.Bold, spec.Italic);
        if (auto it = LineCache.find(key); it != LineCache.end()) return it->second;
        THintedMetrics& metrics = *FileFor(spec).Metrics;
        std::optional<THintedMetrics::TLine> line = TabledLine(metrics.Identity(), em);
        if (!line) {
            line = metrics.Line(em, [measured](char32_t c, const THintedMetrics::TGlyph& glyph) {
                if (measured && measured->Glyphs.size() < 4096) measured->Glyphs.try_emplace(c, TGlyph{glyph, false, {}});
            });
        }
        if (LineCache.size() >= 256) LineCache.clear();
        return LineCache.emplace(key, *line).first->second;
    }
    const THintedMetrics::TLine& LineOf(const TFontSpec& spec, TFace& face) {
        if (!face.Line) face.Line = LineOf(spec, face.Em, &face);
        return *face.Line;
    }

    static int FileIndex(const TFontSpec& spec) { return (spec.Bold ? 1 : 0) + (spec.Italic ? 2 : 0); }
    TFile& FileFor(const TFontSpec& spec) { return Files[FileIndex(spec)]; }

    // The em height of the font: a cell height becomes the largest em whose line fits in it, as the
    // font mapper picks a face for a positive height.
    int EmHeight(const TFontSpec& spec) {
        if (spec.PixelHeight < 1 || spec.PixelHeight > 1000)
            throw std::invalid_argument("Font pixel height must be 1..1000, got " + std::to_string(spec.PixelHeight));
        if (!spec.CellHeight) return spec.PixelHeight;
        const auto key = std::make_tuple(spec.PixelHeight, spec.Bold, spec.Italic);
        if (auto it = CellCache.find(key); it != CellCache.end()) return it->second;
        const int em = LargestEmInCell(spec.PixelHeight, [&](int em) {
            const THintedMetrics::TLine& line = LineOf(spec, em);
            return line.Ascent + line.Descent;
        });
        if (CellCache.size() >= 64) CellCache.clear();
        return CellCache.emplace(key, em).first->second;
    }

    TFace& Face(const TFontSpec& spec) {
        const int em = EmHeight(spec);
        const auto key = std::make_tuple(em, spec.Bold, spec.Italic);
        auto it = Cache.find(key);
        if (it != Cache.end()) return it->second;
        // The program uses a few dozen sizes; a runaway caller must not grow this without end.
        if (Cache.size() >= 64) Cache.clear();
        TFace face;
        face.Em = em;
        return Cache.emplace(key, std::move(face)).first->second;
    }

    TGlyph& Glyph(TFace& face, const TFontSpec& spec, char32_t c) {
        const bool direct = c < TFace::DirectCount;
        if (direct && face.Direct[c]) return *face.Direct[c];
        TGlyph* glyph;
        if (auto it = face.Glyphs.find(c); it != face.Glyphs.end()) {
            glyph = &it->second;
        } else {
            // Text of the program's code page needs a few hundred; any text at all must not grow this for ever.
            if (face.Glyphs.size() >= 4096) {
                face.Glyphs.clear();
                face.Direct.fill(nullptr);
            }
            // Nearly every glyph measured is drawn soon after (texts are measured to be laid out), and
            // a second load would hint the outline all over again.
            TGlyph made;
            made.Measure = FileFor(spec).Metrics->GlyphWithBitmap(face.Em, c, made.Bitmap);
            made.Rendered = true;
            glyph = &face.Glyphs.emplace(c, std::move(made)).first->second;
        }
        if (direct) face.Direct[c] = glyph;
        return *glyph;
    }

    const THintedMetrics::TBitmap& Bitmap(TFace& face, const TFontSpec& spec, TGlyph& glyph) {
        if (!glyph.Rendered) {
            glyph.Bitmap = FileFor(spec).Metrics->Bitmap(face.Em, glyph.Measure.Index);
            glyph.Rendered = true;
        }
        return glyph.Bitmap;
    }
};

std::string TFreeTypeGlyphRenderer::UnreadableFontMessage(const std::string& path, int error) {
    if (error == ENOENT) return "Liberation Sans is missing: " + path + " does not exist (install fonts-liberation2)";
    if (error == EACCES || error == EPERM)
        return "The font file " + path + " cannot be read: permission denied (every user needs read access to it)";
    return "The font file " + path + " cannot be read: " + std::strerror(error);
}

TFreeTypeGlyphRenderer::TFreeTypeGlyphRenderer(const std::string& fontDir) : FImpl(std::make_unique<TImpl>()) {
    struct TFaceFile {
        const char* Name;
        bool Bold, Italic;
    };
    // In the order of TImpl::Files.
    static const TFaceFile Files[FaceCount] = {{"LiberationSans-Regular.ttf", false, false},
                                               {"LiberationSans-Bold.ttf", true, false},
                                               {"LiberationSans-Italic.ttf", false, true},
                                               {"LiberationSans-BoldItalic.ttf", true, true}};
    for (int i = 0; i < FaceCount; ++i) {
        const std::string path = fontDir + "/" + Files[i].Name;
        std::uint64_t size = 0;
        const std::vector<unsigned char> head = ReadFontHead(path, size);
        if (const std::string damage = FontFileDamage(head, size); !damage.empty())
            throw std::runtime_error("The font file " + path + " is damaged: " + damage + "; " + Reinstall);
        std::unique_ptr<THintedMetrics> metrics;
        try {
            metrics = std::make_unique<THintedMetrics>(path);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("The font file " + path + " cannot be measured: " + e.what() + "; " + Reinstall);
        }
        if (metrics->FamilyName() != "Liberation Sans")
            throw std::runtime_error("The font file " + path + " does not hold Liberation Sans; " + Reinstall);
        if (metrics->Bold() != Files[i].Bold || metrics->Italic() != Files[i].Italic)
            throw std::runtime_error("The font file " + path + " holds another face of Liberation Sans than its name says; " +
                                     Reinstall);
        FImpl->Files[i] = {path, std::move(metrics)};
    }
}

TFreeTypeGlyphRenderer::~TFreeTypeGlyphRenderer() = default;
TFreeTypeGlyphRenderer::TFreeTypeGlyphRenderer(TFreeTypeGlyphRenderer&&) noexcept = default;

const std::string& TFreeTypeGlyphRenderer::FacePath(const TFontSpec& font) const {
    return FImpl->Files[TImpl::FileIndex(font)].Path;
}

const std::string& TFreeTypeGlyphRenderer::FacePath(int face) const {
    if (face < 0 || face >= FaceCount) throw std::out_of_range("No face " + std::to_string(face));
    return FImpl->Files[face].Path;
}

TTextMetrics TFreeTypeGlyphRenderer::Metrics(const TFontSpec& font) {
    TImpl::TFace& face = FImpl->Face(font);
    const THintedMetrics::TLine& line = FImpl->LineOf(font, face);
    return {line.Ascent, line.Descent};
}

int TFreeTypeGlyphRenderer::TextWidth(const TFontSpec& font, std::string_view text) {
    TImpl::TFace& face = FImpl->Face(font);
    long long width = 0;
    for (char32_t c : CodePoints(text)) width += FImpl->Glyph(face, font, c).Measure.Advance;
    if (width > INT_MAX) throw std::length_error("Text too wide to measure");
    return static_cast<int>(width);
}

void TFreeTypeGlyphRenderer::DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                                      std::string_view text, TColor color) {
    TImpl::TFace& face = FImpl->Face(font);  // validates the font even when nothing is drawn
    if (dst.IsEmpty() || text.empty()) return;
    if (dst.Stride < dst.Width) throw std::invalid_argument("Surface stride is smaller than its width");
    const TRect c = clip.Intersect(dst.Rect());
    if (c.IsEmpty()) return;
    const std::vector<char32_t> codes = CodePoints(text);  // refuses broken text before drawing any of it
    // Rows of the cell lie in [top, top + height); a cell wholly outside the clip draws nothing.
    const THintedMetrics::TLine& line = FImpl->LineOf(font, face);
    const long long height = static_cast<long long>(line.Ascent) + line.Descent;
    if (top >= c.Bottom || static_cast<long long>(top) + height <= c.Top || x >= c.Right) return;

    // Every glyph at the pen position the measured advances give. Ink may reach somewhat left of its
    // pen position (italics, a negative bearing), never by a whole em.
    const long long baseline = static_cast<long long>(top) + line.Ascent;
    long long pen = x;
    for (char32_t ch : codes) {
        if (pen - face.Em >= c.Right) break;  // the rest lies right of the clip
        TImpl::TGlyph& glyph = FImpl->Glyph(face, font, ch);
        const THintedMetrics::TBitmap& bitmap = FImpl->Bitmap(face, font, glyph);
        if (!bitmap.Coverage.empty()) Blend(dst, c, pen + bitmap.Left, baseline - bitmap.Top, bitmap, color);
        pen += glyph.Measure.Advance;
    }

    // Underline and strike-out run over the whole measured line, inside its cell.
    if (!font.Underline && !font.StrikeOut) return;
    long long width = 0;
    for (char32_t ch : codes) width += FImpl->Glyph(face, font, ch).Measure.Advance;
    if (!face.Rules) face.Rules = FImpl->FileFor(font).Metrics->Rules(face.Em);
    const THintedMetrics::TRules& rules = *face.Rules;
    const TRect cell{c.Left, static_cast<int>(std::max<long long>(top, c.Top)), c.Right,
                     static_cast<int>(std::min<long long>(static_cast<long long>(top) + height, c.Bottom))};
    if (font.Underline) FillRect(dst, cell, x, baseline + rules.UnderlineTop, width, rules.Thickness, color);
    if (font.StrikeOut) FillRect(dst, cell, x, baseline - rules.StrikeOutTop, width, rules.Thickness, color);
}
