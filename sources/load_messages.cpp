// The collection of the loaders' messages and the one box that shows it.

#include "sources/load_messages.h"

#include "platform/dialogs.h"

namespace ruxa {

void LoadMessages::add(const std::string& text) {
    if (muted_) return;
    ++count_;
    if (examples_.size() < kExamples) examples_.push_back(text);
}

void LoadMessages::addLead(const std::string& text) {
    if (!muted_) addLeadNotice(text);
}

void LoadMessages::addLeadNotice(const std::string& text) {
    ++count_;
    leads_.push_back(text);
}

void LoadMessages::addNotice(const std::string& text) {
    ++count_;
    if (examples_.size() < kExamples) examples_.push_back(text);
}

void LoadMessages::append(const LoadMessages& other) {
    count_ += other.count_;
    leads_.insert(leads_.end(), other.leads_.begin(), other.leads_.end());
    for (const std::string& e : other.examples_)
        if (examples_.size() < kExamples) examples_.push_back(e);
}

std::string LoadMessages::summary(std::string_view during) const {
    if (count_ == 0) return {};
    if (count_ == 1) return leads_.empty() ? examples_.front() : leads_.front();
    std::string text = sources_messages::LoadMessagesHead(during, count_, leads_.size() + examples_.size());
    for (const std::string& e : leads_) text += "\n" + e;
    for (const std::string& e : examples_) text += "\n" + e;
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
