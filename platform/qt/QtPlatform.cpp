// The Qt 6 backend: application set-up, the nesting event loop, the wakeup timer, the screen and
// error boxes. Windows live in QtWindowPeer, glyphs in QtGlyphs.
#include "platform/qt/QtPlatform.h"

#include "platform/qt/QtDisplayProbe.h"
#include "platform/qt/QtPresenter.h"
#include "platform/qt/QtWakeTimer.h"
#include "platform/qt/QtWindowPeer.h"
#include "platform/qt/X11MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QtGlobal>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

TRect ToTRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// What the environment asked Qt for: QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, empty when unset; and
// whether the X server behind DISPLAY is there but turned us away.
struct TDisplayAsked {
    std::string Platform, X11, Wayland;
    bool X11Refused = false;
};

// Which display could not be reached, and how.
std::string DisplayFailure(const TDisplayAsked& d) {
    if (!d.Platform.empty()) return "the window system \"" + d.Platform + "\" named by QT_QPA_PLATFORM cannot be started";
    const std::string x = "the X display \"" + d.X11 + "\" (DISPLAY)";
    const std::string wayland = "the Wayland display \"" + d.Wayland + "\" (WAYLAND_DISPLAY)";
    if (d.X11Refused) {
        const std::string refused = x + " refused the connection: this user has no access to it";
        return d.Wayland.empty() ? refused : wayland + " does not answer, and " + refused;
    }
    if (!d.X11.empty() && !d.Wayland.empty()) return x + " and " + wayland + " do not answer";
    if (!d.X11.empty()) return x + " does not answer";
    if (!d.Wayland.empty()) return wayland + " does not answer";
    return "DISPLAY and WAYLAND_DISPLAY are not set";
}

// What the program says when it has no display: which one failed, and what to do: get access to a
// display that refused us (its cookie through XAUTHORITY, as after sudo or as another user, or xhost
// run by its owner), or run on a virtual one.
std::string CannotOpenWindow(const std::string& programPath, const TDisplayAsked& d) {
    const std::string advice =
        d.X11Refused ? "To be let in: set XAUTHORITY to the file holding the display's cookie (the one its owner "
                       "uses), or have its owner allow this user with xhost +SI:localuser:NAME"
                     : "To run it on a virtual display: xvfb-run -a " + programPath;
    return "Cannot open a window: " + DisplayFailure(d) + ".\n" + advice;
}

// While QApplication is being made: Qt's own start-up messages are held back, and its fatal one
// (no platform plugin could start: it would abort with advice to reinstall) becomes a plain message
// and exit code 1.
std::string GStartingProgram;
QtMessageHandler GPreviousHandler = nullptr;
std::vector<QString> GHeldMessages;

// Qt's own words come after ours, for whoever has to find out why the display failed; its generic
// fatal text (which advises reinstalling) is left out.
void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        TDisplayAsked asked{Env("QT_QPA_PLATFORM"), Env("DISPLAY"), Env("WAYLAND_DISPLAY")};
        // Asked only now that it failed: a server listening there has turned the connection away.
        asked.X11Refused = asked.Platform.empty() && !asked.X11.empty() && X11ServerListens(asked.X11);
        std::fprintf(stderr, "%s\n", CannotOpenWindow(GStartingProgram, asked).c_str());
        if (!text.contains(QLatin1String("no Qt platform plugin could be initialized")))
            GHeldMessages.push_back(qFormatLogMessage(type, context, text));
        if (!GHeldMessages.empty()) std::fprintf(stderr, "Qt reported:\n");
        for (const QString& held : GHeldMessages) std::fprintf(stderr, "  %s\n", held.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    GHeldMessages.push_back(qFormatLogMessage(type, context, text));
}

// Receives the no-op events that wake a waiting loop.
class TWakeTarget final : public QObject {
public:
    explicit TWakeTarget(QEvent::Type type) : FType(type) {}
    bool Pending = false;  // one queued wake event is enough

protected:
    bool event(QEvent* e) override {
        if (e->type() != FType) return QObject::event(e);
        Pending = false;
        return true;
    }

private:
    QEvent::Type FType;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Platform
// ---------------------------------------------------------------------------------------------
struct TQtPlatform::TImpl {
    // QApplication keeps references to argc and argv for its whole life.
    std::string Arg0;
    int Argc = 1;
    char* Argv[2] = {nullptr, nullptr};

    // Opened on a thread of their own while QApplication starts, which takes many times as long.
    std::future<TFreeTypeGlyphRenderer> Faces;
    std::unique_ptr<QApplication> App;
    // Made from Faces at the first ask and owned here for the platform's life; the application and the
    // windows' text views borrow it. It goes before the application object, whose fonts it registered.
    std::unique_ptr<TQtGlyphRenderer> Glyphs;
    TQtPresenter Presenter;  // the windows' pixels on screen
    std::unique_ptr<TQtWakeTimer> Wake;  // the clock, and the wake-up on it
    std::function<void()> OnDue;  // the one pending wakeup request
    QEvent::Type WakeType = QEvent::None;
    std::unique_ptr<TWakeTarget> WakeTarget;

    // Qt objects must go before the application object, in this order; also after a failed start.
    ~TImpl() { Shutdown(); }

    TQtGlyphRenderer& MadeGlyphs() {
        // The faces opened at start (or what went wrong opening them); a second ask after a failure
        // opens them anew.
        if (!Glyphs) Glyphs = Faces.valid() ? std::make_unique<TQtGlyphRenderer>(Faces.get())
                                            : std::make_unique<TQtGlyphRenderer>();
        return *Glyphs;
    }

