// Liberation Sans for Qt: our FreeType text, and the same faces as Qt fonts for the text view.
#include "platform/qt/QtGlyphs.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <stdexcept>
#include <utility>

namespace {

void RequireQtApplication() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("The glyph renderer needs a running Qt application");
}

}  // namespace

TQtGlyphRenderer::TQtGlyphRenderer(const std::string& fontDir)
    : FText((RequireQtApplication(), TFreeTypeGlyphRenderer(fontDir))) {}

TQtGlyphRenderer::TQtGlyphRenderer(TFreeTypeGlyphRenderer opened) : FText(std::move(opened)) {
    RequireQtApplication();
}

TQtGlyphRenderer::~TQtGlyphRenderer() {
    for (int id : FFontIds) QFontDatabase::removeApplicationFont(id);
}

QFont TQtGlyphRenderer::Font(const TFontSpec& font) {
    FText.Metrics(font);  // validates the size
    if (FFontIds.empty()) {
        std::vector<int> ids;
        std::string family;
        for (int face = 0; face < TFreeTypeGlyphRenderer::FaceCount; ++face) {
            // Registering starts Qt's whole font system (the fontconfig set-up, megabytes and milliseconds),
            // which only the text view needs: our own text does without it.
            const std::string& path = FText.FacePath(face);
            const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
            // The file is sound by now, so the fault lies with the window system plugin.
            if (id < 0) {
                for (int registered : ids) QFontDatabase::removeApplicationFont(registered);
                throw std::runtime_error("Qt's \"" + QGuiApplication::platformName().toStdString() +
                                         "\" platform cannot load fonts from files (" + path +
                                         " is a sound font); run the program on X11 or Wayland");
            }
            ids.push_back(id);
            if (family.empty()) family = QFontDatabase::applicationFontFamilies(id).value(0).toStdString();
        }
        FFontIds = std::move(ids);
        FFamily = std::move(family);
    }
    QFont f(QString::fromStdString(FFamily));
    f.setPixelSize(font.PixelHeight);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    // Windows text does not kern.
    f.setKerning(false);
    return f;
}
