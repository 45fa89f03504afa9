#pragma once

#include "platform/Picture.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

// Decoded pictures kept in memory under one budget of pixel bytes, by key. Adding a picture that takes
// the total over the budget drops the least recently used ones until it fits; a picture larger than the
// whole budget is not kept at all. A lookup counts as a use. Pictures are shared: one dropped here lives
// on in whoever still shows it. Main thread only.
class PictureMemoryCache {
public:
    explicit PictureMemoryCache(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    std::shared_ptr<const Picture> Find(const std::string& key);
    void Add(const std::string& key, std::shared_ptr<const Picture> picture);

    // Drops the least recently used pictures until the rest fit the new budget.
    void SetBudget(std::size_t budgetBytes);

    std::size_t bytes() const { return m_bytes; }
    std::size_t budget() const { return m_budget; }
    std::size_t size() const { return m_entries.size(); }

    static std::size_t BytesOf(const Picture& picture) { return picture.rgba.size(); }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Picture> picture;
        std::size_t bytes = 0;
    };
    void Remove(std::list<Entry>::iterator it);

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};
