// Tests of the Qt backend on the offscreen platform: glyphs, window peers and their input, wakeups and nesting loops.
#include "platform/qt/QtWindowPeer.h"
#include "platform/qt/QtPresenter.h"
#include "tests/support/RecordingSink.h"
#include "tests/widget/QtWindowTest.h"
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QRawFont>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const LiberationRegular = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// Czech letters, and pairs a kerning font would pull together (AV, To, Ty, LT).
const char* const CzechLine = "Žluťoučký kůň úpěl ďábelské ódy; AVATAR To Ty LT";

void Fill(TSurface& s, const TRect& r, TColor c) {
    const TRect clipped = r.Intersect(s.View().Rect());
    for (int y = clipped.Top; y < clipped.Bottom; ++y)
        for (int x = clipped.Left; x < clipped.Right; ++x) s.At(x, y) = PixelOf(c);
}

// ---------------------------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------------------------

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
    // The system's matcher would answer these with other families; ours does not ask it.
    for (const char* name : {"ARIAL CE", "Arial", "arial ce", "Some Face Nobody Has", ""})
        EXPECT_EQ(glyphs.TextWidth({name, 13}, CzechLine), arialCe) << name;
    // Hinting moves advances by whole pixels, but a long line stays near the design width.
    EXPECT_NEAR(arialCe, QtAdvance(QString::fromUtf8(CzechLine), 13), QString::fromUtf8(CzechLine).size() / 4.0);
}

TEST(QtGlyphs, ARendererMadeAfterStartUpMeasuresAsTheFirst) {
    // The first took the faces the platform opened while Qt started; later ones open their own.
    const std::shared_ptr<IGlyphRenderer> later = TestPlatform().CreateGlyphRenderer();
    for (const TFontSpec& font : {TFontSpec{"Arial CE", 13}, TFontSpec{"Arial CE", 17, true}}) {
        EXPECT_EQ(later->TextWidth(font, CzechLine), TestGlyphs().TextWidth(font, CzechLine)) << font.PixelHeight;
        EXPECT_EQ(later->Metrics(font).Ascent, TestGlyphs().Metrics(font).Ascent) << font.PixelHeight;
    }
}

TEST(QtGlyphs, BoldRunIsWiderAndEmptyTextHasNoWidth) {
    IGlyphRenderer& glyphs = TestGlyphs();
    EXPECT_GT(glyphs.TextWidth({"Arial CE", 13, true}, "Smiralum"), glyphs.TextWidth({"Arial CE", 13}, "Smiralum"));
    EXPECT_EQ(glyphs.TextWidth({"Arial CE", 13}, ""), 0);
}

// Where a line's ink lies in its cell tells whether measuring and drawing agree.
TEST(QtGlyphs, DrawingUsesTheMeasuredLineHeight) {
    IGlyphRenderer& glyphs = TestGlyphs();
    for (const TFontSpec& font : {TFontSpec{"Arial CE", 13}, TFontSpec{"Arial CE", 16, true}, TFontSpec{"Arial", 24}}) {
        SCOPED_TRACE(font.PixelHeight);
        const TTextMetrics m = glyphs.Metrics(font);
        const int top = 7;
        const auto inkRows = [&](const char* text) {
            TSurface s(120, 60, clWhite);
            glyphs.DrawLine(s.View(), s.View().Rect(), 2, top, font, text, clBlack);
            std::optional<int> first, last;
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    if (s.At(x, y) != PixelOf(clWhite)) {
                        if (!first) first = y;
                        last = y;
                    }
            return std::make_pair(first.value_or(-1), last.value_or(-1));
        };
        // Letters stand on the baseline at top + Ascent; ascenders stay inside the cell.
        const auto [upTop, upBottom] = inkRows("Hbdfkl");
        EXPECT_GE(upTop, top);
        EXPECT_EQ(upBottom, top + m.Ascent - 1);
        // The deepest characters of the code page (brackets, bar, cedillas, ogoneks) fill the cell down
        // to its last row, and not beyond: Height() is the drawn line.
        const auto [downTop, downBottom] = inkRows("gjpqy()[]{}|ÇçŞşŢţĄąĘę");
        EXPECT_GE(downTop, top);
        EXPECT_EQ(downBottom, top + m.Height() - 1);
    }
}

