// Works out the ascent and descent of the four Liberation Sans faces at every em size up to 128 pixels
// and writes them as the table the FreeType backend looks lines up in.
//
// Usage: line_table <output .cpp> [font folder, by default where fonts-liberation2 puts the faces]
// The table names the font files and the FreeType release it was made with; the backend uses it only
// for exactly those and works the lines out itself for any other.
#include "platform/freetype/FreeTypeGlyphs.h"
#include "platform/freetype/HintedMetrics.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

constexpr int kLargestEm = 128;

std::string Hex(unsigned long v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", v);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Usage: %s <output .cpp> [font folder]\n", argv[0]);
        return 2;
    }
    try {
        // The renderer finds the four faces and refuses missing, damaged or wrong ones.
        const TFreeTypeGlyphRenderer faces(argc == 3 ? argv[2] : TFreeTypeGlyphRenderer::DefaultFontDir);
        std::string lines, table;
        int version = 0;
        for (int face = 0; face < TFreeTypeGlyphRenderer::FaceCount; ++face) {
            const std::string& path = faces.FacePath(face);
            const std::string file = path.substr(path.find_last_of('/') + 1);
            // LiberationSans-BoldItalic.ttf names its lines BoldItalic.
            const std::string name = file.substr(file.find('-') + 1, file.rfind('.') - file.find('-') - 1);
            THintedMetrics metrics(path);
            const THintedMetrics::TIdentity id = metrics.Identity();
            version = id.FreeTypeVersion;
            lines += "constexpr THintedMetrics::TLine " + name + "[] = {\n   ";
            for (int em = 1; em <= kLargestEm; ++em) {
                const THintedMetrics::TLine line = metrics.Line(em);
                lines += " {" + std::to_string(line.Ascent) + ", " + std::to_string(line.Descent) + "}," +
                         (em % 8 == 0 && em < kLargestEm ? "\n   " : "");
            }
            lines += "\n};\n";
            table += "    {{" + Hex(id.ChecksumAdjustment) + ", " + std::to_string(id.Revision) + ", " +
                     std::to_string(id.GlyphCount) + ", " + std::to_string(id.FreeTypeVersion) + "}, " + name +
                     ", std::size(" + name + ")},  // " + file + "\n";
        }
        std::ofstream out(argv[1], std::ios::binary);
        out << "// Made by tools/line_table (target regenerate_line_table) from fonts-liberation2 with FreeType "
            << version / 10000 << "." << version / 100 % 100 << "." << version % 100 << ": do not edit.\n"
            << "// Ascent and descent in pixels at em sizes 1.." << kLargestEm << ".\n"
            << "#include \"platform/freetype/LineTable.h\"\n\n#include <iterator>\n\nnamespace {\n\n"
            << lines << "\n}  // namespace\n\nconst TLineTableFace LineTableFaces[] = {\n"
            << table << "};\nconst std::size_t LineTableFaceCount = std::size(LineTableFaces);\n";
        if (!out.flush()) {
            std::fprintf(stderr, "line_table: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "line_table: %s\n", e.what());
        return 1;
    }
    return 0;
}
