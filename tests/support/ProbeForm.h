// The framework's tests' fixture: the application on the screenless backend, and a probe form that writes down
// the mouse input reaching it and counts its activations.
#pragma once

#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "tests/support/NullApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TFrameworkTest : testing::Test, TNullApplication {
    TFrameworkTest() : TNullApplication("/opt/bin/smiralum") {}
};

// A form with a graphic control and a focusable windowed one, recording what reaches them.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetClientSize(200, 100);
        OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            Log.push_back("form down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log.push_back("form up " + std::to_string(x) + "," + std::to_string(y));
        };
        OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
            Log.push_back("form move " + std::to_string(x) + "," + std::to_string(y));
        };
        Box = AddControl<TPaintBox>("Box", 10, 10, 20, 20);
        Box->OnClick = [this](TObject*) { Log.push_back("box click"); };
        Box->OnDblClick = [this](TObject*) { Log.push_back("box dblclick"); };
        Box->OnPaint = [this](TObject*) { Box->Canvas().Brush().Color = clRed; Box->Canvas().FillRect(Box->ClientRect()); };
        First = AddControl<TCustomControl>("First", 100, 10, 30, 30);
        First->TabStop = true;
        Second = AddControl<TCustomControl>("Second", 140, 10, 30, 30);
        Second->TabStop = true;
        OnActivate = [this](TObject*) { ++Activations; };
        OnDeactivate = [this](TObject*) { ++Deactivations; };
    }
    TPaintBox* Box;
    TCustomControl* First;
    TCustomControl* Second;
    std::vector<std::string> Log;
    int Activations = 0;
    int Deactivations = 0;
};