// A view into the middle of a bigger surface, a clip that reaches outside it, and text that starts
// left of it: only pixels inside both the view and the clip may change.
TEST(QtGlyphs, DrawLineChangesOnlyPixelsInsideClipAndView) {
    IGlyphRenderer& glyphs = TestGlyphs();
    TSurface parent(60, 30, clWhite);
    const int viewX = 5, viewY = 4;
    const TSurfaceView view{&parent.At(viewX, viewY), 40, 20, parent.Width()};
    const TRect clip{-10, -10, 20, 12};
    const TColor red = RGB(200, 10, 20);
    glyphs.DrawLine(view, clip, -3, 0, {"Arial CE", 18, true}, "WMWMWMWM", red);

    const TRect allowed = clip.Intersect(view.Rect()).Offset(viewX, viewY);
    int changed = 0, exact = 0;
    for (int y = 0; y < parent.Height(); ++y)
        for (int x = 0; x < parent.Width(); ++x) {
            const TPixel p = parent.At(x, y);
            EXPECT_EQ(p >> 24, 0xFFu) << x << "," << y;
            if (p == PixelOf(clWhite)) continue;
            EXPECT_TRUE(allowed.Contains(x, y)) << "pixel changed outside the clip at " << x << "," << y;
            ++changed;
            exact += p == PixelOf(red);
        }
    EXPECT_GT(changed, 20);
    EXPECT_GT(exact, 0) << "no pixel has the pen colour itself";
}

TEST(QtGlyphs, WildInputIsRefusedOrHarmless) {
    IGlyphRenderer& glyphs = TestGlyphs();
    TSurface s(30, 20, clWhite);
    const TSurface before = s;
    struct TCase {
        int X, Top;
    };
    for (const TCase c : {TCase{INT_MAX, 0}, TCase{0, INT_MAX}, TCase{0, INT_MIN}, TCase{INT_MIN, 0}, TCase{0, -100}}) {
        glyphs.DrawLine(s.View(), s.View().Rect(), c.X, c.Top, {"Arial", 13}, "Wide", clBlack);
        EXPECT_EQ(s.Pixels(), before.Pixels()) << c.X << "," << c.Top;
    }
    // Broken UTF-8 is refused, as everywhere in the framework, and nothing is drawn.
    EXPECT_THROW(glyphs.DrawLine(s.View(), s.View().Rect(), 0, 0, {"Arial", 13}, std::string_view("\xC5\xFF\xE2", 3),
                                 clBlack),
                 std::invalid_argument);
    EXPECT_THROW(glyphs.TextWidth({"Arial", 13}, "a\xE2"), std::invalid_argument);
    EXPECT_EQ(s.Pixels(), before.Pixels());
    EXPECT_THROW(glyphs.TextWidth({"Arial", 0}, "x"), std::invalid_argument);
    EXPECT_THROW(glyphs.Metrics({"Arial", -13}), std::invalid_argument);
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

// ---------------------------------------------------------------------------------------------
// Application
// ---------------------------------------------------------------------------------------------

TEST(QtApplication, CommandLineNeverReachesQt) {
    // This binary gets gtest's own options; none of them may show up as Qt's arguments.
    EXPECT_EQ(QCoreApplication::arguments().size(), 1);
}

TEST(QtApplication, SecondPlatformIsRefused) {
    EXPECT_THROW(TQtPlatform second({"again", ""}), std::runtime_error);
    // The first one is untouched.
    EXPECT_GT(TestGlyphs().TextWidth({"Arial", 13}, "x"), 0);
}

// GLib's main context costs more per wake-up than Qt's own loop.
TEST(QtApplication, RunsQtsOwnEventLoop) {
    if (EventLoopChosenByTheRun()) GTEST_SKIP() << "QT_NO_GLIB was chosen for this run";
    const QString dispatcher = QString::fromLatin1(QAbstractEventDispatcher::instance()->metaObject()->className());
    EXPECT_FALSE(dispatcher.contains(QLatin1String("Glib"), Qt::CaseInsensitive)) << dispatcher.toStdString();
}

// Offscreen there is nobody to close a message box: the error goes to standard error and the call returns.
TEST(QtApplication, ErrorsOffscreenGoToStandardError) {
    testing::internal::CaptureStderr();
    TestPlatform().ShowError("Smiralum", "Obrázek chybí");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Smiralum: Obrázek chybí"), std::string::npos);
}

TEST(QtApplication, WhyNoDisplayNamesTheMissingVariables) {
    const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);

    struct TCase {
        const char* Platform;
        const char* Display;
        const char* Wayland;
        bool CanOpen;
    };
    for (const TCase c : {TCase{nullptr, nullptr, nullptr, false}, TCase{"", "", "", false},
                          TCase{"offscreen", nullptr, nullptr, true}, TCase{nullptr, ":99", nullptr, true},
                          TCase{nullptr, nullptr, "wayland-0", true}}) {
        const char* values[] = {c.Platform, c.Display, c.Wayland};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        const std::string why = TQtPlatform::WhyNoDisplay("/usr/bin/smiralum");
        if (c.CanOpen)
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why, "Cannot open a window: DISPLAY and WAYLAND_DISPLAY are not set.\n"
                           "To run it on a virtual display: xvfb-run -a /usr/bin/smiralum");
    }
    for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

