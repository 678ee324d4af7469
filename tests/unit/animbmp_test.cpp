// The sprite-strip control on the screenless backend: stepping, picture choice, drawing and its flags.
#include "controls/AnimBmp.h"
#include "framework/Forms.h"
#include "framework/Raster.h"
#include "framework/WinGdi.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TColor Leftover = clRed;

// Picture k of a test strip is filled with this colour throughout.
TColor PictureColour(int k) { return RGB(20 + 15 * k, 100, 200 - 10 * k); }

// A strip of columns × rows solid pictures of pw × ph, with extraW pixel columns and extraH pixel rows of
// Leftover at the right and bottom (fewer than columns and rows, so the picture size stays pw × ph).
void FillStrip(TBitmap& bitmap, int columns, int rows, int pw, int ph, int extraW = 0, int extraH = 0) {
    bitmap.SetSize(columns * pw + extraW, rows * ph + extraH);
    TSurface& s = *bitmap.Surface();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const int column = x / pw;
            const int row = y / ph;
            s.At(x, y) = PixelOf(column >= columns || row >= rows ? Leftover : PictureColour(row * columns + column));
        }
    bitmap.Modified();
}

struct TAnimatedBitmapTest : testing::Test, TNullApplication {
    TForm* Form = nullptr;
    TAnimatedBitmap* Sprite = nullptr;
    static constexpr TRect SpriteRect = Bounds(10, 10, 60, 30);

    void SetUp() override {
        App.CreateForm(Form);
        Form->SetClientSize(100, 60);
        Sprite = Form->AddControl<TAnimatedBitmap>("AnimatedBitmap1", SpriteRect.Left, SpriteRect.Top,
                                                   SpriteRect.Width(), SpriteRect.Height());
        Form->Show();
        Platform.FlushPaints();
    }
    TNullWindowPeer& Window() { return *Platform.Windows().front(); }
    // A strip of columns × rows pictures of 10 × 8 assigned to the control and painted.
    void LoadStrip(int columns, int rows, int extraW = 0, int extraH = 0) {
        TBitmap strip;
        FillStrip(strip, columns, rows, 10, 8, extraW, extraH);
        Sprite->SetColumns(static_cast<std::uint16_t>(columns));
        Sprite->SetRows(static_cast<std::uint16_t>(rows));
        Sprite->SetBitmap(strip);
        Platform.FlushPaints();
    }
    TColor At(int x, int y) const { return ColorOf(Form->Backing().At(SpriteRect.Left + x, SpriteRect.Top + y)); }
    // The number of the solid picture covering the whole control, -1 for anything else.
    int Shown() const {
        const TColor c = At(0, 0);
        for (int y = 0; y < SpriteRect.Height(); ++y)
            for (int x = 0; x < SpriteRect.Width(); ++x)
                if (At(x, y) != c) return -1;
        for (int k = 0; k < 64; ++k)
            if (PictureColour(k) == c) return k;
        return -1;
    }
    bool AreaIs(TColor colour) const {
        for (int y = 0; y < SpriteRect.Height(); ++y)
            for (int x = 0; x < SpriteRect.Width(); ++x)
                if (At(x, y) != colour) return false;
        return true;
    }
};

// A control as it comes has no picture and no steps: the form shows through it however long the form stays
// up, and a bitmap given later is shown at once as one whole picture, the first.
TEST_F(TAnimatedBitmapTest, AFreshControlLetsTheFormShowThroughUntilItHasABitmapAndNeverSteps) {
    const TColor form = At(0, 0);
    EXPECT_TRUE(AreaIs(form));
    EXPECT_EQ(Platform.WakeupDueMs(), -1) << "no timer asked for";
    Platform.AdvanceTime(5000);
    EXPECT_TRUE(AreaIs(form));
    TBitmap strip;
    FillStrip(strip, 1, 1, SpriteRect.Width(), SpriteRect.Height());
    Sprite->SetBitmap(strip);
    Platform.FlushPaints();
    EXPECT_EQ(Shown(), 0);
    Platform.AdvanceTime(5000);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Sprite->ActivePicture(), 0);
}

