// The Windows program's resources: the pictures, icons and texts compiled into the executable by the resource
// script, read back with the resource functions.
#include "platform/win32/Win32Resources.h"

#include <windows.h>

#include <deque>
#include <string>

namespace win32_resources {

namespace {

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

void PutLe(TBytes& out, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

[[noreturn]] void Broken(std::string_view type, std::string_view name, const std::string& why) {
    throw EResNotFound(std::string(type) + " resource " + std::string(name) + " is damaged in the executable: " + why);
}

constexpr std::size_t kFileHeader = 14;
// BITMAPINFOHEADER and its longer successors; the bitmap reader takes no other (framework/Dib.cpp), so neither
// does this.
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kBitfields = 3;   // BI_BITFIELDS: three masks follow a 40-byte header
constexpr std::uint32_t kAlphaBitfields = 6;

constexpr std::size_t kGroupHeader = 6;   // reserved, type, count: the same in the group and the .ico
constexpr std::size_t kGroupEntry = 14;   // the .ico entry with a resource id in place of the file offset
constexpr std::size_t kFileEntry = 16;

}  // namespace

TBytes BitmapFile(std::string_view name, std::span<const std::uint8_t> stored) {
    if (stored.size() < 4) Broken("BITMAP", name, "no bitmap header");
    const std::size_t header = Le(stored, 0, 4);
    if (header < kInfoHeader) Broken("BITMAP", name, "unknown bitmap header of " + std::to_string(header) + " bytes");
    if (stored.size() < header) Broken("BITMAP", name, "the bitmap header is cut short");
    const unsigned bits = Le(stored, 14, 2);
    const std::uint32_t compression = Le(stored, 16, 4);
    const std::uint32_t used = Le(stored, 32, 4);
    const std::size_t colours = used ? used : bits <= 8 ? std::size_t{1} << bits : 0;
    std::size_t masks = 0;
    if (header == kInfoHeader && compression == kBitfields) masks = 12;
    if (header == kInfoHeader && compression == kAlphaBitfields) masks = 16;
    const std::size_t offset = kFileHeader + header + masks + colours * 4;
    const std::size_t size = kFileHeader + stored.size();
    if (offset > size) Broken("BITMAP", name, "the colour table runs past the end");

    TBytes file;
    file.reserve(size);
    file.push_back('B');
    file.push_back('M');
    PutLe(file, static_cast<std::uint32_t>(size), 4);
    PutLe(file, 0, 4);  // two reserved words
    PutLe(file, static_cast<std::uint32_t>(offset), 4);
    file.insert(file.end(), stored.begin(), stored.end());
    return file;
}

TBytes IconFile(std::string_view name, std::span<const std::uint8_t> group,
                const std::function<std::span<const std::uint8_t>(std::uint16_t id)>& imageById) {
    if (group.size() < kGroupHeader) Broken("ICON", name, "no icon directory");
    const std::size_t count = Le(group, 4, 2);
    if (group.size() < kGroupHeader + count * kGroupEntry) Broken("ICON", name, "the icon directory is cut short");

    std::vector<std::span<const std::uint8_t>> images;
    for (std::size_t i = 0; i < count; ++i) {
        const auto id = static_cast<std::uint16_t>(Le(group, kGroupHeader + i * kGroupEntry + 12, 2));
        const std::span<const std::uint8_t> image = imageById(id);
        if (image.empty()) Broken("ICON", name, "its image " + std::to_string(id) + " is missing");
        images.push_back(image);
    }

    TBytes file(group.begin(), group.begin() + kGroupHeader);
    std::size_t offset = kGroupHeader + count * kFileEntry;
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = group.subspan(kGroupHeader + i * kGroupEntry, kGroupEntry);
        file.insert(file.end(), entry.begin(), entry.begin() + 8);  // size, colours, planes, bits
        PutLe(file, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLe(file, static_cast<std::uint32_t>(offset), 4);
        offset += images[i].size();
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}

}  // namespace win32_resources

namespace {

using win32_resources::TBytes;

// Integer resource types, as the resource compiler numbers them.
constexpr WORD kBitmap = 2, kIcon = 3, kRcData = 10, kGroupIcon = 14;

std::span<const std::uint8_t> ResourceBytes(HMODULE module, HRSRC found) {
    if (!found) return {};
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

// A resource type or name as the enumeration hands it over: a number, or a string that must be copied.
struct TResId {
    WORD Number = 0;
    std::string Text;
    LPCSTR Get() const { return Text.empty() ? MAKEINTRESOURCEA(Number) : Text.c_str(); }
    static TResId From(LPCSTR id) {
        return IS_INTRESOURCE(id) ? TResId{static_cast<WORD>(reinterpret_cast<ULONG_PTR>(id)), {}} : TResId{0, id};
    }
};

}  // namespace

class TWin32ResourceTable::TImpl {
public:
    TImpl() : FModule(GetModuleHandleW(nullptr)) {
        // The enumeration only collects: nothing may throw through the system's callbacks.
        std::vector<std::pair<TResId, std::string>> found;
        EnumResourceTypesA(FModule, &TImpl::OnType, reinterpret_cast<LONG_PTR>(&found));
        for (const auto& [type, name] : found) Add(type, name);
        for (const TEntry& e : FEntries) FResources.push_back({e.Type, e.Name, e.Data});
    }

