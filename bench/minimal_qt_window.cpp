// The smallest Qt 6 window of the portrait window's size: process.sh compares Smiralum's start-up time
// and memory against it, so the figures say what our own code adds to what Qt costs anyway.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("MinimalQt"));
    window.resize(434, 306);  // the portrait window's client size
    window.show();
    return app.exec();
}
