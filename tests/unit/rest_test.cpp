// The program at rest sleeps: its windows' timers park, and what it shows is what it would have shown awake.
#include "controls/AnimBmp.h"
#include "forms/ProgramForms.h"
#include "forms/QuoteShuffle.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Forms.h"
#include "framework/Messages.h"
#include "framework/WinGdi.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::uint64_t Fingerprint(const TSurface& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (TPixel p : s.Pixels()) h = (h ^ p) * 1099511628211ull;
    return h;
}

// What the portrait window and the jokes dialog show at one moment.
struct TSnapshot {
    std::int64_t At;
    int Frame;
    bool Smiling, Growing;
    float FontSize;
    int QuotePos;
    std::uint64_t Window;
    int Dog;
    std::uint64_t Dialog;  // 0 while hidden
    bool operator==(const TSnapshot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TSnapshot& s) {
    return os << "at " << s.At << " ms: frame " << s.Frame << (s.Smiling ? " smiling" : "")
              << (s.Growing ? " growing" : "") << ", font " << s.FontSize << ", quote " << s.QuotePos
              << ", window " << s.Window << ", dog " << s.Dog << ", dialog " << s.Dialog;
}

struct TRun {
    std::vector<TSnapshot> Snapshots;
    std::vector<std::int64_t> FortyMsTicks;  // moments the portrait window's 40 ms timer ran
    std::vector<std::int64_t> RestWakeups;   // the wake-up asked for at each rest check, ms from then
};

// The whole program driven by one script of clicks, a modal jokes dialog and long rests, sampled at every
// moment of the 40 ms grid (the window came up at 0, so its ticks fall on multiples of 40).
TRun RunProgram(bool parking) {
    // Both runs shuffle the quotes alike.
    TNullApplication program(nullptr, [] { return 20261217u; });
    TApplication& app = program.App;
    TNullPlatform& platform = program.Platform;
    app.Timers().SetParkingAllowed(parking);
    TRun run;
    app.Timers().SetTickObserver([&](std::uint32_t interval, std::int64_t, std::int64_t fired) {
        if (interval == 40) run.FortyMsTicks.push_back(fired);
    });
    CreateProgramForms(app);
    auto click = [&](TPoint p) {
        SmiraForm->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, p, false);
        SmiraForm->Input().PeerMouseUp(TMouseButton::mbLeft, 0, p);
    };
    auto sample = [&] {
        run.Snapshots.push_back({platform.NowMs(), SmiraForm->Frame(), SmiraForm->Smiling(), SmiraForm->Growing(),
                                 SmiraForm->FontSize(), SmiraForm->QuotePos(), Fingerprint(SmiraForm->Backing()),
                                 Usmevy->AnimatedBitmap1->ActivePicture(),
                                 Usmevy->Visible() ? Fingerprint(Usmevy->Backing()) : 0});
    };
    auto runTo = [&](std::int64_t target) {
        while (platform.NowMs() < target) {
            const std::int64_t next = std::min(target, (platform.NowMs() / 40 + 1) * 40);
            platform.AdvanceTime(next - platform.NowMs());
            if (next % 40 == 0) sample();
        }
    };
    auto restCheck = [&] { run.RestWakeups.push_back(platform.WakeupDueMs() - platform.NowMs()); };

    SmiraForm->Show();
    platform.FlushPaints();
    const std::function<void()> script[] = {
        [&] { runTo(5013); click({60, 100}); },              // on the face, off the grid
        [&] { runTo(7000); click({100, 250}); },             // on the portrait, on the grid
        [&] { runTo(7080); click({60, 100}); },              // during the run
        [&] { runTo(20000); restCheck(); },                  // the 16 s trigger comes at 23080
        [&] { runTo(30111); click({230, 295}); },            // "O smíchu": the modal dialog
        [&] { runTo(31000); },                               // inside the dialog's own loop
        [&] { runTo(33500); Usmevy->KelanButton1->Perform(CN_COMMAND, 0, 0); },
        [&] { runTo(100 * 1000); restCheck(); },             // several 16 s triggers
        [&] { runTo(102 * 1000); app.Terminate(); },
    };
    for (const auto& step : script) platform.Post(step);
    app.Run();
    return run;
}

