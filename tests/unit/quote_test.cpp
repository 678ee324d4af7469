// The quote display on the screenless backend: the aphorisms' rotation and the growing, embossed panel.
#include "forms/ProgramForms.h"
#include "forms/QuoteShuffle.h"
#include "forms/Smira1.h"
#include "forms/Smira1Quotes.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Metrics chosen by the test, as functions of the pixel height: every non-empty line is Width(px)
// wide and every line LineHeight(px) high. A line is drawn as a one-pixel bar along its cell's top,
// Width(px) long, so a test can find each line of each pass on the panel.
class TChosenGlyphs : public IGlyphRenderer {
public:
    struct TDraw {
        int PixelHeight;
        std::string Text;
        TColor Color;
    };
    std::function<int(int)> Width = [](int) { return 10; };
    std::function<int(int)> LineHeight = [](int) { return 10; };
    std::vector<TDraw> Drawn;

    TTextMetrics Metrics(const TFontSpec& font) override {
        const int height = LineHeight(font.PixelHeight);
        return {height - height / 4, height / 4};
    }
    int TextWidth(const TFontSpec& font, std::string_view text) override {
        return text.empty() ? 0 : Width(font.PixelHeight);
    }
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font, std::string_view text,
                  TColor color) override {
        Drawn.push_back({font.PixelHeight, std::string(text), color});
        const TRect bar = TRect{x, top, x + Width(font.PixelHeight), top + 1}.Intersect(clip).Intersect(dst.Rect());
        for (int px = bar.Left; px < bar.Right; ++px) dst.At(px, bar.Top) = PixelOf(color);
    }
};

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t cr; (cr = text.find('\r', start)) != std::string_view::npos; start = cr + 1)
        lines.emplace_back(text.substr(start, cr - start));
    lines.emplace_back(text.substr(start));
    return lines;
}

// Growth tries, as single-precision products of the last fitting size and 1.2, and the whole sizes drawn.
constexpr float Tried[] = {3.6f,     4.32f,    5.184f,   6.2208f,  7.46496f, 8.95795f, 10.7495f, 12.8994f,
                           15.4793f, 18.5752f, 22.2902f, 26.7483f, 32.0980f, 38.5175f, 46.2211f, 55.4653f};
constexpr int Drawn[] = {4, 4, 5, 6, 7, 9, 11, 13, 15, 19, 22, 27, 32, 39, 46, 55};

constexpr TRect PanelOnWindow{207, 47, 207 + 215, 47 + 131};

struct TQuoteTest : testing::Test {
    TChosenGlyphs Glyphs;
    TNullApplication Program{&Glyphs};
    TNullPlatform& Platform = Program.Platform;
    TApplication& App = Program.App;
    TSmiraForm* Form = nullptr;

    void SetUp() override {
        CreateProgramForms(App);
        Form = SmiraForm;
    }
    void Start() {
        Form->Show();
        Platform.FlushPaints();
    }
    void Tick(int n = 1) { Platform.AdvanceTime(40 * n); }
    int PanelPoints() { return Form->QuoteBitmap().Canvas().Font().Size(); }
    TSurface PanelPixels() {
        TSurface s;
        s.Resize(PanelOnWindow.Width(), PanelOnWindow.Height(), clBlack);
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) s.At(x, y) = Form->Backing().At(PanelOnWindow.Left + x, PanelOnWindow.Top + y);
        return s;
    }
    TColor PanelAt(int x, int y) { return ColorOf(Form->Backing().At(PanelOnWindow.Left + x, PanelOnWindow.Top + y)); }
    // The lines of the black pass of the panel's last drawing, with the pixel height they were drawn
    // at. The window's other texts (grey links, yellow caption) may be drawn after it.
    std::vector<std::string> LastBlackLines(int* pixelHeight = nullptr) {
        std::vector<std::string> lines;
        auto it = Glyphs.Drawn.rbegin();
        while (it != Glyphs.Drawn.rend() && it->Color != clBlack) ++it;
        for (; it != Glyphs.Drawn.rend() && it->Color == clBlack; ++it) {
            lines.insert(lines.begin(), it->Text);
            if (pixelHeight) *pixelHeight = it->PixelHeight;
        }
        return lines;
    }
};

