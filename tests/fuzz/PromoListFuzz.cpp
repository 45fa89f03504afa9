// libFuzzer target for the promotion list and settings text checks: any body must parse without a fault
// and every entry it keeps must be safe to use as a settings key, a picture name and a store link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "outreach/PromoList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const PromoList::Result result = PromoList::Parse(body);
    if (result.entries.size() > PromoList::kMaxEntries || (result.refused && !result.entries.empty())) {
        std::abort();
    }
    std::unordered_set<std::string> ids;
    for (const PromoEntry& entry : result.entries) {
        if (!PromoList::IsPlainId(entry.id) || !ids.insert(entry.id).second || entry.category < 0 ||
            entry.line.find_first_of("\r\n/") != std::string::npos ||
            entry.line.compare(0, entry.id.size(), entry.id) != 0 ||
            PromoList::StoreLink(HostPlatform::Android, entry.id, "") !=
                PromoList::kAndroidStoreAddress + entry.id) {
            std::abort();
        }
    }
    (void)PromoList::ParseRepeatRate(body);
    return 0;
}
