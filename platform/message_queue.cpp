#include "platform/message_queue.h"

#include <algorithm>

namespace ruxa {

int MessageQueue::addHandler(Handler h) {
    handlers_.emplace_back(nextId_, std::move(h));
    return nextId_++;
}

void MessageQueue::removeHandler(int id) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [id](auto& p) { return p.first == id; }),
        handlers_.end());
}

void MessageQueue::post(uint32_t message, intptr_t wParam, std::unique_ptr<PostedObject> payload) {
    bool wasEmpty = queue_.empty();
    queue_.push_back(PostedMessage{message, wParam, std::move(payload)});
    if (wasEmpty && wakeup_) wakeup_();
}

bool MessageQueue::send(uint32_t message, intptr_t wParam, std::unique_ptr<PostedObject> payload) {
    PostedMessage m{message, wParam, std::move(payload)};
    return dispatch(m);
}

bool MessageQueue::dispatch(PostedMessage& m) {
    // Handlers may add or remove handlers while they run: iterate over a copy of the ids.
    std::vector<int> ids;
    for (auto& h : handlers_) ids.push_back(h.first);
    for (int id : ids) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](auto& p) { return p.first == id; });
        if (it == handlers_.end()) continue;
        Handler h = it->second;
        if (h(m)) return true;
    }
    return false;
}

size_t MessageQueue::drain(size_t limit) {
    size_t n = 0;
    while (!queue_.empty() && n < limit) {
        PostedMessage m = std::move(queue_.front());
        queue_.pop_front();
        dispatch(m);
        ++n; // the payload, unless a handler took it, is freed here
    }
    return n;
}

MessageQueue& messageQueue() {
    static MessageQueue q;
    return q;
}

} // namespace ruxa
