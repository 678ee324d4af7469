// The sizes at which the 53 aphorisms settle in the quote panel with the real face and its metrics.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Smira1Quotes.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "tests/widget/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Whole points each row settles at, in the order of the table. A change of the face, its metrics,
// the fit limits or the growth shows up here.
constexpr int SettledPoints[53] = {
    22, 15, 19, 19, 19, 15, 15, 15, 19, 19,  // rows 0..9
    19, 15, 15, 15, 19, 19, 22, 15, 22, 15,  // rows 10..19
    15, 15, 15, 19, 15, 19, 15, 19, 19, 19,  // rows 20..29
    15, 15, 15, 19, 15, 15, 15, 19, 15, 15,  // rows 30..39
    15, 15, 19, 19, 19, 19, 15, 15, 15, 15,  // rows 40..49
    15, 15, 15,                              // rows 50..52
};

TEST(QuoteSizes, EveryAphorismSettlesAtItsSize) {
    TTestApplication app;
    CreateProgramForms(app);
    TSmiraForm& form = *SmiraForm;
    form.Show();
    // Ticks by hand: no real time passes, and the 16-second trigger never comes.
    form.Timer1->SetEnabled(false);
    form.Timer2->SetEnabled(false);
    int settled[53] = {};
    for (int change = 0; change < 53; ++change) {
        if (change > 0) form.ImageClick(nullptr);
        int row = 0;
        while (row < 53 && Quotes[row] != form.QuoteText()) ++row;
        ASSERT_LT(row, 53);
        for (int ticks = 0; form.Growing(); ++ticks) {
            ASSERT_LT(ticks, 40) << "row " << row << " never stops growing";
            form.Timer1Timer(nullptr);
        }
        settled[row] = form.QuoteBitmap().Canvas().Font().Size();
    }
    std::string table;
    for (int row = 0; row < 53; ++row) {
        EXPECT_EQ(settled[row], SettledPoints[row]) << "row " << row;
        table += std::to_string(settled[row]) + (row % 10 == 9 ? ",\n" : ", ");
    }
    if (HasFailure()) std::printf("Settled sizes by row:\n%s\n", table.c_str());
}

}  // namespace
