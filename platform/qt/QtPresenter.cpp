// Frame batches, and the copy of a backing surface into what Qt puts on screen.
#include "platform/qt/QtPresenter.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cstring>

namespace {

// Where a logical rectangle's pixels lie in the backing surface and on the device alike.
QRect DeviceRect(const QRect& r, const TDeviceScale& scale) {
    const TRect d = scale.ToDevice(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return QRect(d.Left, d.Top, d.Width(), d.Height());
}

// Copies region of image row by row into the pixels Qt is about to put on screen, where those are a plain
// image of 32-bit pixels at the backing surface's own pixel ratio. Through QPainter every animation frame
// went through the clipping machinery, and a tall rectangle was split across Qt's thread pool. False where
// this paint goes anywhere else (a grab into a pixmap, another depth); QPainter then does the work.
bool CopyIntoBackingStore(QWidget& window, QPaintDevice* device, QPoint offset, const QImage& image,
                          const QRegion& region, const TDeviceScale& scale) {
    QBackingStore* store = window.backingStore();
    if (!store || !device || device != store->paintDevice() || !offset.isNull()) return false;
    if (device->devType() != QInternal::Image) return false;
    auto& target = *static_cast<QImage*>(device);
    // Our pixels are opaque 0xFFRRGGBB words, which all three formats read alike.
    const QImage::Format format = target.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // bits() on a shared image would detach it and the copy would never reach the screen.
    if (target.devicePixelRatio() != scale.Ratio || !target.isDetached()) return false;
    const QRect reach = target.rect() & image.rect();
    if (!reach.contains(DeviceRect(region.boundingRect(), scale))) return false;
    for (const QRect& logical : region) {
        const QRect r = DeviceRect(logical, scale);
        const auto rowBytes = static_cast<std::size_t>(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(target.scanLine(y) + r.left() * 4, image.constScanLine(y) + r.left() * 4, rowBytes);
    }
    return true;
}

}  // namespace

void TQtPresenter::Present(QWidget& window, const QRect& rect) {
    if (FOpenBatches == 0) {
        window.update(rect);
        return;
    }
    for (auto& [gathered, region] : FGathered)
        if (gathered == &window) {
            region += rect;
            return;
        }
    FGathered.emplace_back(&window, QRegion(rect));
}

void TQtPresenter::PaintGathered() {
    // Taken out first: painting may present again (the framework paints what a repaint asks for).
    std::vector<std::pair<QPointer<QWidget>, QRegion>> gathered;
    gathered.swap(FGathered);
    for (const auto& [window, region] : gathered)
        if (window) window->repaint(region);
}

TQtPresenter::TBatch::TBatch(TQtPresenter& presenter) : FPresenter(presenter) { ++FPresenter.FOpenBatches; }

TQtPresenter::TBatch::~TBatch() {
    // Closed before painting: whatever the framework presents while it paints goes the usual way.
    if (--FPresenter.FOpenBatches == 0) FPresenter.PaintGathered();
}

TQtPresenter::TPause::TPause(TQtPresenter& presenter)
    : FPresenter(presenter), FPaused(std::exchange(presenter.FOpenBatches, 0)) {
    if (FPaused > 0) FPresenter.PaintGathered();
}

TQtPresenter::TPause::~TPause() { FPresenter.FOpenBatches = FPaused; }

void TQtPresenter::Paint(QWidget& window, QPaintDevice* device, QPoint offset, const QImage& image,
                         const QRegion& region, const TDeviceScale& scale) {
    if (region.isEmpty() || CopyIntoBackingStore(window, device, offset, image, region, scale)) return;
    QPainter painter(&window);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (scale.IsIdentity()) {
        for (const QRect& r : region) painter.drawImage(r.topLeft(), image, r);
        return;
    }
    // Our device pixels onto the painter's: where its ratio is the backing's, one to one.
    for (const QRect& r : region) painter.drawImage(QRectF(r), image, QRectF(DeviceRect(r, scale)));
}
