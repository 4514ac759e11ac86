#pragma once
// Posted window messages: a queue of message objects that the event loop drains. The Qt shell
// drains it from its event loop (it is told through the wake-up callback); tests drain it
// explicitly. A message whose handler does not take it is freed when it has been dispatched.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace ruxa {

// A payload carried by a posted message; the queue owns it until a handler takes it.
class PostedObject {
public:
    virtual ~PostedObject() = default;
};

struct PostedMessage {
    uint32_t message = 0;
    intptr_t wParam = 0;
    std::unique_ptr<PostedObject> payload;
};

class MessageQueue {
public:
    // A handler gets every message in turn; it may move the payload out to keep it.
    // It returns true when it handled the message (later handlers are then skipped).
    using Handler = std::function<bool(PostedMessage&)>;

    int addHandler(Handler h); // returns an id for removeHandler
    void removeHandler(int id);
    void post(uint32_t message, intptr_t wParam, std::unique_ptr<PostedObject> payload);
    // Delivers at once, without queueing (SendMessage).
    bool send(uint32_t message, intptr_t wParam, std::unique_ptr<PostedObject> payload);
    // Dispatches the messages queued so far (and those they post, up to `limit` in all);
    // returns how many were dispatched.
    size_t drain(size_t limit = SIZE_MAX);
    size_t pending() const { return queue_.size(); }
    void clear() { queue_.clear(); }
    // Called whenever a message is posted into an empty queue (the event loop schedules a drain).
    void setWakeup(std::function<void()> wake) { wakeup_ = std::move(wake); }

private:
    bool dispatch(PostedMessage& m);
    std::deque<PostedMessage> queue_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
    std::function<void()> wakeup_;
};

// The program's one queue.
MessageQueue& messageQueue();

} // namespace ruxa
