#include "sources/source_reader.h"

namespace ruxa {

bool SourceReaderRegistry::add(std::unique_ptr<SourceReader> reader) {
    if (!reader) return false;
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

SourceReaderRegistry& sourceReaders() {
    static SourceReaderRegistry registry;
    return registry;
}

} // namespace ruxa
