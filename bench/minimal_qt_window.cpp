// The smallest Qt 6 window of the portrait window's size, with the portrait window's two timers always
// running: the benchmark scripts compare Smiralum's start-up, memory and CPU against it, so the figures
// say what our own code adds to (or saves from) what a plain Qt window costs anyway.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("MinimalQt"));
    window.resize(434, 306);  // the portrait window's client size
    // A 40 ms tick that tests two flags, and a 16 s trigger, as a window without parking has them.
    bool smiling = false;
    bool growing = false;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (smiling) smiling = false;
        if (growing) growing = false;
    });
    tick.start(40);
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout, [&] { smiling = growing = true; });
    trigger.start(16000);
    window.show();
    return app.exec();
}
