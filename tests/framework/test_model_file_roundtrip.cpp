// Saving and loading whole trees: shared elements, outside references, a large mixed tree,
// cycles, the atomic rewrite, component streams and the reading flag.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "framework/model_file_format.h"
#include "framework/string_lists.h"
#include "framework/tools.h"
#include "framework/typed_values.h"
#include "framework/window_messages.h"
#include "model_file_test_support.h"
#include "platform/files.h"
#include "platform/message_queue.h"

namespace ruxa {
namespace {

using testing::loadFile;
using testing::saveToFile;
using testing::TempDir;
using testing::TProbe;
using testing::TProbeEntity;
using testing::TreePicture;
using testing::TSample;
using testing::TSampleChild;

// A setter that would act on disk: it notes whether a model file was being read.
class TDiskName : public TOwnerElement {
    RUXA_CLASS(TDiskName)
    std::string GetPath() const { return path_; }
    void SetPath(const std::string& p) {
        path_ = p;
        if (!ReadingModelFile()) ++diskWrites;
    }
    static int diskWrites;

private:
    std::string path_;
};
int TDiskName::diskWrites = 0;
RUXA_DEFINE_CLASS(TDiskName, TOwnerElement, "Tests")
void TDiskName::DeclareProperties(ClassBuilder& b) {
    b.String("Path", &TDiskName::GetPath, &TDiskName::SetPath);
}

// A stored property whose getter fails.
class TBrokenValue : public TOwnerElement {
    RUXA_CLASS(TBrokenValue)
    int32_t GetValue() const { throw std::runtime_error("disk gone"); }
    void SetValue(int32_t) {}
};
RUXA_DEFINE_CLASS(TBrokenValue, TOwnerElement, "Tests")
void TBrokenValue::DeclareProperties(ClassBuilder& b) {
    b.Integer("Value", &TBrokenValue::GetValue, &TBrokenValue::SetValue);
}

// Registered by nobody: the writer registers it when it meets it.
class TUnregistered : public TOwnerElement {
    RUXA_CLASS(TUnregistered)
};
RUXA_DEFINE_CLASS(TUnregistered, TOwnerElement, "Tests")
void TUnregistered::DeclareProperties(ClassBuilder&) {}

class ModelFileRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        testing::registerTestClasses();
        for (ClassRef c : {TDiskName::StaticClass(), TBrokenValue::StaticClass()})
            if (!FindKadexClass(c->name)) RegisterKadexClass(c);
    }
    TempDir dir;
};

TEST_F(ModelFileRoundTrip, SharedElementIsWrittenOnceAndReadBackShared) {
    TProbeEntity root;
    auto* a = new TProbeEntity;
    auto* b = new TProbeEntity;
    auto* shared = new TProbe;
    shared->SetName("společný");
    a->SetNextElement(shared);
    b->SetNextElement(shared);
    root.SetNextElement(a);
    root.SetNextElement(b);
    TLoad load(saveToFile(dir, "shared.kdx", &root));
    load.Execute();
    std::unique_ptr<TElement> back(load.GetOutput());
    auto* r = dynamic_cast<TProbeEntity*>(back.get());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->GetCount(), 2);
    auto* a2 = dynamic_cast<TEntity*>(r->GetElement(0));
    auto* b2 = dynamic_cast<TEntity*>(r->GetElement(1));
    ASSERT_TRUE(a2 && b2);
    ASSERT_EQ(a2->GetCount(), 1);
    EXPECT_EQ(a2->GetElement(0), b2->GetElement(0));
    EXPECT_EQ(a2->GetElement(0)->GetName(), "společný");
    EXPECT_EQ(a2->GetElement(0)->GetOwnersCount(), 2);
    EXPECT_TRUE(load.PostedTexts().empty());
    // Four records: the shared probe, its two holders, the root.
    EXPECT_EQ(TreePicture()(back.get()), TreePicture()(&root));
}

