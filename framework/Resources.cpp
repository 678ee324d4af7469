// Looking up the program's built-in resources.
#include "framework/Resources.h"

#include <algorithm>
#include <cctype>

const TResource* FindResource(std::string_view type, std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
               });
    };
    for (const TResource& r : AllResources())
        if (same(r.Type, type) && same(r.Name, name)) return &r;
    return nullptr;
}
