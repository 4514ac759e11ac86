// The collection of the loaders' messages and the one box that shows it.

#include "sources/load_messages.h"

#include "platform/dialogs.h"

namespace ruxa {

void LoadMessages::order(NoteKind kind) {
    Kind& k = kinds_[static_cast<size_t>(kind)];
    if (!k.ordered) order_.push_back(kind);
    k.ordered = true;
}

bool LoadMessages::counted(NoteKind kind) {
    Kind& k = kinds_[static_cast<size_t>(kind)];
    order(kind);
    ++k.count;
    ++count_;
    return k.kept < listedOf(kind);
}

void LoadMessages::keep(NoteKind kind, std::string text) {
    ++kinds_[static_cast<size_t>(kind)].kept;
    examples_.push_back(std::move(text));
    exampleKinds_.push_back(kind);
}

void LoadMessages::add(NoteKind kind, const std::string& text) {
    if (!muted_) addNotice(kind, text);
}

void LoadMessages::addLead(const std::string& text) {
    if (!muted_) addLeadNotice(text);
}

void LoadMessages::addLeadNotice(const std::string& text) {
    ++count_;
    leads_.push_back(text);
}

void LoadMessages::addNotice(NoteKind kind, const std::string& text) {
    if (counted(kind)) keep(kind, text);
}

void LoadMessages::append(const LoadMessages& other) {
    leads_.insert(leads_.end(), other.leads_.begin(), other.leads_.end());
    count_ += other.leads_.size();
    // The other's messages as they came to it: those it only counted are counted here, its kept
    // ones are kept as far as the room for their kind goes.
    for (const NoteKind kind : other.order_) {
        const Kind& theirs = other.kinds_[static_cast<size_t>(kind)];
        Kind& mine = kinds_[static_cast<size_t>(kind)];
        order(kind);
        mine.count += theirs.count - theirs.kept;
        count_ += theirs.count - theirs.kept;
    }
    for (size_t i = 0; i < other.examples_.size(); ++i)
        if (counted(other.exampleKinds_[i])) keep(other.exampleKinds_[i], other.examples_[i]);
}

std::string LoadMessages::summary(std::string_view during) const {
    if (count_ == 0) return {};
    if (count_ == 1) return leads_.empty() ? examples_.front() : leads_.front();
    std::string text = sources_messages::LoadMessagesHead(during, count_, leads_.size() + examples_.size());
    for (const std::string& e : leads_) text += "\n" + e;
    // What was not stored, loaded, counted or written first, then the rest; each kind in the order
    // of its first message, with its count when not all of it is listed.
    auto tell = [&](NoteKind kind) {
        for (size_t i = 0; i < examples_.size(); ++i)
            if (exampleKinds_[i] == kind) text += "\n" + examples_[i];
        const Kind& k = kinds_[static_cast<size_t>(kind)];
        if (k.count > k.kept) text += "\n" + sources_messages::KindListedInPart(k.count, k.kept);
    };
    for (const NoteKind kind : order_)
        if (kind < NoteKind::FirstRemark) tell(kind);
    for (const NoteKind kind : order_)
        if (kind >= NoteKind::FirstRemark) tell(kind);
    return text;
}

void LoadMessages::flush() {
    if (held_) return;
    const std::string text = summary();
    clear();
    if (!text.empty()) dialogs().showMessage(text);
}

void LoadMessages::hold() {
    flush();
    held_ = true;
}

void LoadMessages::release(std::string_view during) {
    held_ = muted_ = false;
    const std::string text = summary(during);
    clear();
    if (!text.empty()) dialogs().showMessage(text);
}

void LoadMessages::clear() {
    count_ = 0;
    examples_.clear();
    exampleKinds_.clear();
    kinds_ = {};
    order_.clear();
    leads_.clear();
}

LoadMessages& loadMessages() {
    static LoadMessages messages;
    return messages;
}

bool TellCompartmentsNotFed(const std::string& path, const RecordsByCompartment& indexed,
                            const RecordsByCompartment& fed) {
    // The first few numbers of each kind and how many: a box must not grow with them.
    constexpr size_t kNamed = 5;
    struct Numbers {
        std::vector<int32_t> named;
        size_t count = 0;
        void add(int32_t n) {
            if (named.size() < kNamed) named.push_back(n);
            ++count;
        }
    } missing, inPart;
    for (const auto& [n, records] : indexed) {
        const auto f = fed.find(n);
        if (f == fed.end())
            missing.add(n);
        else if (f->second < records)
            inPart.add(n);
    }
    if (missing.count)
        loadMessages().addLeadNotice(
            sources_messages::CompartmentsNotLoadedFromFile(path, missing.named, missing.count));
    if (inPart.count)
        loadMessages().addLeadNotice(
            sources_messages::CompartmentsLoadedInPart(path, inPart.named, inPart.count));
    return missing.count || inPart.count;
}

} // namespace ruxa