    void Shutdown() {
        if (!App) return;
        Wake.reset();
        OnDue = nullptr;
        // Windows whose peers went during a handler are waiting for their deferred delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Peers that outlive the platform find their widget gone (QPointer) instead of a dead one.
        QList<QPointer<QWidget>> left;
        for (QWidget* w : QApplication::topLevelWidgets()) left.append(w);
        for (const QPointer<QWidget>& w : left) delete w.data();
        WakeTarget.reset();
        Glyphs.reset();
        App.reset();
    }
};

TQtPlatform::TQtPlatform(const TQtProgramInfo& program) : FImpl(std::make_unique<TImpl>()) {
    if (QCoreApplication::instance()) throw std::runtime_error("A Qt application object already exists");
    TImpl& f = *FImpl;
    f.Arg0 = program.ProgramPath.empty() ? std::string("program") : program.ProgramPath;
    // Qt aborts the process when it cannot reach a display; say why instead. Only read here: the
    // environment was settled by PrepareQtProcess before any thread started.
    if (const std::string why = WhyNoDisplay(f.Arg0, Env("QT_QPA_PLATFORM"), Env("DISPLAY"), Env("WAYLAND_DISPLAY"));
        !why.empty())
        throw std::runtime_error(why);
    try {
        f.Faces = std::async(std::launch::async, [] { return TFreeTypeGlyphRenderer(); });
    } catch (const std::system_error&) {
        // No thread to be had: the renderer opens the faces itself when it is made.
    }
    f.Argv[0] = f.Arg0.data();
    GStartingProgram = f.Arg0;
    GHeldMessages.clear();
    GPreviousHandler = qInstallMessageHandler(StartUpMessageHandler);
    // Only argv[0]: the program's arguments are not Qt's (no -platform, -style, -geometry, ...).
    f.App = std::make_unique<QApplication>(f.Argc, f.Argv);
    qInstallMessageHandler(GPreviousHandler);
    for (const QString& held : GHeldMessages) std::fprintf(stderr, "%s\n", held.toLocal8Bit().constData());
    GHeldMessages.clear();

    // The framework decides when the program ends, not the last visible window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!program.DesktopFileName.empty())
        QGuiApplication::setDesktopFileName(QString::fromStdString(program.DesktopFileName));
    if (!program.Name.empty()) QCoreApplication::setApplicationName(QString::fromStdString(program.Name));
    f.Wake = std::make_unique<TQtWakeTimer>([impl = FImpl.get()] {
        // Taken out first: the handler may schedule the next wakeup.
        std::function<void()> due = std::move(impl->OnDue);
        impl->OnDue = nullptr;
        const TQtPresenter::TBatch frames(impl->Presenter);  // what the ticks draw goes on screen when they are done
        if (due) due();
    });
    f.WakeType = static_cast<QEvent::Type>(QEvent::registerEventType());
    f.WakeTarget = std::make_unique<TWakeTarget>(f.WakeType);
}

TQtPlatform::~TQtPlatform() = default;

std::string TQtPlatform::WhyScreenCannotShowProgram() const {
    // A palette screen shows the program's pictures as black.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < 15)
        return "The screen has " + std::to_string(screen->depth()) +
               " bits per pixel; the program needs at least 15 (thousands of colours)";
    return {};
}

std::string TQtPlatform::WhyNoDisplay(const std::string& programPath, const std::string& platform,
                                      const std::string& x11Display, const std::string& waylandDisplay) {
    if (!platform.empty() || !x11Display.empty() || !waylandDisplay.empty()) return {};
    return CannotOpenWindow(programPath, {platform, x11Display, waylandDisplay});
}

std::unique_ptr<IWindowPeer> TQtPlatform::CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                                       const TSurface& backing) {
    // The faces are asked for only when a window makes a text view: most windows never do.
    TImpl* impl = FImpl.get();
    return CreateQtWindowPeer(
        sink, spec, backing, [impl](const TFontSpec& font) { return impl->MadeGlyphs().Font(font); }, impl->Presenter);
}

TRect TQtPlatform::ScreenRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? ToTRect(screen->geometry()) : TRect{};
}

TRect TQtPlatform::WorkArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? ToTRect(screen->availableGeometry()) : TRect{};
}

IGlyphRenderer& TQtPlatform::Glyphs() { return FImpl->MadeGlyphs(); }

TQtPresenter& TQtPlatform::Presenter() { return FImpl->Presenter; }

std::int64_t TQtPlatform::NowMs() const { return FImpl->Wake->NowMs(); }

void TQtPlatform::ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) {
    TImpl& f = *FImpl;
    f.OnDue = nullptr;
    if (dueMs < 0) {
        f.Wake->Cancel();
        return;
    }
    f.OnDue = std::move(onDue);  // a new deadline replaces the old one
    f.Wake->Schedule(dueMs);
}

void TQtPlatform::RunLoop(const std::function<bool()>& keepRunning) {
    // processEvents returns after each round of dispatching, so the condition is asked again as soon
    // as a handler may have changed it; nested calls just dispatch deeper on the same stack.
    const TQtPresenter::TPause framesGoOnScreen(FImpl->Presenter);  // a tick may run a nested loop
    while (keepRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TQtPlatform::WakeUp() {
    TWakeTarget& target = *FImpl->WakeTarget;
    if (target.Pending) return;
    target.Pending = true;
    QCoreApplication::postEvent(&target, new QEvent(FImpl->WakeType));
}

void TQtPlatform::ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) {
    IPlatform::ShowError(title, message, owner);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
    // Qt cannot paint on a palette screen (its box would stay blank); X's own core drawing can.
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        platform == QLatin1String("xcb") && screen && screen->depth() < 15 && ShowX11MessageBox(title, message))
        return;
    QMessageBox::critical(owner ? QtPeerWidget(*owner) : nullptr, QString::fromStdString(title), QString::fromStdString(message));
}

