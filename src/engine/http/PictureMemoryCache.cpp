/*
 * Keeps a list in order of use and an index of iterators into it; both change together, with
 * m_bytes as the sum of the entries' sizes.
 */
#include "engine/http/PictureMemoryCache.h"

#include <utility>

std::shared_ptr<const Picture> PictureMemoryCache::Find(const std::string& key) {
    const auto found = m_index.find(key);
    if (found == m_index.end()) {
        return nullptr;
    }
    // Splicing moves the node without copying it, so the iterator in the index stays valid.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->picture;
}

void PictureMemoryCache::Add(const std::string& key, std::shared_ptr<const Picture> picture) {
    // The old entry goes first, so adding a null or oversized picture leaves the key empty.
    if (const auto found = m_index.find(key); found != m_index.end()) {
        Remove(found->second);
    }
    if (!picture) {
        return;
    }
    const std::size_t bytes = BytesOf(*picture);
    if (bytes > m_budget) {
        return;
    }
    while (!m_entries.empty() && m_bytes + bytes > m_budget) {
        Remove(std::prev(m_entries.end()));
    }
    m_entries.push_front({key, std::move(picture), bytes});
    m_index[key] = m_entries.begin();
    m_bytes += bytes;
}

void PictureMemoryCache::SetBudget(std::size_t budgetBytes) {
    m_budget = budgetBytes;
    while (!m_entries.empty() && m_bytes > m_budget) {
        Remove(std::prev(m_entries.end()));
    }
}

void PictureMemoryCache::Remove(std::list<Entry>::iterator it) {
    m_bytes -= it->bytes;
    // The key lives in the list entry, so the index must be erased before it.
    m_index.erase(it->key);
    m_entries.erase(it);
}
