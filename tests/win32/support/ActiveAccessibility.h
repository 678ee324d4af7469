// What a test's Active Accessibility client needs besides the interface itself: child ids and owned strings.
#pragma once

#include "platform/win32/Win32Api.h"

#include <ole2.h>
#include <oleacc.h>

#include <string>

// The VARIANT that names child id of an object (CHILDID_SELF for the object itself).
inline VARIANT ChildVariant(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The text of a string the object handed over, which the caller owns and frees here.
inline std::string TakeString(BSTR text) {
    const std::string s = text ? win32::Narrow(text) : std::string();
    SysFreeString(text);
    return s;
}
