/*
 * Keeps the loaders by source kind and tells whether a unit's data changed between two recorded
 * states. Detection takes the loaders' tests from the registry, sorted by their order. A state is
 * made of entries such as DataFileEntry gives, and FirstDataChange compares two of them.
 */
#include "sources/source_reader.h"

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace ruxa {

std::optional<SourceDataState::Entry> FirstDataChange(const SourceDataState& kept,
                                                      const SourceDataState& now) {
    // Entries match by name and the database flag together, so a file and a database of one name
    // stay apart.
    auto find = [](const SourceDataState& state, const SourceDataState::Entry& e) {
        return std::find_if(state.entries.begin(), state.entries.end(), [&](const SourceDataState::Entry& o) {
            return o.database == e.database && o.name == e.name;
        });
    };
    // Reported before the comparison, even when both states hold the same unreadable entry.
    for (const SourceDataState::Entry& e : now.entries)
        if (!e.unreadable.empty()) return e;
    for (const SourceDataState::Entry& e : kept.entries) {
        auto it = find(now, e);
        if (it == now.entries.end() || it->stamp != e.stamp) return e;
    }
    for (const SourceDataState::Entry& e : now.entries)
        if (find(kept, e) == kept.entries.end()) return e;
    return std::nullopt;
}

SourceDataState::Entry DataFileEntry(const std::string& path) {
    SourceDataState::Entry entry{path, false, {}, {}};
    int error = 0;
    entry.stamp = fileStamp(resolvePath(path).value_or(path), &error);
    // A missing file is a state of its own, not an error: its entry differs by the stamp.
    if (error && error != ENOENT && error != ENOTDIR) entry.unreadable = systemErrorReason(error);
    return entry;
}

bool SourceReaderRegistry::add(std::unique_ptr<SourceReader> reader) {
    if (!reader) return false;
    // Read before the move below empties `reader`.
    const int k = reader->kind();
    if (readers_.count(k)) return false;
    readers_.emplace(k, std::move(reader));
    return true;
}

SourceReader* SourceReaderRegistry::find(int kind) const {
    auto it = readers_.find(kind);
    return it == readers_.end() ? nullptr : it->second.get();
}

void SourceReaderRegistry::remove(int kind) {
    readers_.erase(kind);
}

std::vector<const SourceDetection*> SourceReaderRegistry::detections() const {
    std::vector<const SourceDetection*> tests;
    for (const auto& [kind, reader] : readers_)
        if (const SourceDetection* test = reader->detection())
            if (std::find(tests.begin(), tests.end(), test) == tests.end()) tests.push_back(test);
    // Stable over the map's ascending kinds, so tests of equal order keep that sequence.
    std::stable_sort(tests.begin(), tests.end(), [](const SourceDetection* a, const SourceDetection* b) {
        return a->order() < b->order();
    });
    return tests;
}

SourceReaderRegistry& sourceReaders() {
    static SourceReaderRegistry registry;
    return registry;
}

} // namespace ruxa
