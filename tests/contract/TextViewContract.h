// What every native text view promises the memo: the jokes fit its width, End keeps the left edge, the
// read-only menu says what the framework hands it and greys what the framework says, and Ctrl+A selects the
// whole text. Written once and run on each backend that has a text view of its own (a backend whose views are
// records has nothing to lay out).
//
// Besides what Backend.h asks, a backend type has
//   static double TextAreaWidth(ITextViewPeer&);          pixels a line has before the scroll bar
//   static double LineWidth(ITextViewPeer&, int line);    pixels the line takes as the view lays it out
//   static void PlaceCaret(ITextViewPeer&, int line);     the caret at the line's start, nothing selected
//   static int LineLeft(ITextViewPeer&, int line);        where the view shows the line's first character
//   static bool CaretAtEndOf(ITextViewPeer&, int line);
//   static void PressKey(ITextViewPeer&, std::uint16_t vk, TShiftState shift);   the user's key in the view
//   static std::string SelectedText(ITextViewPeer&);       UTF-8, each line break as one '\n'
//   static std::vector<std::string> MenuEntries(ITextViewPeer&);
//                                      the read-only view's context menu as the user would see it: one
//                                      "caption|shortcut" per item, " (disabled)" after one that is
#pragma once

#include "framework/Platform.h"
#include "tests/contract/Backend.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

constexpr std::uint16_t KeyEnd = 0x23;  // the virtual key code of End

// The memo's menu as the framework hands it to the views (TMemo::ReadOnlyMenu, which the window system's
// headers keep this file from naming: both define a handle type of the same name).
inline const TTextViewMenu ProgramsMenu{{"&Kopírovat", "Ctrl+C"}, {"Vybrat &vše", "Ctrl+A"}};

class TNoChildCalls final : public IChildSink {
public:
    void ChildKeyDown(std::uint16_t, TShiftState) override {}
    void ChildFocused() override {}
};

}  // namespace contract

template <class TBackend>
class TextViewContract : public ::testing::Test {
protected:
    // A dialog with a view set up as the jokes dialog sets up its memo: 473 × 201 at 16, 88 in a client area
    // of 502 × 346, "Arial CE" 13 pixels high, read-only, a vertical scroll bar, no wrapping; shown and focused.
    void Open(const std::vector<std::string>& lines) {
        Backing.Resize(502, 346, clSilver);
        Peer = TBackend::Platform().CreateWindow(Sink, {TWindowKind::Dialog, 502, 346, "Memo"}, Backing);
        View = Peer->CreateTextView(Child);
        View->SetColor(clWhite);
        View->SetReadOnly(true);
        View->SetScrollBars(TScrollStyle::ssVertical);
        View->SetWordWrap(false);
        View->SetFont({"Arial CE", 13}, clBlack);
        View->SetBounds(Bounds(16, 88, 473, 201));
        View->SetLines(lines);
        View->SetMenu(contract::ProgramsMenu);
        View->SetVisible(true);
        Peer->MoveTo({100, 100});
        Peer->Show();
        Peer->Activate();
        ASSERT_TRUE(contract::RunUntil<TBackend>([&] { return Sink.Paints() > 0; }));
        View->SetFocused(true);
    }

    void TearDown() override {
        View.reset();
        Peer.reset();
    }

    TRecordingSink Sink;
    contract::TNoChildCalls Child;
    TSurface Backing;
    std::unique_ptr<IWindowPeer> Peer;
    std::unique_ptr<ITextViewPeer> View;
};

TYPED_TEST_SUITE_P(TextViewContract);

// Every line of the jokes ends before the scroll bar, measured with the view's own layout and font; so End
// on the widest line moves the caret there without shifting the view sideways.
TYPED_TEST_P(TextViewContract, EveryLineOfTheJokesFitsAndEndKeepsTheLeftEdge) {
    const std::vector<std::string> lines = JokeLines();
    ASSERT_EQ(lines.size(), 952u);
    this->Open(lines);
    ITextViewPeer& view = *this->View;
    const double area = TypeParam::TextAreaWidth(view);
    ASSERT_GT(area, 400);
    int widest = 0;
    double widestWidth = 0;
    std::string tooWide;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const double width = TypeParam::LineWidth(view, i);
        if (width > widestWidth) {
            widestWidth = width;
            widest = i;
        }
        if (width > area)
            tooWide += "\n  line " + std::to_string(i + 1) + " (" + std::to_string(width) + " px): " + lines[i];
    }
    EXPECT_TRUE(tooWide.empty()) << "wider than the text area of " << area << " px:" << tooWide;
    EXPECT_GT(widestWidth, area - 40) << "the measure found no line near the edge; is it measuring?";

    TypeParam::PlaceCaret(view, widest);
    const int left = TypeParam::LineLeft(view, widest);
    TypeParam::PressKey(view, contract::KeyEnd, 0);
    EXPECT_TRUE(TypeParam::CaretAtEndOf(view, widest));
    EXPECT_EQ(TypeParam::LineLeft(view, widest), left) << "End on line " << widest + 1 << " shifted the view";
}

// The read-only view's menu says what the framework handed it, with its items greyed as the framework decides
// (TTextViewMenu::StateFor) from the text and selection the view has: copying while something is selected,
// selecting all while some text is not; Ctrl+A selects the whole text and leaves it as it was.
TYPED_TEST_P(TextViewContract, TheMenuSaysWhatItIsHandedGreyedAsTheFrameworkSaysAndCtrlASelectsEverything) {
    this->Open({"První řádek", "Druhý"});
    ITextViewPeer& view = *this->View;
    const TTextViewMenu& handed = contract::ProgramsMenu;
    const std::string copy = handed.Copy.Caption + "|" + handed.Copy.Shortcut;
    const std::string all = handed.SelectAll.Caption + "|" + handed.SelectAll.Shortcut;
    const std::string greyed = " (disabled)";
    TypeParam::PlaceCaret(view, 0);
    EXPECT_EQ(TypeParam::MenuEntries(view), (std::vector<std::string>{copy + greyed, all})) << "nothing selected";

    TypeParam::PressKey(view, contract::KeyEnd, ssShift);
    ASSERT_EQ(TypeParam::SelectedText(view), "První řádek");
    EXPECT_EQ(TypeParam::MenuEntries(view), (std::vector<std::string>{copy, all})) << "a part selected";

    TypeParam::PressKey(view, 'A', ssCtrl);
    EXPECT_EQ(TypeParam::SelectedText(view), "První řádek\nDruhý");
    EXPECT_EQ(TypeParam::MenuEntries(view), (std::vector<std::string>{copy, all + greyed})) << "all selected";

    view.SetMenu({{"&Copy", "Ctrl+C"}, {"Select &all", "Ctrl+A"}});
    EXPECT_EQ(TypeParam::MenuEntries(view), (std::vector<std::string>{"&Copy|Ctrl+C", "Select &all|Ctrl+A" + greyed}));

    view.SetLines({});
    EXPECT_EQ(TypeParam::MenuEntries(view), (std::vector<std::string>{"&Copy|Ctrl+C" + greyed, "Select &all|Ctrl+A" + greyed}))
        << "no text";
}

REGISTER_TYPED_TEST_SUITE_P(TextViewContract, EveryLineOfTheJokesFitsAndEndKeepsTheLeftEdge,
                            TheMenuSaysWhatItIsHandedGreyedAsTheFrameworkSaysAndCtrlASelectsEverything);