TEST_F(TQuoteTest, EachTickGrowsByOnePointTwoAndDrawsTheNearestWholeSize) {
    // Bars as long as the pixel height: every new whole size changes the panel's picture.
    Glyphs.Width = [](int px) { return px; };
    Start();
    ASSERT_EQ(Form->QuoteText(), Quotes[0]);
    ASSERT_EQ(Form->FontSize(), 3.0f);
    auto* peer = static_cast<TNullWindowPeer*>(Form->Peer());
    for (int k = 0; k < 16; ++k) {
        Glyphs.Drawn.clear();
        const int presents = peer->PresentCount;
        Form->Timer1Timer(nullptr);  // the tick itself, with no repaint flushed after it
        // Once the smile has run its six frames, a step is one copy put straight on screen.
        if (k >= 6) {
            EXPECT_EQ(peer->PresentCount, presents + 1) << "tick " << k + 1;
        }
        EXPECT_TRUE(peer->Pending.IsEmpty()) << "a step invalidates nothing";
        ASSERT_TRUE(Form->Growing()) << "tick " << k + 1;
        ASSERT_TRUE(Platform.Errors().empty()) << Platform.Errors().front();
        EXPECT_NEAR(Form->FontSize(), Tried[k], Tried[k] * 1e-5) << "tick " << k + 1;
        EXPECT_EQ(PanelPoints(), Drawn[k]) << "tick " << k + 1;
        // Both passes, every line of the aphorism, drawn at the size's pixel height.
        int pixelHeight = 0;
        EXPECT_EQ(LastBlackLines(&pixelHeight), Lines(Quotes[0])) << "tick " << k + 1;
        EXPECT_EQ(pixelHeight, -Form->QuoteBitmap().Canvas().Font().Height());
        EXPECT_EQ(Glyphs.Drawn.size(), 2 * Lines(Quotes[0]).size());
    }
}

TEST_F(TQuoteTest, AStepPutsOnScreenOnlyWhatChanged) {
    Glyphs.Width = [](int px) { return px; };
    Start();
    auto* peer = static_cast<TNullWindowPeer*>(Form->Peer());
    // Within a tick the smile's frame goes on screen first and the panel last.
    // The first two tries, 3.6 and 4.32, are both drawn at 4 points: the second changes no pixel.
    Form->Timer1Timer(nullptr);
    Form->Timer1Timer(nullptr);
    ASSERT_EQ(PanelPoints(), 4);
    EXPECT_TRUE(peer->LastPresent.Intersect(PanelOnWindow).IsEmpty()) << "an unchanged panel went on screen again";
    // The third, at 5 points, makes each bar a pixel or two longer: those columns go, not the panel.
    Form->Timer1Timer(nullptr);
    ASSERT_EQ(PanelPoints(), 5);
    const TRect shown = peer->LastPresent;
    EXPECT_FALSE(shown.IsEmpty());
    EXPECT_EQ(shown.Intersect(PanelOnWindow), shown) << "outside the panel";
    EXPECT_LT(shown.Width(), 10) << "more than the bars' new ends";
}

TEST_F(TQuoteTest, BeforeTheFirstAphorismThePanelIsPlainSilverAtSizeFour) {
    TBitmap& panel = Form->QuoteBitmap();
    EXPECT_EQ(panel.Canvas().Font().Size(), 4);
    Form->FormPaint(nullptr);
    EXPECT_TRUE(Glyphs.Drawn.empty());
    for (int y = 0; y < panel.Height(); ++y)
        for (int x = 0; x < panel.Width(); ++x) ASSERT_EQ(ColorOf(panel.Surface()->At(x, y)), clSilver) << x << "," << y;
}

