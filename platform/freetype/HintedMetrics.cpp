// Hinted advances and device ascent and descent read through FreeType's classic TrueType interpreter.
#include "platform/freetype/HintedMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_GASP_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Code points of bytes 0x80..0xFF in the Central European code page; 0 marks its unassigned bytes.
constexpr char32_t UpperHalf1250[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Adding 63 before the shift rounds up unless the value is already whole: 64 gives 127 >> 6 = 1,
// 65 gives 128 >> 6 = 2, and 0 stays 0.
constexpr long PixelsUp(FT_Pos v) { return (v + 63) >> 6; }  // 26.6 fixed point to whole pixels, rounded up

}  // namespace

// One face, its current size and its single glyph slot are shared by the methods of
// THintedMetrics. A method that loads a glyph therefore sets the size first, and must take what it
// needs from the slot before the next load overwrites it.
struct THintedMetrics::TFreeType {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    int CurrentPixelHeight = 0;

    // The face goes first, because closing the library also destroys the faces opened from it. The
    // null checks matter when the constructor throws half way: FFreeType is already built by then,
    // so this still runs.
    ~TFreeType() {
        if (Face) FT_Done_Face(Face);
        if (Library) FT_Done_FreeType(Library);
    }

    void SetPixelHeight(int pixelHeight) {
        // Setting a size again for every glyph would be wasted work. The initial 0 matches no
        // valid height, so the first call always goes through.
        if (pixelHeight == CurrentPixelHeight) return;
        if (FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
            throw std::runtime_error("The font cannot be set to " + std::to_string(pixelHeight) + " pixels");
        // Recorded only after success, so a height that failed is tried again instead of being
        // taken for the current one.
        CurrentPixelHeight = pixelHeight;
    }

    // Hinting as the font's grid-fitting table asks for at this size, as that renderer obeys it.
    FT_Int32 LoadFlags(int pixelHeight) const {
        // For a face without that table FT_Get_Gasp returns -1, which has every bit set, so such a
        // face is hinted at all sizes.
        return (FT_Get_Gasp(Face, static_cast<FT_UInt>(pixelHeight)) & FT_GASP_DO_GRIDFIT) ? FT_LOAD_DEFAULT
                                                                                          : FT_LOAD_NO_HINTING;
    }

    // Font units to pixels at the current size, unrounded.
    double Pixels(long units) const { return static_cast<double>(units) * CurrentPixelHeight / Face->units_per_EM; }
};

THintedMetrics::THintedMetrics(const std::string& path) : FFreeType(std::make_unique<TFreeType>()) {
    if (FT_Init_FreeType(&FFreeType->Library) != 0) throw std::runtime_error("FreeType cannot be started");
    // The classic interpreter runs a font's instructions in both directions, so hinting may move
    // advances; the newer default keeps horizontal positions as designed.
    FT_UInt classic = TT_INTERPRETER_VERSION_35;
    if (FT_Property_Set(FFreeType->Library, "truetype", "interpreter-version", &classic) != 0)
        throw std::runtime_error("FreeType offers no classic TrueType interpreter");
    if (FT_New_Face(FFreeType->Library, path.c_str(), 0, &FFreeType->Face) != 0)
        throw std::runtime_error(path + " cannot be read as a font");
}

THintedMetrics::~THintedMetrics() = default;

// Loads the code page's characters one by one and keeps the highest top and the lowest bottom edge
// in 26.6 units. Both start at the baseline, so neither result can be negative. The callback runs
// while its glyph is still in the slot and is read again afterwards, so it must not load glyphs
// through this same object.
THintedMetrics::TLine THintedMetrics::Line(int pixelHeight, const std::function<void(char32_t, const TGlyph&)>& measured) {
    TFreeType& ft = *FFreeType;
    ft.SetPixelHeight(pixelHeight);
    const FT_Int32 flags = ft.LoadFlags(pixelHeight);
    FT_Pos top = 0, bottom = 0;
    const auto extend = [&](char32_t c) {
        const FT_UInt index = FT_Get_Char_Index(ft.Face, c);
        // Characters the face lacks are skipped and not reported, otherwise the missing-glyph
        // shape at index 0 could stretch the line.
        if (index == 0 || FT_Load_Glyph(ft.Face, index, flags) != 0) return;
        // Adding 32 rounds to the nearest pixel: 415 gives 447 >> 6 = 6, while 416, exactly 6.5
        // pixels, gives 7. This comes before the ink test so that spaces are reported too.
        if (measured) measured(c, {index, static_cast<int>((ft.Face->glyph->advance.x + 32) >> 6)});
        const FT_Glyph_Metrics& m = ft.Face->glyph->metrics;
        if (m.height == 0) return;  // no ink: a space
        top = std::max(top, m.horiBearingY);
        // The bearing is the top edge above the baseline, so taking off the height gives the
        // bottom edge: 448 - 576 = -128, two pixels below.
        bottom = std::min(bottom, m.horiBearingY - m.height);
    };
    for (char32_t c = 0x20; c < 0x7F; ++c) extend(c);
    for (char32_t c : UpperHalf1250)
        if (c != 0) extend(c);
    // The bottom is negated before rounding so that it too moves away from the baseline: -70
    // becomes 70 and then 2 rows, where rounding -70 itself up would give -1.
    return {static_cast<int>(PixelsUp(top)), static_cast<int>(PixelsUp(-bottom))};
}

// Unlike Line(), this does not skip a character the face lacks: index 0 is loaded and its advance
// returned. If the load fails, the advance stays 0.
THintedMetrics::TGlyph THintedMetrics::Glyph(int pixelHeight, char32_t c) {
    TFreeType& ft = *FFreeType;
    ft.SetPixelHeight(pixelHeight);
    TGlyph glyph;
    glyph.Index = FT_Get_Char_Index(ft.Face, c);
    if (FT_Load_Glyph(ft.Face, glyph.Index, ft.LoadFlags(pixelHeight)) == 0)
        glyph.Advance = static_cast<int>((ft.Face->glyph->advance.x + 32) >> 6);
    return glyph;
}

THintedMetrics::TBitmap THintedMetrics::Bitmap(int pixelHeight, std::uint32_t index) {
    TFreeType& ft = *FFreeType;
    ft.SetPixelHeight(pixelHeight);
    // Outlines only: an embedded bitmap would not match the hinted advances.
    if (FT_Load_Glyph(ft.Face, index, ft.LoadFlags(pixelHeight) | FT_LOAD_NO_BITMAP) != 0) return {};
    return RenderLoaded();
}

THintedMetrics::TGlyph THintedMetrics::GlyphWithBitmap(int pixelHeight, char32_t c, TBitmap& bitmap) {
    TFreeType& ft = *FFreeType;
    // With embedded bitmaps the advance may come from one, so the outline is loaded apart.
    if (FT_HAS_FIXED_SIZES(ft.Face)) {
        const TGlyph glyph = Glyph(pixelHeight, c);
        bitmap = Bitmap(pixelHeight, glyph.Index);
        return glyph;
    }
    ft.SetPixelHeight(pixelHeight);
    TGlyph glyph;
    glyph.Index = FT_Get_Char_Index(ft.Face, c);
    // Emptied before the load, so a failure cannot leave the caller with the bitmap of an earlier
    // glyph.
    bitmap = {};
    if (FT_Load_Glyph(ft.Face, glyph.Index, ft.LoadFlags(pixelHeight)) == 0) {
        glyph.Advance = static_cast<int>((ft.Face->glyph->advance.x + 32) >> 6);
        bitmap = RenderLoaded();
    }
    return glyph;
}

// The outline just loaded into the glyph slot, rendered in 8-bit coverage.
THintedMetrics::TBitmap THintedMetrics::RenderLoaded() {
    TBitmap bitmap;
    FT_GlyphSlot slot = FFreeType->Face->glyph;
    // Rendering turns the slot's outline into a bitmap in place, so a glyph must have been loaded
    // just before.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return bitmap;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.width == 0 || b.rows == 0) return bitmap;
    bitmap.Left = slot->bitmap_left;
    bitmap.Top = slot->bitmap_top;
    bitmap.Width = static_cast<int>(b.width);
    bitmap.Height = static_cast<int>(b.rows);
    // The pixels are copied because the slot's buffer belongs to FreeType and lasts only until
    // another glyph is loaded. Rows are packed at exactly the width, without the source's padding.
    bitmap.Coverage.resize(static_cast<std::size_t>(b.width) * b.rows);
    // The pitch is negative for bitmaps stored bottom row first.
    const int pitch = std::abs(b.pitch);
    for (unsigned row = 0; row < b.rows; ++row) {
        // With a negative pitch and 10 rows, output row 0 is read from stored row 9 and row 9 from
        // stored row 0, so the copy is top row first either way.
        const unsigned char* src = b.pitch >= 0 ? b.buffer + static_cast<std::size_t>(row) * pitch
                                                : b.buffer + static_cast<std::size_t>(b.rows - 1 - row) * pitch;
        std::copy(src, src + b.width, bitmap.Coverage.begin() + static_cast<std::ptrdiff_t>(row) * b.width);
    }
    return bitmap;
}

THintedMetrics::TRules THintedMetrics::Rules(int pixelHeight) {
    TFreeType& ft = *FFreeType;
    ft.SetPixelHeight(pixelHeight);
    TRules rules;
    // With 150 units in an em of 2048, 16 pixels give 1.17 and so 1 row; 5 pixels give 0.37, which
    // rounds to 0 and is raised to 1 so that the rule stays visible.
    rules.Thickness = std::max(1, static_cast<int>(std::lround(ft.Pixels(ft.Face->underline_thickness))));
    // The font gives the underline's centre; the line starts at least one row below the baseline.
    rules.UnderlineTop = std::max(1, static_cast<int>(std::lround(-ft.Pixels(ft.Face->underline_position))));
    // Strike-out crosses the middle of the lower-case letters.
    double xHeight = 0;
    // The x-height field exists only from version 2 of this table on.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft.Face, FT_SFNT_OS2)); os2 && os2->version >= 2)
        xHeight = ft.Pixels(os2->sxHeight);
    // Without a usable table value the letter x itself is measured, its top edge converted from
    // 26.6 to pixels.
    if (xHeight <= 0 && FT_Load_Char(ft.Face, 'x', ft.LoadFlags(pixelHeight)) == 0)
        xHeight = ft.Face->glyph->metrics.horiBearingY / 64.0;
    // Half the thickness is added because this is the rule's top row: an x-height of 8.3 and a
    // thickness of 3 give 4 + 1 = 5, which centres the rule on row 4.
    rules.StrikeOutTop = static_cast<int>(std::lround(xHeight / 2)) + rules.Thickness / 2;
    return rules;
}

THintedMetrics::TIdentity THintedMetrics::Identity() const {
    TIdentity identity;
    FT_Face face = FFreeType->Face;
    if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD))) {
        // TabledLine() compares these values for equality, so they are cut to 32 bits, whatever
        // the width of FreeType's long. Without the header table they stay 0.
        identity.ChecksumAdjustment = static_cast<std::uint32_t>(head->CheckSum_Adjust);
        identity.Revision = static_cast<std::int32_t>(head->Font_Revision);
    }
    identity.GlyphCount = static_cast<std::uint32_t>(face->num_glyphs);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(FFreeType->Library, &major, &minor, &patch);
    // Two decimal digits each for minor and patch: 1, 2 and 3 give 10203.
    identity.FreeTypeVersion = major * 10000 + minor * 100 + patch;
    return identity;
}

std::string THintedMetrics::FamilyName() const {
    // FreeType leaves the name null when the font has none, and a std::string must not be built
    // from null.
    return FFreeType->Face->family_name ? FFreeType->Face->family_name : "";
}
bool THintedMetrics::Bold() const { return (FFreeType->Face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
bool THintedMetrics::Italic() const { return (FFreeType->Face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }
