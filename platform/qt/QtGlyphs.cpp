// Liberation Sans glyphs through Qt: measuring and drawing lines of text into our surfaces.
//
// Measuring follows the classic Windows renderer (HintedMetrics.h) and drawing places every glyph
// at the advances measured, so a line is drawn exactly as wide and as high as it measures.
#include "platform/qt/QtGlyphs.h"

#include "framework/Utf8Scan.h"
#include "platform/qt/HintedMetrics.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Code points of a line, through the framework's decoder so that malformed text is refused here as
// everywhere else.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> codes;
    codes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) codes.push_back(utf8::Decode(text, pos));
    return codes;
}

}  // namespace

struct TQtGlyphRenderer::TImpl {
    // One file of the family: its bytes for Qt's rasteriser and its hinted metrics.
    struct TFile {
        QByteArray Data;
        std::unique_ptr<THintedMetrics> Metrics;
    };
    // One style at one size.
    struct TFace {
        QRawFont Raw;
        int Em = 0;  // pixels
        THintedMetrics::TLine Line;
        std::unordered_map<char32_t, THintedMetrics::TGlyph> Glyphs;
    };

    std::array<TFile, 4> Files;  // regular, bold, italic, bold italic
    // The same files as application fonts, for the toolkit's own widgets; registered on first use.
    QString Family;
    std::vector<int> FontIds;

    ~TImpl() {
        for (int id : FontIds) QFontDatabase::removeApplicationFont(id);
    }

    const QString& RegisteredFamily() {
        if (!FontIds.empty()) return Family;
        for (const TFile& f : Files) {
            const int id = QFontDatabase::addApplicationFontFromData(f.Data);
            if (id < 0) throw std::runtime_error("Liberation Sans cannot be registered with Qt");
            FontIds.push_back(id);
            if (Family.isEmpty()) Family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return Family;
    }
    // Keyed by (pixel height, bold, italic): the face name plays no part, all names map to one family.
    std::map<std::tuple<int, bool, bool>, TFace> Cache;
    // Character heights worked out for cell heights, by (cell height, bold, italic).
    std::map<std::tuple<int, bool, bool>, int> CellCache;

    TFile& FileFor(const TFontSpec& spec) { return Files[(spec.Bold ? 1 : 0) + (spec.Italic ? 2 : 0)]; }

    // The em height of the font: a cell height becomes the largest em whose line fits in it, as the
    // font mapper picks a face for a positive height.
    int EmHeight(const TFontSpec& spec) {
        if (spec.PixelHeight < 1 || spec.PixelHeight > 1000)
            throw std::invalid_argument("Font pixel height must be 1..1000, got " + std::to_string(spec.PixelHeight));
        if (!spec.CellHeight) return spec.PixelHeight;
        const auto key = std::make_tuple(spec.PixelHeight, spec.Bold, spec.Italic);
        if (auto it = CellCache.find(key); it != CellCache.end()) return it->second;
        THintedMetrics& metrics = *FileFor(spec).Metrics;
        const auto fits = [&](int em) {
            const THintedMetrics::TLine line = metrics.Line(em);
            return line.Ascent + line.Descent <= spec.PixelHeight;
        };
        int em = std::max(1, spec.PixelHeight * 4 / 5);  // a line is somewhat more than an em
        while (em < spec.PixelHeight && fits(em + 1)) ++em;
        while (em > 1 && !fits(em)) --em;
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
        TFile& file = FileFor(spec);
        TFace face;
        face.Raw.loadFromData(file.Data, em, QFont::PreferFullHinting);
        face.Line = file.Metrics->Line(em);
        face.Em = em;
        return Cache.emplace(key, std::move(face)).first->second;
    }

    const THintedMetrics::TGlyph& Glyph(TFace& face, const TFontSpec& spec, char32_t c) {
        auto it = face.Glyphs.find(c);
        if (it != face.Glyphs.end()) return it->second;
        return face.Glyphs.emplace(c, FileFor(spec).Metrics->Glyph(face.Em, c)).first->second;
    }
};

namespace {

constexpr const char* Reinstall = "reinstall fonts-liberation2";

std::uint32_t BigEndian(const QByteArray& data, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
    return v;
}

// Why the bytes cannot be a whole TrueType or OpenType font, judged by the table directory against
// the file's length; empty when they can. A file cut off in copying loads, but draws garbage.
std::string FontFileDamage(const QByteArray& data) {
    const qsizetype size = data.size();
    if (size < 12) return "it is too short to be a font (" + std::to_string(size) + " bytes)";
    const std::uint32_t version = BigEndian(data, 0, 4);
    if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */)
        return "it is not a TrueType or OpenType font file";
    const std::uint32_t tables = BigEndian(data, 4, 2);
    const std::uint64_t directoryEnd = 12 + 16ull * tables;
    if (tables == 0 || directoryEnd > static_cast<std::uint64_t>(size))
        return "it is cut off inside its table directory";
    std::uint64_t needed = directoryEnd;
    for (std::uint32_t t = 0; t < tables; ++t) {
        const qsizetype entry = 12 + 16 * static_cast<qsizetype>(t);
        needed = std::max<std::uint64_t>(needed, std::uint64_t{BigEndian(data, entry + 8, 4)} + BigEndian(data, entry + 12, 4));
    }
    if (needed > static_cast<std::uint64_t>(size))
        return "it is cut off: its tables need " + std::to_string(needed) + " bytes, the file has " + std::to_string(size);
    return {};
}

}  // namespace

