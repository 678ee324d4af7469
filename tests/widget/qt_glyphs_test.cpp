// The Qt backend's own side of its glyphs: which face stands for a name, a renderer made after start-up,
// faults of the face files, and the Qt font its text view gets. What every renderer promises is in
// tests/contract/GlyphRendererContract.h, run on this one in contract_qt_test.cpp.
#include "platform/qt/QtGlyphs.h"
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const LiberationRegular = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// Czech letters, and pairs a kerning font would pull together (AV, To, Ty, LT).
const char* const CzechLine = "Žluťoučký kůň úpěl ďábelské ódy; AVATAR To Ty LT";

// Sum of the advances Qt's own engine gives Liberation Sans, read straight from its file: rounded
// design advances, which the font's hinting does not move.
double QtAdvance(const QString& text, int pixelHeight) {
    QRawFont raw(QString::fromLatin1(LiberationRegular), pixelHeight, QFont::PreferFullHinting);
    EXPECT_TRUE(raw.isValid());
    double sum = 0;
    for (const QPointF& a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text))) sum += a.x();
    return sum;
}

TEST(QtGlyphs, EveryFaceNameMeasuresAsLiberationSans) {
    IGlyphRenderer& glyphs = TestGlyphs();
    const int arialCe = glyphs.TextWidth({"Arial CE", 13}, CzechLine);
    // The system's matcher would answer these with other families; ours does not ask it. (The layouts'
    // own three names are the contract's.)
    for (const char* name : {"arial ce", "Some Face Nobody Has", ""})
        EXPECT_EQ(glyphs.TextWidth({name, 13}, CzechLine), arialCe) << name;
    // Hinting moves advances by whole pixels, but a long line stays near the design width.
    EXPECT_NEAR(arialCe, QtAdvance(QString::fromUtf8(CzechLine), 13), QString::fromUtf8(CzechLine).size() / 4.0);
}

TEST(QtGlyphs, ARendererMadeAfterStartUpMeasuresAsTheFirst) {
    // The platform's took the faces it opened while Qt started; this one opens its own.
    TQtGlyphRenderer later;
    for (const TFontSpec& font : {TFontSpec{"Arial CE", 13}, TFontSpec{"Arial CE", 17, true}}) {
        EXPECT_EQ(later.TextWidth(font, CzechLine), TestGlyphs().TextWidth(font, CzechLine)) << font.PixelHeight;
        EXPECT_EQ(later.Metrics(font).Ascent, TestGlyphs().Metrics(font).Ascent) << font.PixelHeight;
    }
}


// Each broken set of face files is reported by the file that is at fault and by what is wrong with it.
TEST(QtGlyphs, FaceFileFaultsNameTheFileAndTheCause) {
    namespace fs = std::filesystem;
    const fs::path system = fs::path(LiberationRegular).parent_path();
    const fs::path dir = fs::temp_directory_path() / ("smiralum_fonts_" + std::to_string(getpid()));
    const char* const faces[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                                 "LiberationSans-BoldItalic.ttf"};
    struct TCase {
        const char* What;
        std::function<void()> Break;  // spoils the fresh copy of the four faces
        std::vector<std::string> Expected;  // parts of the message
    };
    const fs::path regular = dir / faces[0];
    const std::vector<TCase> cases{
        {"intact", [] {}, {}},
        {"missing", [&] { fs::remove(regular); }, {"Liberation Sans is missing", regular.string(), "install fonts-liberation2"}},
        {"truncated regular face",
         [&] { fs::resize_file(regular, fs::file_size(regular) / 2); },
         {"The font file " + regular.string() + " is damaged: it is cut off", "reinstall fonts-liberation2"}},
        {"no font at all", [&] { std::ofstream(regular, std::ios::trunc) << std::string(4096, 'x'); },
         {regular.string() + " is damaged: it is not a TrueType or OpenType font file"}},
        {"bold face under the regular name",
         [&] { fs::copy_file(dir / faces[1], regular, fs::copy_options::overwrite_existing); },
         {regular.string() + " holds another face of Liberation Sans than its name says"}},
        {"a directory in the way", [&] { fs::remove(regular); fs::create_directory(regular); },
         {"The font file " + regular.string() + " cannot be read"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* face : faces) fs::copy_file(system / face, dir / face);
        c.Break();
        std::string message = "no error";
        try {
            TQtGlyphRenderer renderer(dir.string());
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        if (c.Expected.empty()) {
            EXPECT_EQ(message, "no error");
        }
        for (const std::string& part : c.Expected) EXPECT_NE(message.find(part), std::string::npos) << message;
        // Only the faulty file is named.
        for (int i = 1; i < 4; ++i) EXPECT_EQ(message.find(faces[i]), std::string::npos) << message;
    }
    fs::remove_all(dir);
    // Files the process may not read are a question of permissions, not of a missing package.
    EXPECT_EQ(TQtGlyphRenderer::UnreadableFontMessage("/f/LiberationSans-Bold.ttf", EACCES),
              "The font file /f/LiberationSans-Bold.ttf cannot be read: permission denied (every user needs read "
              "access to it)");
}

// The text view's Qt font is the family our text is drawn with. A window system plugin that cannot
// load font files (run this under QT_QPA_PLATFORM=minimal too) is named when that font is asked for,
// every time: nothing stays half registered.
TEST(QtGlyphs, TextViewFontIsLiberationSansOrThePlatformIsNamed) {
    auto& glyphs = dynamic_cast<TQtGlyphRenderer&>(TestGlyphs());
    const TFontSpec spec{"Arial CE", 13, true};
    if (QGuiApplication::platformName() == QLatin1String("minimal")) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                glyphs.Font(spec);
                ADD_FAILURE() << "a platform without font files gave a font";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("Qt's \"minimal\" platform cannot load fonts from files"),
                          std::string::npos)
                    << e.what();
            }
        }
        // Our own text needs nothing from the platform's fonts.
        EXPECT_EQ(glyphs.TextWidth(spec, "Smiralum"), TestGlyphs().TextWidth({"Arial", 13, true}, "Smiralum"));
        EXPECT_GT(glyphs.TextWidth(spec, "Smiralum"), 0);
        return;
    }
    const QFontInfo info(glyphs.Font(spec));
    EXPECT_EQ(info.family(), QLatin1String("Liberation Sans"));
    EXPECT_TRUE(info.bold());
    EXPECT_EQ(info.pixelSize(), 13);
}
}  // namespace