// ---------------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------------

class QtWindow : public TQtWindowTest {
protected:
    // Keys go to the window, as the window system delivers them, so they pass Qt's focus handling.
    void Send(QEvent&& e) { QCoreApplication::sendEvent(Widget->windowHandle(), &e); }

    // Mouse events go to the widget: the window would want the press that Qt itself makes before a
    // double click (and then hides from widgets) before it passes the release on.
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, pos, Widget->mapToGlobal(pos), button, buttons, mods);
        QCoreApplication::sendEvent(Widget, &e);
    }
};

TEST_F(QtWindow, InvalidateRepaintsThroughTheFrameworkWhilePresentOnlyBlits) {
    Open();
    const QRgb white = PixelOf(clWhite), blue = PixelOf(RGB(0, 0, 255)), green = PixelOf(RGB(0, 160, 0));
    // The "framework" paints the asked region blue.
    Sink.OnPaint = [&](const TRect& r) { Fill(Backing, r, RGB(0, 0, 255)); };
    Peer->Invalidate({2, 3, 12, 10});
    ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{"paint 2,3,12,10"});
    QImage shown = Screen();
    EXPECT_EQ(shown.pixel(2, 3), blue);
    EXPECT_EQ(shown.pixel(11, 9), blue);
    EXPECT_EQ(shown.pixel(12, 9), white);
    EXPECT_EQ(shown.pixel(30, 20), white);

    // Drawing straight into the backing and presenting a part of it: no framework paint, and only
    // that part reaches the screen.
    Sink.Calls.clear();
    Fill(Backing, Backing.View().Rect(), RGB(0, 160, 0));
    Peer->Present({20, 15, 30, 25});
    ASSERT_TRUE(RunUntil([&] { return Screen().pixel(20, 15) == green; }));
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{});
    shown = Screen();
    EXPECT_EQ(shown.pixel(20, 15), green);
    EXPECT_EQ(shown.pixel(29, 24), green);
    EXPECT_EQ(shown.pixel(5, 5), blue);
    EXPECT_EQ(shown.pixel(35, 5), white);
}

