// The application object as the one owner of process-wide things: its glyphs, its timers, itself.
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts what reaches it, so a test can tell whose glyphs a canvas used.
class TCountingGlyphs : public IGlyphRenderer {
public:
    int Asked = 0;
    TTextMetrics Metrics(const TFontSpec&) override { return {++Asked, 0}; }
    // The comma operator counts the call first, then gives a width of one unit per byte, so "abc"
    // measures 3.
    int TextWidth(const TFontSpec&, std::string_view text) override { return ++Asked, static_cast<int>(text.size()); }
    void DrawLine(TSurfaceView, const TRect&, int, int, const TFontSpec&, std::string_view, TColor) override {}
};

TEST(ApplicationObject, ASecondOneIsRefusedAndTheFirstStaysInCharge) {
    TNullApplication first;
    try {
        // If this constructor does not throw, FAIL records the failure and returns from the test.
        // An exception other than std::logic_error is not caught here.
        TApplication second(first.Platform, first.Platform.Glyphs(), TestResources(), "again");
        FAIL() << "a second application object was made";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "A second application object cannot be made: one exists already");
    }
    EXPECT_EQ(Application, &first.App);
}

TEST(ApplicationObject, CanvasesMeasureWithTheApplicationsGlyphsAndNeedOne) {
    TBitmap bitmap;
    EXPECT_THROW(bitmap.Canvas().TextWidth("x"), std::logic_error);
    TCountingGlyphs glyphs;
    {
        // Declared after the glyphs, so the application goes first, at the closing brace, while
        // its renderer still exists.
        TNullApplication program(&glyphs);
        // The bitmap is older than the application, so its canvas must find the glyphs when it
        // measures, not when the bitmap is made.
        EXPECT_EQ(bitmap.Canvas().TextWidth("abc"), 3);
        EXPECT_EQ(glyphs.Asked, 1);
    }
    EXPECT_THROW(bitmap.Canvas().TextWidth("x"), std::logic_error) << "the glyphs went with the application";
}

TEST(ApplicationObject, ATimerWithoutAnApplicationIsAnError) {
    EXPECT_THROW(TTimer timer(nullptr), std::logic_error);
    TNullApplication program;
    TTimer timer(nullptr);
    // One running timer: construction alone starts it, and the failed attempt above adds nothing
    // to the count.
    EXPECT_EQ(program.App.Timers().RunningCount(), 1u);
}

}  // namespace
