// What the three windows are set to that neither their golden pictures (tests/widget/golden_test.cpp) nor the
// behaviour tests of each window show: window kinds, titles and placement, hidden controls, timers, the
// dog's strip, the memo's look and text. One table for all three. (The buttons' results and the tab order,
// the memo's being read-only and its 952 lines, the dialogs' timers, the portrait's 16-second trigger and
// the dedication's centring are each shown by what they do in usmevy_test, venovani_test and smira_test.)
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(int v) { return std::to_string(v); }
std::string Text(unsigned v) { return std::to_string(v); }
std::string Text(std::size_t v) { return std::to_string(v); }
std::string Text(const std::string& v) { return v; }
std::string Text(const char* v) { return v; }
std::string Text(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," + std::to_string(r.Bottom);
}
std::string Text(const TFontSpec& f) { return f.Name + " " + std::to_string(f.PixelHeight) + (f.Bold ? " bold" : ""); }

std::string Names(const std::vector<TControl*>& controls) {
    std::string names;
    for (const TControl* c : controls) names += (names.empty() ? "" : " ") + c->Name();
    return names;
}

struct TSetting {
    std::string What;
    std::string Actual;
    std::string Expected;
};

template <class A, class E>
TSetting Is(std::string what, const A& actual, const E& expected) {
    return {std::move(what), Text(actual), Text(expected)};
}

TEST(FormSettings, WhatThePicturesCannotShow) {
    TNullApplication program;
    TApplication& app = program.App;
    Image1Next = false;  // as at the program's start
    CreateProgramForms(app);
    TSmiraForm* smira = SmiraForm;
    TUsmevy* jokes = Usmevy;
    TVenovani* dedication = Venovani;
    TAnimatedBitmap* dog = jokes->AnimatedBitmap1;
    TMemo* memo = jokes->Memo1;
    const TSurface dogSheet = TestResources().Bitmap("DOG"), headlessSheet = TestResources().Bitmap("DOGHEADLESS");

    const std::vector<TSetting> settings{
        // The portrait window: the main window, without a frame; the two hidden frame holders; its timers.
        Is("main form", app.MainForm() == smira, true),
        Is("portrait window kind", smira->BorderStyle() == bsNone, true),
        Is("Image1 bounds", smira->Image1->BoundsRect(), Bounds(432, -14, 100, 191)),
        Is("Image1 visible", smira->Image1->Visible(), false),
        Is("Image6 bounds", smira->Image6->BoundsRect(), Bounds(432, -14, 100, 191)),
        Is("Image6 visible", smira->Image6->Visible(), false),
        Is("portrait Timer1 interval", smira->Timer1->Interval(), 40u),

        // The jokes dialog.
        Is("jokes kind", jokes->BorderStyle() == bsDialog, true),
        Is("jokes title", jokes->Caption(), " S úsměvem jde skutečně všechno mnohem líp..."),
        Is("jokes centred", jokes->Position() == poScreenCenter, true),
        Is("jokes icon width", jokes->Icon() ? jokes->Icon()->Width() : 0, 32),
        Is("jokes creation order", Names(jokes->Controls()), "AnimatedBitmap1 Image1 Image2 KelanButton1 Memo1"),
        Is("jokes Image1 bounds", jokes->Image1->BoundsRect(), Bounds(88, 8, 105, 41)),
        Is("jokes Image1 visible", jokes->Image1->Visible(), false),
        Is("jokes Image1 holds the headless sheet", jokes->Image1->Picture().Bitmap().Surface()->Pixels() == headlessSheet.Pixels(), true),
        Is("jokes Image2 bounds", jokes->Image2->BoundsRect(), Bounds(88, 48, 105, 41)),
        Is("jokes Image2 visible", jokes->Image2->Visible(), false),
        Is("jokes Image2 holds the dog sheet", jokes->Image2->Picture().Bitmap().Surface()->Pixels() == dogSheet.Pixels(), true),
        Is("dog sheet size", Text(dogSheet.Width()) + "x" + Text(dogSheet.Height()), "204x34"),
        Is("dog bounds", dog->BoundsRect(), Bounds(492, 24, 65, 57)),
        Is("dog strip", Text(dog->Columns()) + "x" + Text(dog->Rows()), "6x1"),
        Is("dog interval", dog->Interval(), 100),
        Is("dog reverse play", dog->ReversePlay(), false),
        Is("dog active picture", dog->ActivePicture(), 24094),
        Is("dog empty until the first opening", dog->Bitmap().Empty(), true),
        Is("dog frames step from start-up on", dog->Timer().Running(), true),
        Is("jokes Timer1 enabled", jokes->Timer1->Enabled(), false),
        Is("jokes button has no click handler", !jokes->KelanButton1->OnClick, true),
        Is("memo colour", memo->Color() == clWhite, true),
        Is("memo font", memo->Font().Spec(), TFontSpec{"Arial CE", 13, false, false}),
        Is("memo font colour", memo->Font().Color() == clBlack, true),
        Is("memo vertical scroll bar only", memo->ScrollBars() == ssVertical, true),
        Is("memo word wrap", memo->WordWrap(), false),
        Is("memo first line opens the first joke", memo->Lines().front().rfind("Paní učitelka", 0) == 0, true),
        Is("memo last line ends the last joke", !memo->Lines().back().empty(), true),

        // The dedication dialog.
        Is("dedication kind", dedication->BorderStyle() == bsDialog, true),
        Is("dedication title", dedication->Caption(), " O tomto programu ..."),
        Is("dedication icon width", dedication->Icon() ? dedication->Icon()->Width() : 0, 32),
        Is("dedication button tab order", dedication->KelanButton1->TabOrder(), 0),
        Is("dedication button has no click handler", !dedication->KelanButton1->OnClick, true),
    };
    for (const TSetting& s : settings) EXPECT_EQ(s.Actual, s.Expected) << s.What;
}

}  // namespace