// A timer's tick presents its frames inside a batch: they reach the screen together when it closes,
// without another turn of the loop, and a nested loop inside the tick does not hold them back.
TEST_F(QtWindow, FramesOfABatchReachTheScreenWhenItCloses) {
    Open();
    const QRgb white = PixelOf(clWhite), green = PixelOf(RGB(0, 160, 0));
    Fill(Backing, Backing.View().Rect(), RGB(0, 160, 0));
    {
        const TQtPresenter::TBatch outer(TestPlatform().Presenter());
        {
            const TQtPresenter::TBatch inner(TestPlatform().Presenter());
            Peer->Present({0, 0, 10, 10});
        }
        Peer->Present({20, 0, 30, 10});
        EXPECT_EQ(Screen().pixel(5, 5), white) << "shown before the last batch closed";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(Screen().pixel(25, 5), white) << "went through a posted update";

        RunPast(20);  // a nested loop: the gathered frames go on screen first, later ones as usual
        EXPECT_EQ(Screen().pixel(5, 5), green);
        EXPECT_EQ(Screen().pixel(25, 5), green);
        Peer->Present({0, 20, 10, 30});
        EXPECT_EQ(Screen().pixel(5, 25), white) << "the batch was not open again after the nested loop";
    }
    EXPECT_EQ(Screen().pixel(5, 25), green);
    EXPECT_EQ(Screen().pixel(35, 25), white);
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{});
}

// Uncovered, restored or mapped anew, the window is painted by the framework, not from a saved copy:
// what the framework would draw now may differ from what was on screen before.
TEST_F(QtWindow, ExposeRepaintsThroughTheFramework) {
    Open();
    Sink.OnPaint = [&](const TRect& r) { Fill(Backing, r, RGB(0, 0, 255)); };
    QExposeEvent expose{QRegion(0, 0, 40, 30)};
    QCoreApplication::sendEvent(Widget->windowHandle(), &expose);
    ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{"paint 0,0,40,30"});
    EXPECT_EQ(Screen().pixel(39, 29), PixelOf(RGB(0, 0, 255)));

    // Hidden and shown again: painted afresh as well.
    Sink.Calls.clear();
    Peer->Hide();
    Peer->Show();
    ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{"paint 0,0,40,30"});
}

// A move the program did not ask for (the window manager's placement, a drag by the caption, another
// program) reaches the framework; the program's own moves are reported where they land.
TEST_F(QtWindow, MovesOfTheWindowSystemAreReported) {
    Open(TWindowKind::Dialog);
    const TRect m = Peer->FrameMargins();
    const std::string frame =
        " frame " + std::to_string(m.Left) + "," + std::to_string(m.Top) + "," + std::to_string(m.Right) + "," + std::to_string(m.Bottom);
    Sink.Places.clear();
    Widget->move(210, 160);  // as the window system would move it
    ASSERT_TRUE(RunUntil([&] { return !Sink.Places.empty(); }));
    EXPECT_EQ(Sink.Places.back(), "210,160" + frame);

    Sink.Places.clear();
    Peer->MoveTo({50, 60});
    ASSERT_TRUE(RunUntil([&] { return !Sink.Places.empty(); }));
    EXPECT_EQ(Sink.Places.back(), "50,60" + frame);
}