TEST_F(ModelFileRoundTrip, OutsideReferencesBecomeNestedCopies) {
    TProbe outside;
    outside.SetName("venku");
    outside.ID = 17; // a record number left by some earlier save
    TSample root;
    root.Link = &outside;
    auto* first = new TSample;
    auto* second = new TSample;
    first->Link = &outside;
    second->Link = &outside;
    root.SetNextElement(first);
    root.SetNextElement(second);
    std::string path = saveToFile(dir, "outside.kdx", &root);
    EXPECT_EQ(outside.ID, -1);

    TLoad load(path);
    load.Execute();
    std::unique_ptr<TElement> back(load.GetOutput());
    auto* r = dynamic_cast<TSample*>(back.get());
    ASSERT_TRUE(r); // the root, although its own reference was read after its contents
    auto* f = dynamic_cast<TSample*>(r->GetElement(0));
    auto* s = dynamic_cast<TSample*>(r->GetElement(1));
    ASSERT_TRUE(f && s && f->Link && s->Link && r->Link);
    EXPECT_NE(f->Link, s->Link); // each reference has its own copy
    EXPECT_NE(r->Link, f->Link);
    for (TProbe* copy : {r->Link, f->Link, s->Link}) {
        EXPECT_EQ(copy->GetName(), "venku");
        EXPECT_EQ(copy->ID, -1);
        EXPECT_EQ(copy->GetOwnersCount(), 0);
    }
    std::unique_ptr<TElement> c1(r->Link), c2(f->Link), c3(s->Link);
}

TEST_F(ModelFileRoundTrip, ReferenceToAnEarlierTreeElementIsItsRecordNumber) {
    TProbeEntity root;
    auto* target = new TProbe;
    target->SetName("cíl");
    auto* sample = new TSample;
    sample->Link = target;
    root.SetNextElement(target);
    root.SetNextElement(sample);
    std::unique_ptr<TElement> back(loadFile(saveToFile(dir, "ref.kdx", &root)));
    auto* r = dynamic_cast<TEntity*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(dynamic_cast<TSample*>(r->GetElement(1))->Link, r->GetElement(0));
}

// A tree of 1,000 elements of several classes with values of every stored kind.
TEntity* buildMixedTree(int count, std::mt19937& rng) {
    auto* root = new TProbeEntity;
    root->SetName("kořen");
    // Zero values and empty texts are not written, so they read back as the class's defaults:
    // the values below differ from TSample's defaults (7, 1.5, "abc") or from zero.
    const char* labels[] = {"abc", "Dílec 12a", "Dílec 7", "Žluťoučký kůň", "x"};
    std::vector<TProbe*> probes;
    int made = 1;
    TSample* group = nullptr;
    while (made < count) {
        if (!group || rng() % 20 == 0) {
            group = rng() % 2 ? new TSampleChild : new TSample;
            group->SetName("skupina " + std::to_string(made));
            group->Number = (static_cast<int32_t>(rng() % 200000) - 100000) | 1;
            group->Amount = ((static_cast<int>(rng() % 10000) - 5000) | 1) / 7.0;
            group->SetLabel(labels[rng() % 5]);
            if (rng() % 3 == 0) group->SetLabel(std::string(300, 'L'));
            group->Letter = "aZ\x9E\x8A"[rng() % 4];
            group->Flag = rng() % 2;
            group->Grade = static_cast<testing::Level>(rng() % 3);
            group->Options = rng() % 8;
            if (!probes.empty()) group->Link = probes[rng() % probes.size()];
            if (auto* child = dynamic_cast<TSampleChild*>(group)) child->Extra = static_cast<int32_t>(rng());
            root->SetNextElement(group);
            ++made;
            continue;
        }
        TElement* e = nullptr;
        switch (rng() % 6) {
        case 0: {
            auto* p = new TProbe;
            p->SetName("p" + std::to_string(made));
            probes.push_back(p);
            e = p;
            break;
        }
        case 1:
            e = new TStringElement(std::string("hodnota ") + labels[rng() % 5]);
            break;
        case 2:
            e = new TIntegerElement(static_cast<int32_t>(rng()));
            break;
        case 3:
            e = new TFloatElement((static_cast<int>(rng() % 100000) - 50000) * 0.001);
            break;
        case 4:
            e = new TBooleanElement(rng() % 2);
            break;
        default: {
            auto* list = new TStringListElement;
            list->SetName("seznam");
            e = list;
            break;
        }
        }
        group->SetNextElement(e);
        ++made;
        // Some elements are shared by a second group.
        if (rng() % 10 == 0 && root->GetCount() > 1) {
            auto* other =
                dynamic_cast<TEntity*>(root->GetElement(static_cast<int>(rng() % root->GetCount())));
            if (other && other != group && e->GetOwnersCount() > 0) other->SetNextElement(e);
        }
    }
    return root;
}