    std::span<const TResource> Resources() const { return FResources; }

private:
    struct TEntry {
        std::string Type, Name;
        TBytes Rebuilt;  // a file put back together; empty when Data points into the executable
        std::span<const std::uint8_t> Data;
    };
    using TFound = std::vector<std::pair<TResId, std::string>>;

    static BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR found) {
        EnumResourceNamesA(module, type, &TImpl::OnName, found);
        return TRUE;
    }

    static BOOL CALLBACK OnName(HMODULE, LPCSTR type, LPSTR name, LONG_PTR found) {
        if (!IS_INTRESOURCE(name)) reinterpret_cast<TFound*>(found)->emplace_back(TResId::From(type), name);
        return TRUE;
    }

    static std::string TypeName(const TResId& type) {
        if (!type.Text.empty()) return type.Text;
        switch (type.Number) {
        case kBitmap: return "BITMAP";
        case kGroupIcon: return "ICON";
        case kRcData: return "RCDATA";
        default: return {};
        }
    }

    // Each resource is stored in one language; the lookup asks for that one rather than trusting the
    // system's fallback from the user's language.
    static BOOL CALLBACK OnLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
        *reinterpret_cast<WORD*>(found) = language;
        return FALSE;
    }

    void Add(const TResId& type, const std::string& name) {
        const std::string typeName = TypeName(type);
        if (typeName.empty()) return;
        WORD language = 0;
        EnumResourceLanguagesA(FModule, type.Get(), name.c_str(), &TImpl::OnLanguage,
                               reinterpret_cast<LONG_PTR>(&language));
        const std::span<const std::uint8_t> stored =
            ResourceBytes(FModule, FindResourceExA(FModule, type.Get(), name.c_str(), language));
        if (stored.empty()) throw EResNotFound(typeName + " resource " + name + " cannot be loaded from the executable");

        TEntry& e = FEntries.emplace_back();
        e.Type = typeName;
        e.Name = name;
        if (type.Text.empty() && type.Number == kBitmap) {
            e.Rebuilt = win32_resources::BitmapFile(name, stored);
        } else if (type.Text.empty() && type.Number == kGroupIcon) {
            e.Rebuilt = win32_resources::IconFile(name, stored, [&](std::uint16_t id) {
                return ResourceBytes(FModule, FindResourceExA(FModule, MAKEINTRESOURCEA(kIcon), MAKEINTRESOURCEA(id), language));
            });
        }
        e.Data = e.Rebuilt.empty() ? stored : std::span<const std::uint8_t>(e.Rebuilt);
    }

    HMODULE FModule;
    std::deque<TEntry> FEntries;  // a deque keeps the names and rebuilt files in place as it grows
    std::vector<TResource> FResources;
};

TWin32ResourceTable::TWin32ResourceTable() : FImpl(std::make_unique<TImpl>()) {}
TWin32ResourceTable::~TWin32ResourceTable() = default;

std::span<const TResource> TWin32ResourceTable::Resources() const { return FImpl->Resources(); }