TEST_F(QtWindow, ModalWindowIsModalForTheWindowSystem) {
    Open(TWindowKind::Dialog);
    Peer->Hide();
    Peer->SetModal(true);
    Peer->Show();
    EXPECT_EQ(Widget->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QGuiApplication::modalWindow(), Widget->windowHandle());
    Peer->Hide();
    Peer->SetModal(false);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    Peer->Show();
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

TEST_F(QtWindow, GrowingTheWindowAsksForTheUncoveredArea) {
    Open(TWindowKind::Borderless, 40, 30);
    Backing.Resize(60, 30, clRed);
    Peer->SetClientSize(60, 30);
    ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
    // The uncovered strip, or the whole window where the window system exposes it anew.
    EXPECT_TRUE(Sink.Calls.front() == "paint 40,0,60,30" || Sink.Calls.front() == "paint 0,0,60,30") << Sink.Calls.front();
    const QImage shown = Screen();
    ASSERT_EQ(shown.size(), QSize(60, 30));
    EXPECT_EQ(shown.pixel(50, 10), PixelOf(clRed));
    EXPECT_EQ(shown.pixel(10, 10), PixelOf(clWhite));
}

TEST_F(QtWindow, MouseReachesTheSinkWithButtonAndShiftState) {
    Open();
    Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, {7, 8}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {7, 8}, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseMove, {9, 9}, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    Mouse(QEvent::MouseButtonRelease, {1, 2}, Qt::RightButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, {3, 3}, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, {3, 3}, Qt::MiddleButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {4, 4}, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonDblClick, {4, 4}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {4, 4}, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, {2, 2}, Qt::BackButton, Qt::BackButton);  // no such button in the program
    Mouse(QEvent::MouseButtonRelease, {2, 2}, Qt::BackButton, Qt::NoButton);
    const std::vector<std::string> expected{
        "down L shift|left 5,6", "move left 7,8",   "up L none 7,8",     "move ctrl 9,9",
        "down R alt|right 1,2",  "up R none 1,2",   "down M middle 3,3", "up M none 3,3",
        "down L left 4,4",       "up L none 4,4",   "down L left|double 4,4 dbl", "up L none 4,4",
    };
    EXPECT_EQ(Sink.Calls, expected);
}

TEST_F(QtWindow, KeysBecomeVirtualKeysAndTypedCharacters) {
    Open();
    struct TCase {
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Text;  // UTF-8
        std::vector<std::string> Press;
        std::string Release;  // empty: none
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const std::vector<TCase> cases{
        {Qt::Key_Return, none, "\r", {"keydown 13 none"}, "keyup 13 none"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", {"keydown 13 none"}, "keyup 13 none"},
        {Qt::Key_Escape, none, "\x1b", {"keydown 27 none"}, "keyup 27 none"},
        {Qt::Key_Tab, none, "\t", {"keydown 9 none"}, "keyup 9 none"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", {"keydown 9 shift"}, "keyup 9 shift"},
        {Qt::Key_Space, none, " ", {"keydown 32 none", "char U+0020"}, "keyup 32 none"},
        {Qt::Key_A, Qt::ShiftModifier, "A", {"keydown 65 shift", "char U+0041"}, "keyup 65 shift"},
        {Qt::Key_A, Qt::ControlModifier, "\x01", {"keydown 65 ctrl"}, "keyup 65 ctrl"},
        {Qt::Key_X, Qt::AltModifier, "", {"keydown 88 alt", "char U+0078 alt"}, "keyup 88 alt"},
        {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, "", {"keydown 88 shift|alt", "char U+0058 alt"}, "keyup 88 shift|alt"},
        {Qt::Key_5, Qt::AltModifier, "", {"keydown 53 alt", "char U+0035 alt"}, "keyup 53 alt"},
        {Qt::Key_Eacute, Qt::AltModifier, "", {"char U+00E9 alt"}, ""},
        {Qt::Key_Minus, Qt::AltModifier, "", {"char U+002D alt"}, ""},
        {Qt::Key_7, none, "7", {"keydown 55 none", "char U+0037"}, "keyup 55 none"},
        {Qt::Key_F1, none, "", {"keydown 112 none"}, "keyup 112 none"},
        {Qt::Key_F12, none, "", {"keydown 123 none"}, "keyup 123 none"},
        {Qt::Key_Left, none, "", {"keydown 37 none"}, "keyup 37 none"},
        {Qt::Key_Up, none, "", {"keydown 38 none"}, "keyup 38 none"},
        {Qt::Key_Right, none, "", {"keydown 39 none"}, "keyup 39 none"},
        {Qt::Key_Down, none, "", {"keydown 40 none"}, "keyup 40 none"},
        {Qt::Key_Backspace, none, "\b", {"keydown 8 none"}, "keyup 8 none"},
        {Qt::Key_Delete, none, "\x7f", {"keydown 46 none"}, "keyup 46 none"},
        {Qt::Key_Home, none, "", {"keydown 36 none"}, "keyup 36 none"},
        {Qt::Key_End, none, "", {"keydown 35 none"}, "keyup 35 none"},
        {Qt::Key_PageUp, none, "", {"keydown 33 none"}, "keyup 33 none"},
        {Qt::Key_PageDown, none, "", {"keydown 34 none"}, "keyup 34 none"},
        {0x017D /* Ž key of a Czech layout */, none, "ž", {"char U+017E"}, ""},
        {Qt::Key_Shift, Qt::ShiftModifier, "", {}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        Sink.Calls.clear();
        Send(QKeyEvent(QEvent::KeyPress, c.Key, c.Mods, QString::fromUtf8(c.Text)));
        EXPECT_EQ(Sink.Calls, c.Press);
        Sink.Calls.clear();
        Send(QKeyEvent(QEvent::KeyRelease, c.Key, c.Mods, QString::fromUtf8(c.Text)));
        EXPECT_EQ(Sink.Calls, c.Release.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Release});
    }
    // A held key repeats its key-down only, as on Windows.
    Sink.Calls.clear();
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_Right, none, QString(), true));
    Send(QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, none, QString(), true));
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_Right, none, QString(), true));
    EXPECT_EQ(Sink.Calls, (std::vector<std::string>{"keydown 39 none", "keydown 39 none"}));
    EXPECT_TRUE(Widget->isVisible());
}