TEST_F(TAnimatedBitmapTest, EachTickStepsAndDrawsThePicture) {
    struct Case {
        const char* Name;
        int Columns, Rows;
        bool Reverse;
        std::uint16_t Start;
        std::vector<int> Values;  // ActivePicture after each tick and its paint
        std::vector<int> Shown;   // the picture on screen after each tick
    };
    const Case cases[] = {
        {"forward 6x1", 6, 1, false, 0, {1, 2, 3, 4, 5, 0, 1, 2}, {1, 2, 3, 4, 5, 0, 1, 2}},
        {"backward 6x1", 6, 1, true, 0, {5, 4, 3, 2, 1, 0, 5, 4}, {5, 4, 3, 2, 1, 0, 5, 4}},
        {"forward 3x2, row by row", 3, 2, false, 0, {1, 2, 3, 4, 5, 0, 1}, {1, 2, 3, 4, 5, 0, 1}},
        {"backward 3x2, row by row", 3, 2, true, 0, {5, 4, 3, 2, 1, 0, 5}, {5, 4, 3, 2, 1, 0, 5}},
        {"forward 1x1: the tick makes 1, the paint 0", 1, 1, false, 0, {0, 0, 0}, {0, 0, 0}},
        {"backward 1x1", 1, 1, true, 0, {0, 0, 0}, {0, 0, 0}},
        {"backward beyond the last picture", 6, 1, true, 9, {8, 7, 6, 5, 4, 3, 2}, {5, 5, 5, 5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sprite->SetInterval(0);
        LoadStrip(c.Columns, c.Rows);
        Sprite->SetReversePlay(c.Reverse);
        Sprite->SetActivePicture(c.Start);
        Sprite->SetInterval(100);
        for (std::size_t i = 0; i < c.Values.size(); ++i) {
            Platform.AdvanceTime(100);
            EXPECT_EQ(Sprite->ActivePicture(), c.Values[i]) << "tick " << i + 1;
            EXPECT_EQ(Shown(), c.Shown[i]) << "tick " << i + 1;
        }
    }
}

TEST_F(TAnimatedBitmapTest, AStepDrawsStraightOntoTheFormWithoutARepaint) {
    LoadStrip(6, 1);
    int formPaints = 0;
    Form->OnPaint = [&](TObject*) { ++formPaints; };
    const int presented = Window().PresentCount;
    Sprite->SetInterval(100);
    Platform.AdvanceTime(100);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(formPaints, 0) << "a step neither erases nor runs the form's painting";
    EXPECT_GT(Window().PresentCount, presented);
    EXPECT_EQ(Window().Presented.Intersect(SpriteRect), SpriteRect);
}

TEST_F(TAnimatedBitmapTest, AStoredNumberFarBeyondTheStripCountsOnUntilABitmapComes) {
    // As the jokes dialog stores it: 6 columns, 24094, stepping every 100 ms, no bitmap yet.
    Sprite->SetColumns(6);
    Sprite->SetActivePicture(24094);
    Sprite->SetInterval(100);
    Platform.AdvanceTime(300);
    EXPECT_EQ(Sprite->ActivePicture(), 24097);
    EXPECT_TRUE(AreaIs(clSilver)) << "an empty bitmap draws nothing";

    TBitmap strip;
    FillStrip(strip, 6, 1, 10, 8);
    Sprite->SetBitmap(strip);
    Platform.FlushPaints();
    EXPECT_EQ(Sprite->ActivePicture(), 0) << "the first paint with a bitmap brings the number back to the strip";
    EXPECT_EQ(Shown(), 0);
    for (int expected : {1, 2, 3, 4, 5, 0}) {
        Platform.AdvanceTime(100);
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(TAnimatedBitmapTest, AnEmptyBitmapDrawsNothingButTheStepsCountOn) {
    Sprite->SetColumns(6);
    struct Case {
        bool Reverse;
        std::uint16_t Start;
        std::vector<int> Values;
    };
    const Case cases[] = {
        {false, 65534, {65535, 0, 1}},
        {true, 1, {0, 5, 4}},
        {true, 40000, {39999, 39998}},
    };
    for (const Case& c : cases) {
        Sprite->SetInterval(0);
        Sprite->SetReversePlay(c.Reverse);
        Sprite->SetActivePicture(c.Start);
        Sprite->SetInterval(100);
        for (int v : c.Values) {
            Platform.AdvanceTime(100);
            EXPECT_EQ(Sprite->ActivePicture(), v) << "from " << c.Start;
        }
    }
    EXPECT_TRUE(AreaIs(clSilver));
}

TEST_F(TAnimatedBitmapTest, SetActivePictureDrawsAtOnceAndOnlyForwardBringsALargeNumberBack) {
    LoadStrip(6, 1);
    struct Case {
        bool Reverse;
        std::uint16_t Value;
        int ReadBack;
        int Shown;
    };
    const Case cases[] = {
        {false, 3, 3, 3}, {false, 6, 0, 0}, {false, 60000, 0, 0}, {true, 2, 2, 2}, {true, 6, 6, 5}, {true, 60000, 60000, 5},
    };
    for (const Case& c : cases) {
        Sprite->SetReversePlay(c.Reverse);
        Sprite->SetActivePicture(c.Value);
        // No flush of pending repaints: the picture must be there already.
        EXPECT_EQ(Sprite->ActivePicture(), c.ReadBack) << c.Value << (c.Reverse ? " backward" : " forward");
        EXPECT_EQ(Shown(), c.Shown) << c.Value << (c.Reverse ? " backward" : " forward");
    }
    // The same number again still draws: paint over the control, then set it unchanged.
    Form->Canvas().Brush().Color = clBlack;
    Form->Canvas().FillRect(SpriteRect);
    Sprite->SetActivePicture(Sprite->ActivePicture());
    EXPECT_EQ(Shown(), 5);
    // Switching the direction redraws nothing by itself.
    Form->Canvas().FillRect(SpriteRect);
    Sprite->SetReversePlay(false);
    Platform.FlushPaints();
    EXPECT_TRUE(AreaIs(clBlack));
}

TEST_F(TAnimatedBitmapTest, IntervalZeroStopsTheStepsAndAnUnchangedIntervalKeepsTheCount) {
    LoadStrip(6, 1);
    Platform.AdvanceTime(1000);
    EXPECT_EQ(Sprite->ActivePicture(), 0) << "interval 0 from construction";

    Sprite->SetInterval(100);
    Platform.AdvanceTime(60);
    Sprite->SetInterval(100);  // must not restart the 100 ms
    Platform.AdvanceTime(40);
    EXPECT_EQ(Sprite->ActivePicture(), 1);

    Sprite->SetInterval(0);
    EXPECT_FALSE(Sprite->Timer().Running());
    Platform.AdvanceTime(1000);
    EXPECT_EQ(Sprite->ActivePicture(), 1);
    EXPECT_EQ(Shown(), 1) << "only setting ActivePicture changes the picture now";
    Sprite->SetActivePicture(4);
    EXPECT_EQ(Shown(), 4);

    Sprite->SetInterval(250);
    Platform.AdvanceTime(500);
    EXPECT_EQ(Sprite->ActivePicture(), 0);
}

TEST_F(TAnimatedBitmapTest, TheTimerRunsFromTheMomentTheIntervalIsSetEvenWhileLoadingOrOnAHiddenForm) {
    TForm* hidden = nullptr;
    App.CreateForm(hidden);
    auto* loading = hidden->AddControl<TAnimatedBitmap>("Loading", 0, 0, 65, 57);
    ASSERT_TRUE(loading->Loading());
    loading->SetColumns(6);
    loading->SetInterval(100);
    Platform.AdvanceTime(500);
    EXPECT_EQ(loading->ActivePicture(), 5);
}

TEST_F(TAnimatedBitmapTest, LeftoverColumnsAndRowsAreNeverShown) {
    // 65 × 17 pixels cut into 6 × 2 pictures of 10 × 8: 5 columns and 1 row of Leftover at the edges.
    LoadStrip(6, 2, 5, 1);
    for (std::uint16_t k = 0; k < 12; ++k) {
        Sprite->SetActivePicture(k);
        EXPECT_EQ(Shown(), k);
        EXPECT_EQ(Sprite->PictureRect(), Bounds(k % 6 * 10, k / 6 * 8, 10, 8));
    }
    // As a single picture the whole bitmap is stretched over the control, leftovers included.
    Sprite->SetColumns(1);
    Sprite->SetRows(1);
    Platform.FlushPaints();
    EXPECT_EQ(At(SpriteRect.Width() - 1, 0), Leftover);
    EXPECT_EQ(At(0, SpriteRect.Height() - 1), Leftover);
    EXPECT_EQ(At(0, 0), PictureColour(0));
}

TEST_F(TAnimatedBitmapTest, ThePictureIsStretchedByDroppingOrRepeatingWholePixels) {
    // One picture of 2 × 2 pixels, four colours, stretched over 60 × 30.
    TBitmap quad;
    quad.SetSize(2, 2);
    const TColor colours[2][2] = {{PictureColour(0), PictureColour(1)}, {PictureColour(2), PictureColour(3)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) quad.Surface()->At(x, y) = PixelOf(colours[y][x]);
    Sprite->SetBitmap(quad);
    Platform.FlushPaints();
    EXPECT_EQ(Sprite->Canvas().StretchBltMode(), COLORONCOLOR);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(At(x, y), colours[y / 15][x / 30]) << x << "," << y;
}

TEST_F(TAnimatedBitmapTest, OpaqueOnlyWhileTheWholeBitmapIsExactlyTheControlsSize) {
    struct Case {
        int Width, Height, Columns;
        bool Opaque;
    };
    const Case cases[] = {
        {60, 30, 1, true}, {60, 30, 6, true},  // the whole bitmap counts, not one picture
        {10, 30, 1, false}, {59, 30, 1, false}, {60, 31, 1, false}, {0, 0, 1, false},
    };
    for (const Case& c : cases) {
        TBitmap b;
        b.SetSize(c.Width, c.Height);
        Sprite->SetColumns(static_cast<std::uint16_t>(c.Columns));
        Sprite->SetBitmap(b);
        EXPECT_EQ(Sprite->ControlStyle().Contains(csOpaque), c.Opaque) << c.Width << "x" << c.Height;
    }

    // Only a change of the bitmap looks again: resizing the control or regridding keeps the flag.
    TBitmap exact;
    exact.SetSize(60, 30);
    Sprite->SetBitmap(exact);
    Sprite->SetWidth(61);
    Sprite->SetColumns(2);
    EXPECT_TRUE(Sprite->ControlStyle().Contains(csOpaque));
    Sprite->SetBounds(SpriteRect.Left, SpriteRect.Top, SpriteRect.Width(), SpriteRect.Height());
    Platform.FlushPaints();

    // The form leaves an opaque control's rectangle to it: no erase, none of its own painting there.
    int formPaints = 0;
    Form->OnPaint = [&](TObject*) { ++formPaints; };
    Sprite->Invalidate();
    Platform.FlushPaints();
    EXPECT_EQ(formPaints, 0);
    TBitmap narrow;
    narrow.SetSize(59, 30);
    Sprite->SetBitmap(narrow);
    Platform.FlushPaints();
    EXPECT_EQ(formPaints, 1);
}

TEST_F(TAnimatedBitmapTest, AtDesignTimeADashedOutlineShowsUntilABitmapCoversIt) {
    Sprite->SetDesigning(true);
    Sprite->Invalidate();
    Platform.FlushPaints();
    // Dashes of 6 on and 2 off, clockwise from the top-left corner, in the pen's black.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(At(x, 0), x % 8 < 6 ? clBlack : clSilver) << x;
    EXPECT_EQ(At(59, 29), clBlack);
    EXPECT_EQ(At(30, 15), clSilver) << "the outline is not filled";

    LoadStrip(6, 1);
    EXPECT_EQ(Shown(), 0);

    Sprite->SetDesigning(false);
    Sprite->SetBitmap(TBitmap());
    Platform.FlushPaints();
    EXPECT_TRUE(AreaIs(clSilver)) << "at run time an empty control shows nothing";
}

TEST_F(TAnimatedBitmapTest, ControlsThatCannotShowAPictureStepOnWithoutDrawing) {
    LoadStrip(6, 1);
    // Hidden: the number still comes back to the strip, but nothing reaches the form.
    Sprite->SetVisible(false);
    Platform.FlushPaints();
    Sprite->SetActivePicture(9);
    EXPECT_EQ(Sprite->ActivePicture(), 0);
    EXPECT_TRUE(AreaIs(clSilver));
    Sprite->SetVisible(true);
    Platform.FlushPaints();

    // No columns: nothing to cut the bitmap into, so nothing is drawn, and backwards N - 1 wraps.
    Sprite->SetColumns(0);
    Platform.FlushPaints();
    EXPECT_TRUE(AreaIs(clSilver));
    Sprite->SetReversePlay(true);
    Sprite->SetActivePicture(0);
    Sprite->SetInterval(100);
    Platform.AdvanceTime(100);
    EXPECT_EQ(Sprite->ActivePicture(), 65535);
    EXPECT_TRUE(AreaIs(clSilver));

    // Without a parent there is no surface to draw on; a step is harmless.
    TAnimatedBitmap orphan(nullptr);
    TBitmap strip;
    FillStrip(strip, 6, 1, 10, 8);
    orphan.SetColumns(6);
    orphan.SetBitmap(strip);
    orphan.SetActivePicture(7);
    EXPECT_EQ(orphan.ActivePicture(), 0);
    EXPECT_TRUE(Platform.Errors().empty());
}

}  // namespace
