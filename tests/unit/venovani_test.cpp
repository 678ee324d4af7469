// The dedication dialog on the screenless backend: what it draws, and its modal showing.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Resources.h"
#include "platform/null/NullPlatform.h"
#include "platform/null/NullGlyphs.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct TVenovaniTest : testing::Test, TNullApplication {
    TVenovani* Dialog = nullptr;

    void SetUp() override {
        Platform.SetScreenRect({0, 0, 1024, 768});
        CreateProgramForms(App);
        Dialog = Venovani;
    }
    TColor At(int x, int y) const { return ColorOf(Dialog->Backing().At(x, y)); }
    // The leftmost and rightmost columns holding a pixel of colour in rows [top, bottom) of box, if any.
    std::optional<std::pair<int, int>> InkSpan(const TRect& box, int top, int bottom, TColor colour) const {
        std::optional<std::pair<int, int>> span;
        for (int y = top; y < bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x)
                if (At(x, y) == colour) {
                    if (!span) span = std::pair{x, x};
                    span->first = std::min(span->first, x);
                    span->second = std::max(span->second, x);
                }
        return span;
    }
    // Bands of consecutive rows of box that hold ink of colour: one per line of text.
    std::vector<std::pair<int, int>> InkRows(const TRect& box, TColor colour) const {
        std::vector<std::pair<int, int>> bands;
        for (int y = box.Top; y < box.Bottom; ++y) {
            if (!InkSpan(box, y, y + 1, colour)) continue;
            if (!bands.empty() && bands.back().second == y) bands.back().second = y + 1;
            else bands.push_back({y, y + 1});
        }
        return bands;
    }
};

TEST_F(TVenovaniTest, TheEtchedLinesTheStretchedMiniatureAndTheCentredTexts) {
    Dialog->Show();
    Platform.FlushPaints();

    // Each bevel: a shadow row and a highlight row below it, from x 16 to 392, and nothing else.
    for (int top : {112, 212}) {
        for (int x = 16; x <= 392; ++x) {
            ASSERT_EQ(At(x, top), clBtnShadow) << x << "," << top;
            ASSERT_EQ(At(x, top + 1), clBtnHighlight) << x << "," << top + 1;
        }
        EXPECT_EQ(At(15, top), clSilver);
        EXPECT_EQ(At(393, top), clSilver);
        EXPECT_EQ(At(200, top - 1), clSilver);
    }
    EXPECT_EQ(At(200, 114), clSilver);

    // The 40 × 40 miniature covers 89 × 89 by repeating whole pixels.
    const TSurface miniature = TestResources().Bitmap("DEDICATION");
    for (int y = 0; y < 89; ++y)
        for (int x = 0; x < 89; ++x)
            ASSERT_EQ(Dialog->Backing().At(16 + x, 8 + y), miniature.At(x * 40 / 89, y * 40 / 89)) << x << "," << y;

    // The dedication: several lines from the label's top, each centred in its 265 pixels. A box glyph
    // leaves its cell's last column empty, so a centred line's ink may sit one pixel to the left.
    const TRect dedication = Dialog->Label1->BoundsRect();
    const auto lines = InkRows(dedication, clBlack);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().first, dedication.Top + 1) << "the text starts at the label's top";
    for (const auto& [top, bottom] : lines) {
        const auto span = InkSpan(dedication, top, bottom, clBlack);
        const int leftGap = span->first - dedication.Left;
        const int rightGap = dedication.Right - 1 - span->second;
        EXPECT_LE(std::abs(rightGap - 1 - leftGap), 1) << "line at " << top << ": " << leftGap << " / " << rightGap;
    }
    // The notice: one grey line, centred in its 385 pixels.
    const TRect notice = Dialog->Label2->BoundsRect();
    EXPECT_EQ(InkRows(notice, clGray).size(), 1u);
    const auto span = InkSpan(notice, notice.Top, notice.Bottom, clGray);
    ASSERT_TRUE(span);
    EXPECT_LE(std::abs((notice.Right - 1 - span->second - 1) - (span->first - notice.Left)), 1);
    // Labels paint their own ground in the dialog's colour.
    EXPECT_EQ(At(notice.Left, notice.Bottom - 1), clSilver);
}

TEST_F(TVenovaniTest, EnterClosesAtOnceTheCloseBoxCancelsAndALaterOpeningIsWhereTheLastEnded) {
    SmiraForm->Show();
    Platform.Post([&] {
        EXPECT_TRUE(Dialog->KelanButton1->Focused());
        Dialog->Input().PeerKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_FALSE(Dialog->Visible());
    EXPECT_EQ(Dialog->Left(), (1024 - Dialog->Width()) / 2);
    EXPECT_EQ(Dialog->Top(), (768 - Dialog->Height()) / 2);

    // Moved while open, closed by the window's close box: the next opening finds it there.
    Platform.Post([&] {
        Dialog->SetLeft(40);
        Dialog->SetTop(30);
        Dialog->Input().PeerCloseRequest();
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    Platform.Post([&] {
        EXPECT_EQ(Dialog->Left(), 40);
        EXPECT_EQ(Dialog->Top(), 30);
        Dialog->KelanButton1->Perform(CN_COMMAND, 0, 0);
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_TRUE(Platform.Errors().empty());
}

}  // namespace