// With something focusable inside (a native text view, say), Qt would turn Tab into a focus move;
// the program handles Tab itself.
TEST_F(QtWindow, TabReachesTheSinkEvenWithAFocusableChild) {
    Open();
    auto* child = new QWidget(Widget);  // owned by the window
    child->setFocusPolicy(Qt::StrongFocus);
    child->setGeometry(0, 0, 10, 10);
    child->show();
    Widget->setFocus();
    ASSERT_EQ(Widget->focusWidget(), Widget);
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, QString()));
    EXPECT_EQ(Sink.Calls, (std::vector<std::string>{"keydown 9 none", "keydown 9 shift"}));
    EXPECT_EQ(Widget->focusWidget(), Widget);
    delete child;
}

TEST_F(QtWindow, DisabledWindowDropsInputButStillPaints) {
    Open();
    Peer->SetInputEnabled(false);
    Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseMove, {7, 6}, Qt::NoButton, Qt::NoButton);
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    Peer->Invalidate({0, 0, 4, 4});
    ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{"paint 0,0,4,4"});

    Sink.Calls.clear();
    Peer->SetInputEnabled(true);
    Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Sink.Calls, (std::vector<std::string>{"down L left 5,6", "up L none 5,6"}));
}

TEST_F(QtWindow, CloseRequestGoesToTheSinkAndTheWindowStays) {
    Open(TWindowKind::Dialog);
    // The window manager's way: a close event delivered to the window.
    Widget->windowHandle()->close();
    ASSERT_TRUE(RunUntil([&] { return !Sink.Calls.empty(); }));
    EXPECT_EQ(Sink.Calls, std::vector<std::string>{"close"});
    EXPECT_TRUE(Peer->IsShown());
    EXPECT_TRUE(Widget->isVisible());
}

TEST_F(QtWindow, WindowGoesWithItsPeerEvenFromItsOwnHandler) {
    Open();
    // Destroyed while its close handler runs: hidden at once, deleted once the handler is over.
    QPointer<QWidget> widget = Widget;
    Sink.OnClose = [&] { Peer.reset(); };
    widget->windowHandle()->close();
    ASSERT_EQ(Peer, nullptr);
    EXPECT_TRUE(RunUntil([&] { return widget.isNull(); }));

    // Destroyed from outside any of its handlers: gone at once.
    Sink.OnClose = nullptr;
    Open();
    widget = Widget;
    Peer.reset();
    EXPECT_TRUE(widget.isNull());
}

TEST_F(QtWindow, KindsPlacementTitleAndIcon) {
    for (const TWindowKind kind : {TWindowKind::Borderless, TWindowKind::Dialog}) {
        const bool dialog = kind == TWindowKind::Dialog;
        SCOPED_TRACE(dialog ? "dialog" : "borderless");
        Open(kind, 50, 35);
        EXPECT_EQ(Widget->minimumSize(), QSize(50, 35));
        EXPECT_EQ(Widget->maximumSize(), QSize(50, 35));
        EXPECT_EQ(Widget->windowTitle(), QString::fromUtf8("Zkouška"));
        const Qt::WindowFlags flags = Widget->windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), !dialog);
        if (dialog) {
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        }

        Peer->MoveTo({100, 120});
        EXPECT_TRUE(RunUntil([&] { return Peer->Position() == TPoint{100, 120}; }));
        const TRect margins = Peer->FrameMargins();
        EXPECT_GE(margins.Left, 0);
        EXPECT_GE(margins.Top, 0);
        EXPECT_GE(margins.Right, 0);
        EXPECT_GE(margins.Bottom, 0);
        if (!dialog) {
            EXPECT_EQ(margins, TRect{});
        }
        // The client area starts inside the frame, whose corner is the window's position.
        EXPECT_EQ(Widget->geometry().topLeft(), QPoint(100 + margins.Left, 120 + margins.Top));

        Peer->SetTitle("Věnování");
        EXPECT_EQ(Widget->windowTitle(), QString::fromUtf8("Věnování"));
        TSurface icon(16, 16, RGB(10, 200, 30));
        Peer->SetIcon(icon);
        icon.Resize(0, 0, clBlack);  // the window keeps its own copy
        const QImage shown = Widget->windowIcon().pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(8, 8) & 0xFFFFFF, RGB(10, 200, 30));

        Peer->Hide();
        EXPECT_FALSE(Peer->IsShown());
        Peer.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Wakeups and loops