TEST_F(TQuoteTest, WholeSizesRoundHalfToEven) {
    const struct {
        float Size;
        int Points;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {4.32f, 4}, {4.5f, 4}, {5.5f, 6}, {18.5752f, 19}, {22.5f, 22}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(QuoteFontPoints(c.Size), c.Points) << c.Size;
}

// Size 19 (25 pixels) is the tenth try; whatever is chosen for it decides whether it fits.
TEST_F(TQuoteTest, TheTextFitsUpToExactly214WideAnd128High) {
    const struct {
        int Width, LineHeight;  // at 25 pixels; aphorism 0 has two lines
        bool Fits;
    } cases[] = {{214, 10, true}, {215, 10, false}, {10, 64, true}, {10, 65, false}, {214, 64, true}};
    for (const auto& c : cases) {
        Glyphs.Width = [&](int px) { return px < 25 ? 10 : px == 25 ? c.Width : 1000; };
        Glyphs.LineHeight = [&](int px) { return px < 25 ? 10 : px == 25 ? c.LineHeight : 1000; };
        Form->FormActivate(nullptr);  // the first change again, from 3.0
        for (int k = 0; k < 10; ++k) Form->Timer1Timer(nullptr);
        EXPECT_EQ(Form->Growing(), c.Fits) << c.Width << " x " << c.LineHeight;
        EXPECT_NEAR(Form->FontSize(), c.Fits ? 18.5752f : 15.4793f, 1e-4) << c.Width << " x " << c.LineHeight;
        EXPECT_EQ(PanelPoints(), c.Fits ? 19 : 15);
    }
}

TEST_F(TQuoteTest, ATryThatDoesNotFitLeavesTheWindowAloneAndEndsTheGrowth) {
    Glyphs.Width = [](int px) { return px <= 25 ? 10 * px / 4 : 1000; };  // sizes up to 19 fit
    Start();
    Tick(10);
    ASSERT_TRUE(Form->Growing());
    const TSurface before = PanelPixels();
    const int presents = static_cast<TNullWindowPeer*>(Form->Peer())->PresentCount;
    Tick();
    EXPECT_FALSE(Form->Growing());
    EXPECT_NEAR(Form->FontSize(), 18.5752f, 1e-4);
    EXPECT_EQ(PanelPoints(), 19) << "the font goes back to the last size that fitted";
    EXPECT_EQ(static_cast<TNullWindowPeer*>(Form->Peer())->PresentCount, presents);
    const TSurface after = PanelPixels();
    EXPECT_TRUE(std::equal(before.View().Pixels, before.View().Pixels + before.Width() * before.Height(),
                           after.View().Pixels));
    // Settled: later ticks leave it alone.
    Glyphs.Drawn.clear();
    Tick(5);
    EXPECT_TRUE(Glyphs.Drawn.empty());
}

TEST_F(TQuoteTest, AnAphorismTooLargeForTheFirstTrySettlesAtOnceAndARepaintDrawsItAtThree) {
    Glyphs.Width = [](int px) { return px <= 4 ? 30 : 1000; };  // 3 points are 4 pixels, 4 points 5
    Start();
    // The window's first paint came after the change: the new text at the panel's first size, 4.
    int pixelHeight = 0;
    EXPECT_EQ(LastBlackLines(&pixelHeight), Lines(Quotes[0]));
    EXPECT_EQ(pixelHeight, 5);
    const TSurface before = PanelPixels();
    Glyphs.Drawn.clear();
    Tick();
    EXPECT_FALSE(Form->Growing());
    EXPECT_EQ(Form->FontSize(), 3.0f);
    EXPECT_EQ(PanelPoints(), 3);
    EXPECT_TRUE(Glyphs.Drawn.empty());
    const TSurface after = PanelPixels();
    EXPECT_TRUE(std::equal(before.View().Pixels, before.View().Pixels + before.Width() * before.Height(),
                           after.View().Pixels));

    Form->Invalidate();
    Platform.FlushPaints();
    EXPECT_EQ(LastBlackLines(&pixelHeight), Lines(Quotes[0]));
    EXPECT_EQ(pixelHeight, 4);
    // The black bar of the first line: 30 wide, centred in 212 from column 1, one row below the white.
    const int top = (128 - 2 * 10) / 2;
    EXPECT_EQ(PanelAt(1 + (212 - 30) / 2, top + 1), clBlack);
    EXPECT_EQ(PanelAt((212 - 30) / 2, top), clWhite);
    EXPECT_EQ(PanelAt((212 - 30) / 2 + 31, top + 1), clSilver);
}

TEST_F(TQuoteTest, ARepaintBetweenAChangeAndTheNextTickDrawsTheNewTextAtTheSizeLeftBefore) {
    Glyphs.Width = [](int px) { return px <= 29 ? px : 1000; };  // settles at 22 points, 29 pixels
    Start();
    Tick(14);
    ASSERT_FALSE(Form->Growing());
    ASSERT_EQ(PanelPoints(), 22);

    Form->ImageClick(nullptr);
    const std::string next = Form->QuoteText();
    ASSERT_NE(next, std::string(Quotes[0]));
    // The framework's repaint, and one the window system asks for.
    for (bool fromSystem : {false, true}) {
        Glyphs.Drawn.clear();
        if (fromSystem) {
            Form->Input().PeerPaint({0, 0, 434, 306});
        } else {
            Form->Invalidate();
            Platform.FlushPaints();
        }
        int pixelHeight = 0;
        EXPECT_EQ(LastBlackLines(&pixelHeight), Lines(next)) << (fromSystem ? "window system" : "invalidate");
        EXPECT_EQ(pixelHeight, 29);
        EXPECT_TRUE(Form->Growing());
    }
    Tick();
    EXPECT_EQ(PanelPoints(), 4) << "the next tick starts the new growth";
}

// Five lines 27 high are 135: the text starts (128 - 135) / 2 = -3 rows up, truncated toward zero.
TEST_F(TQuoteTest, ARedrawOfTextTallerThanThePanelStartsAboveItAndIsCutOff) {
    Start();
    while (Form->QuoteText() != Quotes[51]) Form->ImageClick(nullptr);
    Glyphs.Width = [](int) { return 100; };
    Glyphs.LineHeight = [](int) { return 27; };
    Form->Invalidate();
    Platform.FlushPaints();
    const int left = (212 - 100) / 2;
    for (int line = 1; line < 5; ++line) {
        const int top = -3 + 27 * line;
        EXPECT_EQ(PanelAt(left + 50, top), clWhite) << "line " << line;
        EXPECT_EQ(PanelAt(left + 50, top + 1), clBlack) << "line " << line;
        EXPECT_EQ(PanelAt(left + 50, top - 1), clSilver) << "line " << line;
    }
    EXPECT_EQ(PanelAt(left + 50, 0), clSilver) << "the first line's white bar lies above the panel";
    EXPECT_EQ(PanelAt(213, 130), clSilver);
}

TEST_F(TQuoteTest, FiftyThreeChangesShowEveryAphorismOnceThenTheCycleRepeats) {
    Start();  // the first change: aphorism 0
    std::vector<std::string> shown{Form->QuoteText()};
    for (int n = 1; n < 53; ++n) {
        if (n == 52) {
            ASSERT_EQ(Form->QuotePos(), 52);
        }
        Form->ImageClick(nullptr);
        shown.push_back(Form->QuoteText());
        EXPECT_EQ(Form->FontSize(), 3.0f);
        EXPECT_TRUE(Form->Growing());
    }
    EXPECT_EQ(Form->QuotePos(), 0) << "from 52 the cursor wraps to 0";
    EXPECT_EQ(shown.front(), Quotes[0]);
    EXPECT_EQ(shown.back(), Quotes[Form->Order()[52]]);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 53u);
    for (std::string_view q : Quotes) EXPECT_NE(std::find(shown.begin(), shown.end(), q), shown.end());
    Form->ImageClick(nullptr);
    EXPECT_EQ(Form->QuoteText(), Quotes[0]) << "the 54th change opens the next round with aphorism 0";
    EXPECT_EQ(Form->QuotePos(), 1);
}