std::string TQtGlyphRenderer::UnreadableFontMessage(const std::string& path, int error) {
    if (error == ENOENT) return "Liberation Sans is missing: " + path + " does not exist (install fonts-liberation2)";
    if (error == EACCES || error == EPERM)
        return "The font file " + path + " cannot be read: permission denied (every user needs read access to it)";
    return "The font file " + path + " cannot be read: " + std::strerror(error);
}

TQtGlyphRenderer::TQtGlyphRenderer(const std::string& fontDir) : FImpl(std::make_unique<TImpl>()) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("The glyph renderer needs a running Qt application");
    struct TFaceFile {
        const char* Name;
        bool Bold, Italic;
    };
    // In the order of TImpl::Files.
    static const TFaceFile Files[] = {{"LiberationSans-Regular.ttf", false, false},
                                      {"LiberationSans-Bold.ttf", true, false},
                                      {"LiberationSans-Italic.ttf", false, true},
                                      {"LiberationSans-BoldItalic.ttf", true, true}};
    for (std::size_t i = 0; i < FImpl->Files.size(); ++i) {
        const std::string path = fontDir + "/" + Files[i].Name;
        QByteArray data;
        {
            errno = 0;
            std::FILE* f = std::fopen(path.c_str(), "rb");
            if (!f) throw std::runtime_error(UnreadableFontMessage(path, errno));
            char buffer[65536];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, static_cast<qsizetype>(n));
            const int readError = std::ferror(f) ? errno : 0;
            std::fclose(f);
            if (readError) throw std::runtime_error(UnreadableFontMessage(path, readError));
        }
        if (const std::string damage = FontFileDamage(data); !damage.empty())
            throw std::runtime_error("The font file " + path + " is damaged: " + damage + "; " + Reinstall);
        const QRawFont probe(data, 12);
        if (!probe.isValid())
            // The file is sound, so the fault lies with the window system plugin.
            throw std::runtime_error("Qt's \"" + QGuiApplication::platformName().toStdString() +
                                     "\" platform cannot load fonts from files (" + path +
                                     " is a sound font); run the program on X11 or Wayland");
        if (probe.familyName() != QLatin1String("Liberation Sans"))
            throw std::runtime_error("The font file " + path + " does not hold Liberation Sans; " + Reinstall);
        const bool bold = probe.weight() >= QFont::DemiBold;
        const bool italic = probe.style() != QFont::StyleNormal;
        if (bold != Files[i].Bold || italic != Files[i].Italic)
            throw std::runtime_error("The font file " + path + " holds another face of Liberation Sans than its name says; " +
                                     Reinstall);
        TImpl::TFile& f = FImpl->Files[i];
        f.Data = std::move(data);
        try {
            f.Metrics = std::make_unique<THintedMetrics>(path);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("The font file " + path + " cannot be measured: " + e.what() + "; " + Reinstall);
        }
    }
}