// ---------------------------------------------------------------------------------------------

TEST(QtLoop, WakeupFiresOnceNoEarlierThanDue) {
    TQtPlatform& platform = TestPlatform();
    std::int64_t due = platform.NowMs() + 20, firedAt = -1;
    int fired = 0;
    platform.ScheduleWakeup(due, [&] {
        ++fired;
        firedAt = platform.NowMs();
    });
    ASSERT_TRUE(RunUntil([&] { return fired > 0; }));
    EXPECT_GE(firedAt, due);
    RunPast(40);
    EXPECT_EQ(fired, 1);
}

TEST(QtLoop, LaterRequestReplacesAndNegativeCancels) {
    TQtPlatform& platform = TestPlatform();
    int first = 0, second = 0, third = 0;
    platform.ScheduleWakeup(platform.NowMs() + 5, [&] { ++first; });
    platform.ScheduleWakeup(platform.NowMs() + 25, [&] { ++second; });
    ASSERT_TRUE(RunUntil([&] { return second > 0; }));
    EXPECT_EQ(first, 0);

    platform.ScheduleWakeup(platform.NowMs() + 5, [&] { ++third; });
    platform.ScheduleWakeup(-1, {});
    RunPast(40);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(second, 1);
}

TEST(QtLoop, WakeupHandlerMayScheduleTheNext) {
    TQtPlatform& platform = TestPlatform();
    std::vector<int> order;
    std::function<void()> step = [&] {
        order.push_back(static_cast<int>(order.size()));
        if (order.size() < 3) platform.ScheduleWakeup(platform.NowMs() + 2, step);
    };
    platform.ScheduleWakeup(platform.NowMs(), step);
    ASSERT_TRUE(RunUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// A modal loop inside a handler: the inner loop runs its own wakeups and returns when its
// condition turns false, and the outer loop then goes on.
TEST(QtLoop, LoopsNest) {
    TQtPlatform& platform = TestPlatform();
    std::vector<std::string> log;
    bool innerDone = false, outerDone = false;
    platform.ScheduleWakeup(platform.NowMs() + 2, [&] {
        log.push_back("outer wakeup");
        platform.ScheduleWakeup(platform.NowMs() + 2, [&] {
            log.push_back("inner wakeup");
            innerDone = true;
        });
        platform.RunLoop([&] { return !innerDone; });
        log.push_back("inner returned");
        platform.ScheduleWakeup(platform.NowMs() + 2, [&] {
            log.push_back("last wakeup");
            outerDone = true;
        });
    });
    ASSERT_TRUE(RunUntil([&] { return outerDone; }));
    EXPECT_EQ(log, (std::vector<std::string>{"outer wakeup", "inner wakeup", "inner returned", "last wakeup"}));
}

TEST(QtLoop, WakeUpMakesAWaitingLoopAskAgain) {
    TQtPlatform& platform = TestPlatform();
    // Nothing else queued that could end the wait.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { timedOut = true; });
    guard.start(5000);
    int asked = 0;
    platform.WakeUp();
    platform.RunLoop([&] { return ++asked < 2 && !timedOut; });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(asked, 2);
}

}  // namespace