TEST(QuoteShuffle, PositionsOneToFiftyTwoAreExchangedAndZeroNeverMoves) {
    // Draws 0 and 1 first (positions 1 and 2), then only equal pairs, which change nothing.
    std::vector<int> ranges;
    TQuoteOrder order;
    ShuffleQuoteOrder(order, [&](int range) {
        ranges.push_back(range);
        return ranges.size() == 2 ? 1 : 0;
    });
    EXPECT_EQ(ranges, std::vector<int>(400, 52));
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 1);
    for (int p = 3; p < 53; ++p) EXPECT_EQ(order[p], p);

    for (std::uint32_t seed = 0; seed < 500; ++seed) {
        std::mt19937 engine(seed);
        ShuffleQuoteOrder(order, [&](int range) { return std::uniform_int_distribution<int>(0, range - 1)(engine); });
        ASSERT_EQ(order[0], 0) << seed;
        std::vector<int> sorted(order.begin(), order.end());
        std::sort(sorted.begin(), sorted.end());
        for (int p = 0; p < 53; ++p) ASSERT_EQ(sorted[p], p) << seed;
    }
}

TEST(QuoteShuffle, EachWindowSeedsTheGeneratorOnceFromTheSeedSource) {
    int asked = 0;
    std::vector<TQuoteOrder> orders;
    for (std::uint32_t seed : {7u, 7u, 8u}) {
        TNullApplication program(nullptr, [&asked, seed] {
            ++asked;
            return seed;
        });
        program.App.CreateForm(SmiraForm);
        orders.push_back(SmiraForm->Order());
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(orders[0], orders[1]);
    EXPECT_NE(orders[0], orders[2]);
    TQuoteOrder identity;
    for (int p = 0; p < 53; ++p) identity[p] = static_cast<std::uint8_t>(p);
    EXPECT_NE(orders[0], identity);
}

}  // namespace
