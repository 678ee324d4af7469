// Puts the framework's backing surfaces on screen: the frames a timer's tick draws are gathered and
// painted together, and a paint copies the surface into what Qt puts on screen.
#pragma once

#include "framework/DeviceScale.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <utility>
#include <vector>

class QImage;
class QPaintDevice;

// One per application, owned by the platform; its windows hand it what they present.
class TQtPresenter {
public:
    TQtPresenter() = default;
    TQtPresenter(const TQtPresenter&) = delete;
    TQtPresenter& operator=(const TQtPresenter&) = delete;

    // Shows rect of window's backing surface: at once (a posted update, as Qt coalesces them), or, while a
    // batch is open, when the last batch closes. Presented the usual way, every animation frame would wake
    // the event loop once more.
    void Present(QWidget& window, const QRect& rect);

    // While one is open, what the windows present is gathered; open one around a timer's tick.
    class TBatch {
    public:
        explicit TBatch(TQtPresenter& presenter);
        ~TBatch();
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;

    private:
        TQtPresenter& FPresenter;
    };

    // For a nested event loop inside a batch: paints what was gathered so far, and lets presents go the
    // usual way until it ends, so frames do not wait for the nested loop to finish.
    class TPause {
    public:
        explicit TPause(TQtPresenter& presenter);
        ~TPause();
        TPause(const TPause&) = delete;
        TPause& operator=(const TPause&) = delete;

    private:
        TQtPresenter& FPresenter;
        int FPaused;  // batches that were open when the pause began
    };

    // Inside window's paint event: puts region (logical pixels) of image (the backing surface, in device
    // pixels at scale) into device, the surface Qt is painting. offset is where the window lies on the
    // device.
    static void Paint(QWidget& window, QPaintDevice* device, QPoint offset, const QImage& image, const QRegion& region,
                      const TDeviceScale& scale);

private:
    void PaintGathered();

    int FOpenBatches = 0;
    std::vector<std::pair<QPointer<QWidget>, QRegion>> FGathered;  // each window once, in order of first present
};