TEST_F(ModelFileRoundTrip, ThousandElementsOfSeveralClassesRoundTrip) {
    std::mt19937 rng(12345);
    std::unique_ptr<TEntity> root(buildMixedTree(1000, rng));
    std::vector<std::string> posted;
    std::string path = saveToFile(dir, "big.kdx", root.get(), &posted);
    EXPECT_TRUE(posted.empty()) << posted.front();
    std::unique_ptr<TElement> back(loadFile(path, &posted));
    ASSERT_TRUE(back);
    EXPECT_TRUE(posted.empty()) << posted.front();
    std::string before = TreePicture()(root.get()), after = TreePicture()(back.get());
    EXPECT_EQ(after, before);
    EXPECT_EQ(dynamic_cast<TEntity*>(back.get())->WholeCount(), root->WholeCount());
    // The copy saves to the same bytes.
    std::string again = saveToFile(dir, "again.kdx", back.get());
    std::string a = testing::slurp(again), b = testing::slurp(path);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << "first difference at byte "
                        << std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
}

TEST_F(ModelFileRoundTrip, AnEntityHoldingItselfIsCutWithAMessage) {
    // Directly.
    {
        TProbeEntity self;
        self.SetName("sám");
        self.SetNextElement(&self);
        std::vector<std::string> posted;
        std::string path = saveToFile(dir, "self.kdx", &self, &posted);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0], "sám: entita obsahuje sama sebe, cyklus přerušen");
        self.SetElementToRemove(&self);
        std::unique_ptr<TElement> back(loadFile(path, &posted));
        ASSERT_TRUE(back);
        EXPECT_EQ(dynamic_cast<TEntity*>(back.get())->GetCount(), 0);
        EXPECT_EQ(posted, std::vector<std::string>{"sám: entita nemůže obsahovat sama sebe"});
    }
    // Through another entity: the walk stops at the entity already on its path.
    {
        TProbeEntity root;
        auto* a = new TProbeEntity;
        auto* b = new TProbeEntity;
        a->SetName("A");
        b->SetName("B");
        root.SetNextElement(a);
        a->SetNextElement(b);
        b->SetNextElement(a);
        std::vector<std::string> posted;
        std::string path = saveToFile(dir, "cycle.kdx", &root, &posted);
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0], "A: entita obsahuje sama sebe, cyklus přerušen");
        EXPECT_EQ(posted[1].rfind("A: -", 0), 0u); // B lists A before A has its record
        b->SetElementToRemove(a);
        std::unique_ptr<TElement> back(loadFile(path));
        auto* r = dynamic_cast<TEntity*>(back.get());
        ASSERT_TRUE(r && r->GetCount() == 1);
        auto* a2 = dynamic_cast<TEntity*>(r->GetElement(0));
        ASSERT_TRUE(a2 && a2->GetCount() == 1);
        EXPECT_EQ(a2->GetElement(0)->GetName(), "B");
        EXPECT_EQ(dynamic_cast<TEntity*>(a2->GetElement(0))->GetCount(), 0);
    }
}

TEST_F(ModelFileRoundTrip, AFailedSaveKeepsThePreviousFile) {
    std::string path = dir.write("keep.kdx", "previous content");
    TProbeEntity root;
    root.SetNextElement(new TBrokenValue);
    TSave save(path);
    save.SetInput(&root);
    EXPECT_THROW(save.Execute(), std::runtime_error);
    EXPECT_EQ(testing::slurp(path), "previous content");
    EXPECT_EQ(listFolder(dir.path()).size(), 1u); // no temporary left behind
}

TEST_F(ModelFileRoundTrip, ComponentStreamRoundTrips) {
    TProbeEntity root;
    root.SetName("kořen");
    auto* a = new TProbeEntity;
    auto* shared = new TProbe;
    shared->SetName("sdílený");
    a->SetNextElement(shared);
    root.SetNextElement(a);
    root.SetNextElement(shared);
    root.SetNextElement(new TProbe);
    TSaver saver;
    saver.SetName(dir.file("stream.kdx"));
    saver.SetInput(&root);
    saver.Execute();
    EXPECT_EQ(testing::slurp(dir.file("stream.kdx")).substr(0, 5), "TPF0\x01");
    std::unique_ptr<TElement> back(loadFile(dir.file("stream.kdx")));
    ASSERT_TRUE(back);
    EXPECT_EQ(TreePicture()(back.get()), TreePicture()(&root));
}

