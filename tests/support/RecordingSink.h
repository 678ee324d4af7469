// A window sink for the backends' tests that writes down every call the backend makes, one readable
// line each, so a failing test shows the whole conversation.
#pragma once

#include "framework/KeyPolicy.h"
#include "framework/Platform.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline std::string ShiftText(TShiftState s) {
    static const std::pair<TShiftState, const char*> Names[] = {
        {ssShift, "shift"}, {ssAlt, "alt"},       {ssCtrl, "ctrl"},     {ssLeft, "left"},
        {ssRight, "right"}, {ssMiddle, "middle"}, {ssDouble, "double"}, {ssRepeat, "repeat"},
    };
    std::string text;
    for (const auto& [flag, name] : Names)
        if (s & flag) text += (text.empty() ? "" : "|") + std::string(name);
    return text.empty() ? "none" : text;
}

inline std::string ButtonText(TMouseButton b) {
    return b == TMouseButton::mbLeft ? "L" : b == TMouseButton::mbRight ? "R" : "M";
}

inline std::string Coded(char32_t ch) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
    return buf;
}

// Writes down every call as one readable line, so a failure shows the whole conversation.
class TRecordingSink final : public IWindowSink {
public:
    std::vector<std::string> Calls;
    std::function<void(const TRect&)> OnPaint;
    std::function<void()> OnClose;
    // Set: key presses and characters that the framework drops (KeyPolicy.h) are not written down, so that a
    // case shows what the program does with a backend's keys rather than how each backend spells them.
    bool OnlyWhatActs = false;

    int Paints() const {
        int n = 0;
        for (const std::string& c : Calls) n += c.rfind("paint", 0) == 0;
        return n;
    }

    void PeerPaint(const TRect& r) override {
        Calls.push_back("paint " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                        std::to_string(r.Right) + "," + std::to_string(r.Bottom));
        if (OnPaint) OnPaint(r);
    }
    void PeerMouseDown(TMouseButton b, TShiftState s, TPoint p, bool dbl) override {
        Calls.push_back("down " + ButtonText(b) + " " + ShiftText(s) + " " + Pos(p) + (dbl ? " dbl" : ""));
    }
    void PeerMouseMove(TShiftState s, TPoint p) override { Calls.push_back("move " + ShiftText(s) + " " + Pos(p)); }
    void PeerMouseUp(TMouseButton b, TShiftState s, TPoint p) override {
        Calls.push_back("up " + ButtonText(b) + " " + ShiftText(s) + " " + Pos(p));
    }
    void PeerKeyDown(std::uint16_t vk, TShiftState s) override {
        if (OnlyWhatActs && !KeyDownActs(vk, s)) return;
        Calls.push_back("keydown " + std::to_string(vk) + " " + ShiftText(s));
    }
    void PeerKeyUp(std::uint16_t vk, TShiftState s) override {
        Calls.push_back("keyup " + std::to_string(vk) + " " + ShiftText(s));
    }
    void PeerChar(char32_t ch, bool alt, bool repeat) override {
        if (OnlyWhatActs && !CharacterActs(ch, repeat)) return;
        Calls.push_back("char " + Coded(ch) + (alt ? " alt" : "") + (repeat ? " repeat" : ""));
    }
    void PeerCloseRequest() override {
        Calls.push_back("close");
        if (OnClose) OnClose();
    }
    // Kept apart from Calls: every move of the window reports its place.
    std::vector<std::string> Places;
    void PeerPlaced(TPoint p, const TRect& m) override {
        Places.push_back(Pos(p) + " frame " + std::to_string(m.Left) + "," + std::to_string(m.Top) + "," +
                         std::to_string(m.Right) + "," + std::to_string(m.Bottom));
    }
    void PeerDestroyed() override { Calls.push_back("destroyed"); }
    void PeerCaptureLost() override { Calls.push_back("capture lost"); }
    // Kept apart from Calls: the ratios the window was told it now draws at.
    std::vector<double> Scales;
    void PeerScaleChanged(double ratio) override { Scales.push_back(ratio); }
    // Kept apart from Calls: when the window system hands out the focus is its own affair.
    int Focused = 0;
    void PeerFocused() override { ++Focused; }

private:
    static std::string Pos(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }
};
