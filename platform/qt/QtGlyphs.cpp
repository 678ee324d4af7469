// Liberation Sans for Qt: the check that the platform can load fonts, and Qt fonts for the text view.
#include "platform/qt/QtGlyphs.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>

#include <stdexcept>

TQtGlyphRenderer::TQtGlyphRenderer(const std::string& fontDir)
    : FText([&] {
          if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
              throw std::logic_error("The glyph renderer needs a running Qt application");
          return TFreeTypeGlyphRenderer(fontDir);
      }()) {
    // The faces are sound by now. A window system plugin that cannot load fonts from files would
    // leave the text view without its face; better to say so at start than when a dialog opens.
    const std::string& regular = FText.FacePath(0);
    if (!QRawFont(QString::fromStdString(regular), 12).isValid())
        throw std::runtime_error("Qt's \"" + QGuiApplication::platformName().toStdString() +
                                 "\" platform cannot load fonts from files (" + regular +
                                 " is a sound font); run the program on X11 or Wayland");
}

TQtGlyphRenderer::~TQtGlyphRenderer() {
    for (int id : FFontIds) QFontDatabase::removeApplicationFont(id);
}

QFont TQtGlyphRenderer::Font(const TFontSpec& font) {
    FText.Metrics(font);  // validates the size
    if (FFontIds.empty()) {
        for (int face = 0; face < TFreeTypeGlyphRenderer::FaceCount; ++face) {
            const int id = QFontDatabase::addApplicationFont(QString::fromStdString(FText.FacePath(face)));
            if (id < 0) throw std::runtime_error("Liberation Sans cannot be registered with Qt");
            FFontIds.push_back(id);
            if (FFamily.empty()) FFamily = QFontDatabase::applicationFontFamilies(id).value(0).toStdString();
        }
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
