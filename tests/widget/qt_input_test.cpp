// Qt's keys and mouse buttons turned into what the window tells the framework, without a widget.
#include "platform/qt/QtInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QtInput, AKeyPressTellsItsKeyDownThenWhatItTyped) {
    struct TCase {
        const char* What;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
        bool Repeat;
        std::uint16_t Vk;
        TShiftState Shift;
        std::u32string Chars;
    };
    // Every character the key gives, control characters and repeats included: the framework decides which act.
    const TCase cases[] = {
        {"a letter", Qt::Key_A, Qt::NoModifier, "a", false, 'A', 0, U"a"},
        {"a Czech letter", 0x011B, Qt::NoModifier, QString::fromUtf8("ě"), false, 0, 0, U"ě"},
        {"Shift+Tab", Qt::Key_Backtab, Qt::NoModifier, "", false, VK_TAB, ssShift, U""},
        {"Ctrl+A gives its control character", Qt::Key_A, Qt::ControlModifier, "\x01", false, 'A', ssCtrl, U"\x01"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false, VK_ESCAPE, 0, U"\x1b"},
        {"a held key", Qt::Key_A, Qt::NoModifier, "a", true, 'A', ssRepeat, U"a"},
        {"Alt+B without text", Qt::Key_B, Qt::AltModifier, "", false, 'B', ssAlt, U"b"},
        {"Alt+Shift+B without text", Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, "", false, 'B', ssAlt | ssShift, U"B"},
        {"a held accelerator", Qt::Key_B, Qt::AltModifier, "", true, 'B', ssAlt | ssRepeat, U"b"},
    };
    for (const TCase& c : cases) {
        const qtinput::TKeyPressTold told = qtinput::KeyPressOf(c.Key, c.Modifiers, c.Text, c.Repeat);
        EXPECT_EQ(told.Vk, c.Vk) << c.What;
        EXPECT_EQ(told.Shift, c.Shift) << c.What;
        EXPECT_EQ(told.Chars, c.Chars) << c.What;
        EXPECT_EQ(told.Alt, (c.Modifiers & Qt::AltModifier) != 0) << c.What;
    }
}

TEST(QtInput, AKeyReleaseIsToldOnlyForTheKeysOwnRelease) {
    // X11 pairs every auto-repeated press with a release; Windows, whose keys the framework knows, does not.
    EXPECT_FALSE(qtinput::KeyReleaseOf(Qt::Key_A, Qt::NoModifier, /*autoRepeat=*/true));
    EXPECT_FALSE(qtinput::KeyReleaseOf(Qt::Key_Eacute, Qt::NoModifier, false)) << "a key the program never meets";
    const auto tab = qtinput::KeyReleaseOf(Qt::Key_Backtab, Qt::ControlModifier, false);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->Vk, VK_TAB);
    EXPECT_EQ(tab->Shift, ssShift | ssCtrl);
}

TEST(QtInput, TheMouseTellsItsButtonAndEverythingHeld) {
    const qtinput::TMouseTold dbl = qtinput::MouseOf(Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier, true);
    ASSERT_TRUE(dbl.Button);
    EXPECT_EQ(*dbl.Button, TMouseButton::mbLeft);
    EXPECT_EQ(dbl.Shift, ssLeft | ssRight | ssShift | ssDouble);
    const qtinput::TMouseTold move = qtinput::MouseOf(Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    EXPECT_FALSE(move.Button);
    EXPECT_EQ(move.Shift, ssMiddle);
    // A fourth button has no message of its own on Windows: the framework never hears of it.
    EXPECT_FALSE(qtinput::MouseOf(Qt::BackButton, Qt::BackButton, Qt::NoModifier).Button);
}

}  // namespace