TEST_F(ModelFileRoundTrip, SettersActingOnDiskOnlyStoreWhileAFileIsRead) {
    TProbeEntity root;
    auto* disk = new TDiskName;
    disk->SetPath("C:\\DATA\\HsPhs.Kdx");
    root.SetNextElement(disk);
    std::string path = saveToFile(dir, "disk.kdx", &root);
    int before = TDiskName::diskWrites;
    std::unique_ptr<TElement> back(loadFile(path));
    EXPECT_EQ(TDiskName::diskWrites, before);
    EXPECT_EQ(dynamic_cast<TDiskName*>(dynamic_cast<TEntity*>(back.get())->GetElement(0))->GetPath(),
              "C:\\DATA\\HsPhs.Kdx");
    EXPECT_FALSE(ReadingModelFile());
}

TEST_F(ModelFileRoundTrip, AnUnregisteredClassIsRegisteredWhileSaving) {
    ASSERT_EQ(FindKadexClass("TUnregistered"), nullptr);
    TProbeEntity root;
    root.SetNextElement(new TUnregistered);
    std::vector<std::string> posted;
    std::string path = saveToFile(dir, "unregistered.kdx", &root, &posted);
    EXPECT_EQ(posted, std::vector<std::string>{"TUnregistered - Unknown class !"});
    EXPECT_EQ(FindKadexClass("TUnregistered"), TUnregistered::StaticClass());
    std::unique_ptr<TElement> back(loadFile(path));
    EXPECT_EQ(TreePicture()(back.get()), TreePicture()(&root));
}

// 0, 0.0 and empty texts are left out where a new instance holds them too; where the class holds
// another value (Number 7, Amount 1.5, Label "abc") they are written, or they would read back as
// that value. A Char is always written.
TEST_F(ModelFileRoundTrip, ZeroValuesAreLeftOutUnlessTheClassHoldsAnother) {
    using namespace std::string_literals;
    TSample sample;
    sample.Number = 0;
    sample.Amount = 0;
    sample.Label = "";
    sample.Letter = 'q';
    std::string path = saveToFile(dir, "zero.kdx", &sample);
    std::string bytes = testing::slurp(path);
    // Class 0, ID 0, values: Number (13) 0, Amount (14) 0.0, Label (15) "", Letter (16) "q"; Flag,
    // Grade and Options are 0 in a new instance and left out; holds nothing.
    const std::string record = "\x02\x00\x02\x00\x01"s + "\x02\x0d\x02\x00"s + "\x02\x0e\x05"s +
                               std::string(10, '\0') + "\x02\x0f\x06\x00"s + "\x02\x10\x06\x01q"s +
                               "\x00\x02\x00\x00"s;
    ASSERT_GE(bytes.size(), record.size());
    EXPECT_EQ(bytes.substr(bytes.size() - record.size()), record);
    std::unique_ptr<TElement> back(loadFile(path));
    auto* copy = dynamic_cast<TSample*>(back.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Number, 0);
    EXPECT_EQ(copy->Amount, 0);
    EXPECT_EQ(copy->Label, "");
}

TEST_F(ModelFileRoundTrip, SavingMoreThan500ElementsReportsProgress) {
    messageQueue().clear();
    TProbeEntity root;
    for (int i = 0; i < 1200; ++i) root.SetNextElement(new TProbe);
    saveToFile(dir, "progress.kdx", &root);
    std::vector<std::string> seen;
    int id = messageQueue().addHandler([&](PostedMessage& m) {
        KadexMessageCarrier* carrier = KadexCarrierOf(m);
        if (!carrier) return false;
        bool gone = false;
        std::unique_ptr<TKadexMessage> msg(carrier->Take(gone));
        std::string text = std::to_string(msg->Message);
        if (auto* p = dynamic_cast<TProgressMessage*>(msg.get()))
            text += " " + (msg->Message == 10 ? p->ProcessName : std::to_string(p->Progress));
        if (auto* t = dynamic_cast<TKadexTextMessage*>(msg.get())) text += " " + t->Text;
        seen.push_back(text);
        return true;
    });
    messageQueue().drain();
    messageQueue().removeHandler(id);
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "10 Ukládání modelu do souboru " + dir.file("progress.kdx") + " -celkem 1200 Elementů",
                  "11 500", "14 Uloženo 500 elementů", "11 1000", "14 Uloženo 1000 elementů", "13"}));
}

} // namespace
} // namespace ruxa