TEST(ProgramAtRest, ShowsTheSameAtEveryTickAsAProgramThatNeverSleeps) {
    const TRun awake = RunProgram(false);
    const TRun parked = RunProgram(true);
    ASSERT_EQ(parked.Snapshots.size(), awake.Snapshots.size());
    for (std::size_t i = 0; i < awake.Snapshots.size(); ++i)
        ASSERT_EQ(parked.Snapshots[i], awake.Snapshots[i]) << "first difference";
    // Each tick that ran while parking was allowed is one the never-sleeping program ran too.
    for (std::int64_t t : parked.FortyMsTicks)
        EXPECT_TRUE(std::binary_search(awake.FortyMsTicks.begin(), awake.FortyMsTicks.end(), t)) << t;
    EXPECT_LT(parked.FortyMsTicks.size() * 10, awake.FortyMsTicks.size());
    // At rest the only wake-up asked for is the next 16 s trigger, not the next 40 ms tick.
    ASSERT_EQ(parked.RestWakeups.size(), 2u);
    EXPECT_EQ(parked.RestWakeups[0], 3080);
    EXPECT_GT(parked.RestWakeups[1], 100);
    EXPECT_EQ(awake.RestWakeups[0], 40) << "the reference did not keep ticking";
}

// A control whose form is hidden for an hour: its picture number after the hour, and what it draws once
// the form shows again, as if it had stepped every 100 ms throughout.
struct TSpriteCase {
    const char* Name;
    bool WithBitmap;
    bool Reverse;
    std::uint16_t Columns, Rows, Start;
};

struct TSpriteRun {
    int Picture;
    TRect Rect;
    std::vector<std::uint64_t> Shown;  // the form's pixels at the first ticks after it shows again
    std::int64_t HiddenWakeup;         // the wake-up asked for while the form is hidden
};

TSpriteRun RunSprite(const TSpriteCase& c, bool parking) {
    TNullApplication program;
    TApplication& app = program.App;
    TNullPlatform& platform = program.Platform;
    app.Timers().SetParkingAllowed(parking);
    TForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientSize(100, 60);
    auto* sprite = form->AddControl<TAnimatedBitmap>("AnimatedBitmap1", 10, 10, 60, 30);
    if (c.WithBitmap) {
        TBitmap strip;
        strip.SetSize(c.Columns * 10, c.Rows * 8);
        for (int y = 0; y < strip.Height(); ++y)
            for (int x = 0; x < strip.Width(); ++x)
                strip.Surface()->At(x, y) = PixelOf(RGB(20 * (x / 10), 40 * (y / 8), 7 * ((x + y) % 30)));
        strip.Modified();
        sprite->SetBitmap(strip);
    }
    sprite->SetColumns(c.Columns);
    sprite->SetRows(c.Rows);
    sprite->SetReversePlay(c.Reverse);
    sprite->SetActivePicture(c.Start);
    sprite->SetInterval(100);
    platform.AdvanceTime(3600 * 1000 + 70);
    TSpriteRun run{sprite->ActivePicture(), sprite->PictureRect(), {}, platform.WakeupDueMs()};
    form->Show();
    platform.FlushPaints();
    for (int i = 0; i < 8; ++i) {
        run.Shown.push_back(Fingerprint(form->Backing()));
        platform.AdvanceTime(50);
    }
    return run;
}

TEST(ProgramAtRest, AHiddenSpriteCountsItsPicturesWithoutWakingUp) {
    const TSpriteCase cases[] = {
        {"forwards through a strip", true, false, 6, 1, 0},
        {"forwards from past the strip's end", true, false, 6, 1, 60000},
        {"forwards without a bitmap: a 16-bit count", false, false, 6, 1, 40000},
        {"backwards through a grid", true, true, 3, 2, 4},
        {"backwards from past the grid's end", true, true, 3, 2, 40000},
        {"backwards without a bitmap", false, true, 6, 1, 2},
        {"backwards without columns", false, true, 0, 1, 5},
    };
    for (const TSpriteCase& c : cases) {
        const TSpriteRun awake = RunSprite(c, false);
        const TSpriteRun parked = RunSprite(c, true);
        EXPECT_EQ(parked.Picture, awake.Picture) << c.Name;
        EXPECT_EQ(parked.Rect, awake.Rect) << c.Name;
        EXPECT_EQ(parked.Shown, awake.Shown) << c.Name;
        EXPECT_EQ(parked.HiddenWakeup, -1) << c.Name;
        EXPECT_EQ(awake.HiddenWakeup, 3600 * 1000 + 100) << c.Name;
    }
}

}  // namespace
