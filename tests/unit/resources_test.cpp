// The program's resources: lookups by kind and name, errors, and pictures decoded ahead on another thread.
#include "framework/Forms.h"
#include "framework/Resources.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Each lookup needs both kind and name to match. The portrait is found as a bitmap first, so its
// failure as an icon can only come from the kind.
TEST(Resources, AMissingOrUnreadableResourceIsAnErrorWhateverItsKind) {
    EXPECT_EQ(TestResources().Icon("mainicon").Width(), 32) << "names compare without regard to case";
    EXPECT_GT(TestResources().Bitmap("Portrait").Width(), 0);
    EXPECT_THROW(TestResources().Icon("NOSUCHICON"), EResNotFound);
    EXPECT_THROW(TestResources().Bitmap("NOSUCHBITMAP"), EResNotFound);
    EXPECT_THROW(TestResources().Load("RCDATA", "NOSUCHDATA"), EResNotFound);
    EXPECT_THROW(TestResources().Icon("PORTRAIT"), EResNotFound) << "a bitmap is no icon";
    TNullApplication program;
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromResourceName(HInstance, "NOSUCHBITMAP"), EResNotFound);
}

TEST(Resources, PicturesDecodedAheadAreTheResourcesOwnAndEachLoadGetsWholePixels) {
    struct TPicture {
        std::string_view Type, Name;
        // Reference picture, loaded through TestResources(), which this test never asks to decode
        // ahead. Type and Name are only views, so the text behind them must outlive the vector.
        TSurface Direct;
    };
    std::vector<TPicture> pictures;
    for (const TResource& r : TestResources().All()) {
        if (r.Type == "BITMAP") pictures.push_back({r.Type, r.Name, TestResources().Bitmap(r.Name)});
        if (r.Type == "ICON") pictures.push_back({r.Type, r.Name, TestResources().Icon(r.Name)});
    }
    // Without a minimum, an empty list would let the comparisons below pass without checking
    // anything.
    ASSERT_GE(pictures.size(), 10u);
    {
        TResources ahead(TestResources().All());
        ahead.DecodePicturesAhead();
        ahead.DecodePicturesAhead();  // asked again: nothing changes
        const auto load = [&](const TPicture& p) { return p.Type == "ICON" ? ahead.Icon(p.Name) : ahead.Bitmap(p.Name); };
        // Backwards, so that no picture is taken in the order the thread decoded them.
        for (auto p = pictures.rbegin(); p != pictures.rend(); ++p) {
            // The second load catches a first one that handed over the decoded pixels and left
            // nothing usable behind.
            for (const char* which : {"the decoded-ahead load", "the load after it"}) {
                const TSurface loaded = load(*p);
                // Size is compared apart from the pixels because a 2 × 8 and a 4 × 4 picture both
                // hold 16 of them.
                EXPECT_EQ(loaded.Width(), p->Direct.Width()) << p->Name << ", " << which;
                EXPECT_EQ(loaded.Height(), p->Direct.Height()) << p->Name << ", " << which;
                EXPECT_EQ(loaded.Pixels(), p->Direct.Pixels()) << p->Name << ", " << which;
            }
        }
        EXPECT_THROW(ahead.Bitmap("NOSUCHBITMAP"), EResNotFound);
    }
    // Destroyed right after the request, so its destructor must cope with pictures nobody loaded,
    // even if decoding is still under way.
    TResources untaken(TestResources().All());
    untaken.DecodePicturesAhead();  // this one ends with every picture untaken
}

}  // namespace
