#include "ProcessFonts.h"

#include <map>

#include "CString.h"
#include "MLockGuard.h"

namespace {

// A loaded font and the collection that must outlive its family.
struct LoadedFamily
{
    Gdiplus::PrivateFontCollection* collection;
    Gdiplus::FontFamily* family;  // null when the font could not be loaded
};

// Made on first use and never destroyed: GDI+ may be shut down before the
// library's static destructors run.
struct FontStore
{
    MCriticalSection lock;
    std::map<CString, LoadedFamily> files;
    std::map<UINT, LoadedFamily> resources;
    std::map<UINT, bool> gdiResources;
};

FontStore& Store()
{
    static FontStore* store = new FontStore;
    return *store;
}

template <typename Key, typename Load>
Gdiplus::FontFamily* CopyOfFamily(std::map<Key, LoadedFamily>& loaded, const Key& key, Load load)
{
    MLockGuard guard(Store().lock);
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        auto* collection = new Gdiplus::PrivateFontCollection();
        Gdiplus::FontFamily* family = nullptr;
        int count = 0;
        if (load(*collection) == Gdiplus::Ok && collection->GetFamilyCount() >= 1) {
            family = new Gdiplus::FontFamily();
            collection->GetFamilies(1, family, &count);
            if (count < 1) {
                delete family;
                family = nullptr;
            }
        }
        // A font that failed is remembered too: it would fail again.
        it = loaded.emplace(key, LoadedFamily{collection, family}).first;
    }
    return it->second.family ? it->second.family->Clone() : nullptr;
}

} // namespace

Gdiplus::FontFamily* ProcessFonts::FamilyOfFile(const wchar_t* path)
{
    return CopyOfFamily(Store().files, CString(path),
                        [&](Gdiplus::PrivateFontCollection& c) { return c.AddFontFile(path); });
}

Gdiplus::FontFamily* ProcessFonts::FamilyOfResource(UINT id, const void* data, DWORD size)
{
    return CopyOfFamily(Store().resources, id, [&](Gdiplus::PrivateFontCollection& c) {
        return c.AddMemoryFont(data, static_cast<INT>(size));
    });
}

bool ProcessFonts::AddGdiResource(UINT id, void* data, DWORD size)
{
    MLockGuard guard(Store().lock);
    auto it = Store().gdiResources.find(id);
    if (it != Store().gdiResources.end()) return it->second;
    DWORD fonts = 0;
    const bool added = AddFontMemResourceEx(data, size, nullptr, &fonts) != nullptr;
    Store().gdiResources[id] = added;
    return added;
}
