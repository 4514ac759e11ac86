#pragma once
// Shared by the device tests: the Qt application that fonts need, posted framework texts, and
// a meminfo file with plenty of memory.

#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "framework/kadex_message.h"
#include "framework/window_messages.h"
#include "platform/message_queue.h"
#include "render/system_elements.h"

namespace ruxa::testing {

inline void ensureGuiApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// "code: text" of every framework text message waiting in the queue (the queue is emptied).
inline std::vector<std::string> postedTexts() {
    std::vector<std::string> texts;
    int id = messageQueue().addHandler([&](PostedMessage& m) {
        KadexMessageCarrier* carrier = KadexCarrierOf(m);
        if (!carrier) return false;
        bool gone = false;
        std::unique_ptr<TKadexMessage> msg(carrier->Take(gone));
        if (auto* t = dynamic_cast<TKadexTextMessage*>(msg.get()))
            texts.push_back(std::to_string(t->Message) + ": " + t->Text);
        return true;
    });
    messageQueue().drain();
    messageQueue().removeHandler(id);
    return texts;
}

// Points the memory elements at a meminfo text and an overcommit mode for its lifetime; by
// default the commit limit is enforced (mode 2), so that CommitLimit counts. A nil mode names an
// overcommit file that does not exist.
class MemInfoFixture {
public:
    explicit MemInfoFixture(const std::string& text, const char* overcommitMode = "2\n")
        : saved_(memInfoFile()), savedMode_(overcommitModeFile()) {
        memInfoFile() = dir_.write("meminfo", text);
        overcommitModeFile() =
            overcommitMode ? dir_.write("overcommit_memory", overcommitMode) : dir_.file("no_such_file");
    }
    ~MemInfoFixture() {
        memInfoFile() = saved_;
        overcommitModeFile() = savedMode_;
    }

private:
    TempDir dir_;
    std::string saved_, savedMode_;
};

// 4 GB of address space free and 4 GB of swap.
constexpr const char* kPlentyOfMemory = "MemTotal: 16000000 kB\nMemAvailable: 8000000 kB\n"
                                        "SwapTotal: 4000000 kB\nSwapFree: 4000000 kB\n"
                                        "CommitLimit: 12000000 kB\nCommitted_AS: 1000000 kB\n";

} // namespace ruxa::testing
