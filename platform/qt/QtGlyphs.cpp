// Liberation Sans glyphs through Qt: measuring and drawing lines of text into our surfaces.
#include "platform/qt/QtGlyphs.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

struct TQtGlyphRenderer::TImpl {
    struct TFace {
        QFont Font;
        QFontMetrics Metrics;
    };

    QString Family;           // the family name the four files declare
    std::vector<int> FontIds;  // application font ids, removed again with the renderer
    // Keyed by (pixel height, bold, italic): the face name plays no part, all names map to one family.
    std::map<std::tuple<int, bool, bool>, TFace> Cache;

    ~TImpl() {
        Cache.clear();
        for (int id : FontIds) QFontDatabase::removeApplicationFont(id);
    }

    const TFace& Face(const TFontSpec& spec) {
        if (spec.PixelHeight < 1 || spec.PixelHeight > 1000)
            throw std::invalid_argument("Font pixel height must be 1..1000, got " + std::to_string(spec.PixelHeight));
        const auto key = std::make_tuple(spec.PixelHeight, spec.Bold, spec.Italic);
        auto it = Cache.find(key);
        if (it != Cache.end()) return it->second;
        // The program uses a handful of sizes; a runaway caller must not grow this without end.
        if (Cache.size() >= 64) Cache.clear();
        QFont font(Family);
        font.setPixelSize(spec.PixelHeight);
        font.setBold(spec.Bold);
        font.setItalic(spec.Italic);
        // Grey antialiasing only: colour fringes would depend on the screen and break pixel tests.
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
        // Full hinting gives whole-pixel advances, like the GDI text the layouts were made with,
        // and does not depend on the desktop's font settings.
        font.setHintingPreference(QFont::PreferFullHinting);
        // GDI does not kern; widths must add up glyph by glyph.
        font.setKerning(false);
        QFontMetrics metrics(font);
        return Cache.emplace(key, TFace{font, metrics}).first->second;
    }
};

TQtGlyphRenderer::TQtGlyphRenderer(const std::string& fontDir) : FImpl(std::make_unique<TImpl>()) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("The glyph renderer needs a running Qt application");
    static const char* const Files[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                        "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
    const std::string missing = "Liberation Sans is missing: install fonts-liberation2";
    for (const char* file : Files) {
        const std::string path = fontDir + "/" + file;
        const QString qpath = QString::fromStdString(path);
        if (!QFile::exists(qpath)) throw std::runtime_error(missing);
        const int id = QFontDatabase::addApplicationFont(qpath);
        if (id < 0) throw std::runtime_error(missing + " (" + path + " cannot be read as a font)");
        FImpl->FontIds.push_back(id);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) throw std::runtime_error(missing + " (" + path + " names no family)");
        if (FImpl->Family.isEmpty())
            FImpl->Family = families.first();
        else if (families.first() != FImpl->Family)
            throw std::runtime_error(missing + " (" + path + " is of another family)");
    }
}

TQtGlyphRenderer::~TQtGlyphRenderer() = default;

TTextMetrics TQtGlyphRenderer::Metrics(const TFontSpec& font) {
    const QFontMetrics& m = FImpl->Face(font).Metrics;
    return {m.ascent(), m.descent()};
}

int TQtGlyphRenderer::TextWidth(const TFontSpec& font, std::string_view text) {
    const QFontMetrics& m = FImpl->Face(font).Metrics;
    if (text.empty()) return 0;
    return m.horizontalAdvance(FromUtf8(text));
}

void TQtGlyphRenderer::DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                                std::string_view text, TColor color) {
    const TImpl::TFace& face = FImpl->Face(font);  // validates the font even when nothing is drawn
    if (dst.IsEmpty() || text.empty()) return;
    if (dst.Stride < dst.Width) throw std::invalid_argument("Surface stride is smaller than its width");
    const TRect c = clip.Intersect(dst.Rect());
    if (c.IsEmpty()) return;
    const int ascent = face.Metrics.ascent();
    // Rows of the cell lie in [top, top + height); a cell wholly outside the clip draws nothing, and
    // this also keeps top + ascent far from overflowing.
    const long long height = static_cast<long long>(ascent) + face.Metrics.descent();
    if (top >= c.Bottom || static_cast<long long>(top) + height <= c.Top || x >= c.Right) return;

    // Paint straight into the caller's pixels: the image borrows them, nothing is copied.
    QImage image(reinterpret_cast<uchar*>(dst.Pixels), dst.Width, dst.Height,
                 static_cast<qsizetype>(dst.Stride) * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(ToQRect(c));
    painter.setFont(face.Font);
    painter.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    painter.drawText(QPointF(x, static_cast<double>(top) + ascent), FromUtf8(text));
}

