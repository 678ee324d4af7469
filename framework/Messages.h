// Control messages: the notifications the framework sends to controls, and how they are carried.
#pragma once

#include "framework/Types.h"

#include <cstdint>

struct TMessage {
    std::uint32_t Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

constexpr std::uint32_t WM_CANCELMODE = 0x001F;  // the mouse capture was taken away: drop any pressed look
constexpr std::uint32_t WM_COMMAND = 0x0111;

// The framework's own control messages.
constexpr std::uint32_t CM_BASE = 0xB000;
constexpr std::uint32_t CM_COLORCHANGED = CM_BASE + 1;
constexpr std::uint32_t CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr std::uint32_t CM_FONTCHANGED = CM_BASE + 5;
constexpr std::uint32_t CM_DIALOGKEY = CM_BASE + 6;    // WParam: virtual key; LParam: shift state
constexpr std::uint32_t CM_DIALOGCHAR = CM_BASE + 7;   // WParam: character (code point); LParam: shift state
constexpr std::uint32_t CM_FOCUSCHANGED = CM_BASE + 8; // LParam: the control that now has the focus
constexpr std::uint32_t CM_TEXTCHANGED = CM_BASE + 18;
constexpr std::uint32_t CM_VISIBLECHANGED = CM_BASE + 20;

// Notifications a control gets back from its own window.
constexpr std::uint32_t CN_BASE = 0xBC00;
constexpr std::uint32_t CN_COMMAND = CN_BASE + WM_COMMAND;  // WParam high word: notification code
constexpr std::uint16_t BN_CLICKED = 0;

constexpr std::uint16_t HiWord(std::intptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }

// The shift state carried with a dialog key or character.
constexpr TShiftState KeyDataToShiftState(std::intptr_t keyData) { return static_cast<TShiftState>(keyData); }