TQtGlyphRenderer::~TQtGlyphRenderer() = default;

QFont TQtGlyphRenderer::Font(const TFontSpec& font) {
    FImpl->Face(font);  // validates the size
    QFont f(FImpl->RegisteredFamily());
    f.setPixelSize(font.PixelHeight);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    // Windows text does not kern.
    f.setKerning(false);
    return f;
}

TTextMetrics TQtGlyphRenderer::Metrics(const TFontSpec& font) {
    const TImpl::TFace& face = FImpl->Face(font);
    return {face.Line.Ascent, face.Line.Descent};
}

int TQtGlyphRenderer::TextWidth(const TFontSpec& font, std::string_view text) {
    TImpl::TFace& face = FImpl->Face(font);
    long long width = 0;
    for (char32_t c : CodePoints(text)) width += FImpl->Glyph(face, font, c).Advance;
    if (width > INT_MAX) throw std::length_error("Text too wide to measure");
    return static_cast<int>(width);
}

void TQtGlyphRenderer::DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                                std::string_view text, TColor color) {
    TImpl::TFace& face = FImpl->Face(font);  // validates the font even when nothing is drawn
    if (dst.IsEmpty() || text.empty()) return;
    if (dst.Stride < dst.Width) throw std::invalid_argument("Surface stride is smaller than its width");
    const TRect c = clip.Intersect(dst.Rect());
    if (c.IsEmpty()) return;
    const int ascent = face.Line.Ascent;
    // Rows of the cell lie in [top, top + height); a cell wholly outside the clip draws nothing, and
    // this also keeps top + ascent far from overflowing.
    const long long height = static_cast<long long>(ascent) + face.Line.Descent;
    if (top >= c.Bottom || static_cast<long long>(top) + height <= c.Top || x >= c.Right) return;

    // Every glyph at the pen position the measured advances give, never Qt's own.
    QList<quint32> indexes;
    QList<QPointF> positions;
    long long pen = 0;
    const std::vector<char32_t> codes = CodePoints(text);
    for (char32_t ch : codes) {
        if (static_cast<long long>(x) + pen >= c.Right) break;  // the rest lies right of the clip
        const THintedMetrics::TGlyph& g = FImpl->Glyph(face, font, ch);
        indexes.push_back(g.Index);
        positions.push_back(QPointF(static_cast<double>(pen), 0));
        pen += g.Advance;
    }
    QGlyphRun run;
    run.setRawFont(face.Raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);

    // Paint straight into the caller's pixels: the image borrows them, nothing is copied.
    QImage image(reinterpret_cast<uchar*>(dst.Pixels), dst.Width, dst.Height,
                 static_cast<qsizetype>(dst.Stride) * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(ToQRect(c));
    painter.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    painter.drawGlyphRun(QPointF(x, static_cast<double>(top) + ascent), run);

    // Underline and strike-out run over the whole measured line, inside its cell.
    if (!font.Underline && !font.StrikeOut) return;
    long long width = 0;
    for (char32_t ch : codes) width += FImpl->Glyph(face, font, ch).Advance;
    const int thickness = std::max(1, qRound(face.Raw.lineThickness()));
    const QColor ink(GetRValue(color), GetGValue(color), GetBValue(color));
    const int cellTop = std::max(top, c.Top);
    const long long cellBottom = std::min<long long>(static_cast<long long>(top) + height, c.Bottom);
    painter.setClipRect(QRect(c.Left, cellTop, c.Width(), static_cast<int>(cellBottom - cellTop)));
    const double baseline = static_cast<double>(top) + ascent;
    const auto rule = [&](double y) { painter.fillRect(QRectF(x, y, static_cast<double>(width), thickness), ink); };
    if (font.Underline) rule(baseline + std::max(1, qRound(face.Raw.underlinePosition())));
    if (font.StrikeOut) rule(baseline - qRound(face.Raw.xHeight() / 2) - thickness / 2);
}
