// What the Win32 backend's tests share: the one platform, a recording window sink and a message pump.
#pragma once

#include "platform/win32/Win32Platform.h"
// After the framework's headers, as everywhere windows.h is read.
#include "platform/win32/Win32Api.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The platform every test uses, made by main() before the tests run.
TWin32Platform& TestPlatform();

// Dispatches messages (ours and the platform's) until done() or timeoutMs have passed; true when done.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (!done()) {
        if (GetTickCount64() >= deadline) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    return true;
}

// Dispatches whatever is waiting now.
inline void PumpPending() {
    PumpUntil([] { return false; }, 50);
}

inline std::string ShiftText(TShiftState s) {
    static const std::pair<TShiftState, const char*> Names[] = {
        {ssShift, "shift"}, {ssAlt, "alt"}, {ssCtrl, "ctrl"}, {ssLeft, "left"}, {ssRight, "right"}, {ssMiddle, "middle"}, {ssDouble, "double"},
    };
    std::string text;
    for (const auto& [flag, name] : Names)
        if (s & flag) text += (text.empty() ? "" : "|") + std::string(name);
    return text.empty() ? "none" : text;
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
    std::vector<std::string> Places;  // kept apart: every move of the window reports its place
    std::function<void(const TRect&)> OnPaint;
    std::function<void()> OnClose;

    int Paints() const {
        int n = 0;
        for (const std::string& c : Calls) n += c.rfind("paint", 0) == 0;
        return n;
    }
    void PeerPaint(const TRect& r) override {
        Calls.push_back("paint " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
                        std::to_string(r.Bottom));
        if (OnPaint) OnPaint(r);
    }
    void PeerMouseDown(TMouseButton b, TShiftState s, TPoint p, bool dbl) override {
        Calls.push_back("down " + Button(b) + " " + ShiftText(s) + " " + Pos(p) + (dbl ? " dbl" : ""));
    }
    void PeerMouseMove(TShiftState s, TPoint p) override { Calls.push_back("move " + ShiftText(s) + " " + Pos(p)); }
    void PeerMouseUp(TMouseButton b, TShiftState s, TPoint p) override {
        Calls.push_back("up " + Button(b) + " " + ShiftText(s) + " " + Pos(p));
    }
    void PeerKeyDown(std::uint16_t vk, TShiftState) override { Calls.push_back("keydown " + std::to_string(vk)); }
    void PeerKeyUp(std::uint16_t vk, TShiftState) override { Calls.push_back("keyup " + std::to_string(vk)); }
    void PeerChar(char32_t ch, bool alt) override { Calls.push_back("char " + Coded(ch) + (alt ? " alt" : "")); }
    void PeerCloseRequest() override {
        Calls.push_back("close");
        if (OnClose) OnClose();
    }
    void PeerPlaced(TPoint p, const TRect& m) override {
        Places.push_back(Pos(p) + " frame " + std::to_string(m.Left) + "," + std::to_string(m.Top) + "," + std::to_string(m.Right) +
                         "," + std::to_string(m.Bottom));
    }
    void PeerDestroyed() override { Calls.push_back("destroyed"); }
    void PeerCaptureLost() override { Calls.push_back("capture lost"); }

private:
    static std::string Button(TMouseButton b) { return b == TMouseButton::mbLeft ? "L" : b == TMouseButton::mbRight ? "R" : "M"; }
    static std::string Pos(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }
};
