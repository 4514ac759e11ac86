// The reader against files the running program did not write: changed classes and properties,
// bad references, damaged and foreign files.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/kadex_message.h"
#include "framework/model_file_format.h"
#include "framework/tools.h"
#include "framework/typed_values.h"
#include "framework/window_messages.h"
#include "model_file_test_support.h"
#include "platform/dialogs.h"
#include "platform/message_queue.h"

namespace ruxa {
namespace {

using testing::TempDir;
using testing::TProbe;
using testing::TSample;

// A model file written by hand: header, then records appended by the test, then the list end.
struct FileBuilder {
    ValueWriter w;
    FileBuilder() {
        w.WriteRaw(kModelFileMagic);
        w.WriteString("MOREVIK");
        w.WriteString("1.01 BETA");
        w.WriteString("No comment");
        w.WriteListBegin();
    }
    void classRecord(const std::string& name, int number,
                     std::initializer_list<std::pair<const char*, int>> props) {
        w.WriteInteger(-1);
        w.WriteString(name);
        w.WriteInteger(number);
        w.WriteListBegin();
        for (auto& [prop, kind] : props) {
            w.WriteString(prop);
            w.WriteInteger(kind);
        }
        w.WriteListEnd();
    }
    void head(int classIndex, int id) {
        w.WriteInteger(classIndex);
        w.WriteInteger(id);
        w.WriteListBegin();
    }
    // Closes the values; the element holds the given IDs.
    void holds(std::initializer_list<int> ids) {
        w.WriteListEnd();
        if (ids.size() == 0) {
            w.WriteInteger(0);
            return;
        }
        w.WriteInteger(1);
        w.WriteListBegin();
        for (int id : ids) w.WriteInteger(id);
        w.WriteListEnd();
    }
    std::string bytes() {
        ValueWriter copy = w;
        copy.WriteListEnd();
        return copy.Bytes();
    }
};

// The texts of the code-8 messages waiting in the queue (the queue is emptied).
std::vector<std::string> postedCode8() {
    std::vector<std::string> texts;
    int id = messageQueue().addHandler([&](PostedMessage& m) {
        KadexMessageCarrier* carrier = KadexCarrierOf(m);
        if (!carrier) return false;
        bool gone = false;
        std::unique_ptr<TKadexMessage> msg(carrier->Take(gone));
        if (auto* t = dynamic_cast<TKadexTextMessage*>(msg.get()); t && t->Message == 8)
            texts.push_back(t->Text);
        return true;
    });
    messageQueue().drain();
    messageQueue().removeHandler(id);
    return texts;
}

class ModelFileReader : public ::testing::Test {
protected:
    void SetUp() override { testing::registerTestClasses(); }
    std::unique_ptr<TElement> load(const std::string& bytes, std::vector<std::string>* posted = nullptr) {
        TLoad loader(dir.write("file.kdx", bytes));
        loader.Execute();
        if (posted) *posted = postedCode8();
        return std::unique_ptr<TElement>(loader.GetOutput());
    }
    TempDir dir;
};

TEST_F(ModelFileReader, ChangedClassesArePostedAndSurvived) {
    FileBuilder f;
    // TSample as an older program stored it: Name as a short string, a property it has lost,
    // Label once an integer, Number and Letter once strings, Amount once an integer.
    f.classRecord("TSample", 0,
                  {{"Name", 5}, {"Gone", 1}, {"Label", 1}, {"Number", 10}, {"Amount", 1}, {"Letter", 10}});
    f.head(0, 0);
    f.w.WriteInteger(0), f.w.WriteString("vzorek");
    f.w.WriteInteger(1), f.w.WriteInteger(5);
    f.w.WriteInteger(2), f.w.WriteInteger(42);
    f.w.WriteInteger(3), f.w.WriteString("12");
    f.w.WriteInteger(4), f.w.WriteInteger(3);
    f.w.WriteInteger(5), f.w.WriteString("");
    f.holds({});
    f.head(0, 1);
    f.w.WriteInteger(3), f.w.WriteString("abc");
    f.w.WriteInteger(5), f.w.WriteString("xyz");
    f.holds({});
    // A class this program does not have: read as an entity with its name and elements.
    f.classRecord("TZmizelaTrida", 1, {{"Name", 10}, {"Weight", 4}});
    f.head(1, 2);
    f.w.WriteInteger(0), f.w.WriteString("neznámý");
    f.w.WriteInteger(1), f.w.WriteFloat(2.5);
    f.holds({0, 1});
    std::vector<std::string> posted;
    std::unique_ptr<TElement> root = load(f.bytes(), &posted);

    EXPECT_EQ(posted, (std::vector<std::string>{
                          "TSample lost property: Gone",
                          "TSample property \"Label\" type conv.: tkInteger to tkLString",
                          "TSample property \"Number\" type conv.: tkLString to tkInteger",
                          "TSample property \"Amount\" type error: 1",
                          "TSample property \"Letter\" type conv.: tkLString to tkChar",
                          "TZmizelaTrida - Unknown class !",
                          "TZmizelaTrida ? lost property: Weight",
                      }));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->ClassType(), TOwnerEntity::StaticClass());
    EXPECT_EQ(root->GetName(), "neznámý");
    auto* entity = dynamic_cast<TEntity*>(root.get());
    ASSERT_EQ(entity->GetCount(), 2);
    auto* first = dynamic_cast<TSample*>(entity->GetElement(0));
    auto* second = dynamic_cast<TSample*>(entity->GetElement(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetName(), "vzorek"); // a short string for a long-string property is taken
    EXPECT_EQ(first->Label, "42");
    EXPECT_EQ(first->Number, 12);
    EXPECT_EQ(first->Amount, 1.5); // skipped: the default stays
    EXPECT_EQ(first->Letter, '-');
    EXPECT_EQ(second->Number, 0);
    EXPECT_EQ(second->Letter, 'x');
    EXPECT_EQ(first->GetOwnersCount(), 1);
}

TEST_F(ModelFileReader, ReferencesOfTheWrongClassOrAheadAreNotApplied) {
    FileBuilder f;
    f.classRecord("TIntegerElement", 0, {{"Value", 1}});
    f.head(0, 0);
    f.w.WriteInteger(0), f.w.WriteInteger(5);
    f.holds({});
    f.classRecord("TSample", 1, {{"Name", 10}, {"Link", 7}});
    f.head(1, 1); // Link to the integer element: not a TProbe
    f.w.WriteInteger(0), f.w.WriteString("špatná třída");
    f.w.WriteInteger(1), f.w.WriteInteger(0);
    f.holds({});
    f.head(1, 2); // Link to a record that comes later
    f.w.WriteInteger(0), f.w.WriteString("dopředu");
    f.w.WriteInteger(1), f.w.WriteInteger(9);
    f.holds({0, 1});
    std::vector<std::string> posted;
    std::unique_ptr<TElement> root = load(f.bytes(), &posted);
    EXPECT_EQ(posted, (std::vector<std::string>{
                          "Loader Error: TSample ClassProperty Link: TIntegerElement is not TProbe",
                          "Loader Error: TSample ClassProperty Link",
                      }));
    auto* r = dynamic_cast<TSample*>(root.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Link, nullptr);
    EXPECT_EQ(dynamic_cast<TSample*>(r->GetElement(1))->Link, nullptr);
}

TEST_F(ModelFileReader, ANestedCopyMayBringClassRecordsOfItsOwn) {
    FileBuilder f;
    f.classRecord("TSample", 0, {{"Name", 10}, {"Link", 7}});
    f.head(0, 0);
    f.w.WriteInteger(1), f.w.WriteInteger(-2); // Link: a copy of an element outside the tree
    f.w.WriteListBegin();
    int number = 1;
    for (const char* cls : {"TIntegerElement", "TStringElement", "TFloatElement", "TBooleanElement",
                            "TCharElement", "TByteElement", "TPathElement", "TIntegerListElement"})
        f.classRecord(cls, number++, {{"Name", 10}});
    f.classRecord("TProbe", number, {{"Name", 10}});
    f.head(number, 1);
    f.w.WriteInteger(0), f.w.WriteString("kopie");
    f.holds({});
    f.w.WriteListEnd();
    f.w.WriteInteger(0), f.w.WriteString("vlastník"); // the entry of TSample is still the one in use
    f.holds({});
    std::vector<std::string> posted;
    std::unique_ptr<TElement> root = load(f.bytes(), &posted);
    auto* sample = dynamic_cast<TSample*>(root.get());
    ASSERT_TRUE(sample);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(sample->GetName(), "vlastník");
    ASSERT_TRUE(sample->Link);
    EXPECT_EQ(sample->Link->GetName(), "kopie");
    EXPECT_EQ(sample->Link->ID, -1);
    delete sample->Link;
}

TEST_F(ModelFileReader, AnIniFileToolReadFromAFileWritesNoIniFile) {
    std::string ini = dir.write("nastaveni.ini", "[Sestavy]\r\nJazyk=CZ\r\n");
    FileBuilder f;
    f.classRecord("TIniFileTool", 0, {{"FileName", 10}, {"Section", 10}, {"Ident", 10}, {"Value", 10}});
    f.head(0, 0);
    f.w.WriteInteger(0), f.w.WriteString(ini);
    f.w.WriteInteger(1), f.w.WriteString("Sestavy");
    f.w.WriteInteger(2), f.w.WriteString("Jazyk");
    f.w.WriteInteger(3), f.w.WriteString("DE");
    f.holds({});
    std::unique_ptr<TElement> tool = load(f.bytes());
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->GetPropertyAsString("Ident"), "Jazyk");
    EXPECT_EQ(testing::slurp(ini), "[Sestavy]\r\nJazyk=CZ\r\n");
    EXPECT_EQ(tool->GetPropertyAsString("Value"), "CZ");
}

TEST_F(ModelFileReader, FileProblemsAreRaisedWithTheirTexts) {
    TLoad noName("");
    EXPECT_THROW(noName.Execute(), EBadStreamName);
    TLoad missing(dir.file("chybí.kdx"));
    try {
        missing.Execute();
        ADD_FAILURE();
    } catch (const EBadStream& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + dir.file("chybí.kdx") + " neexistuje!");
    }
    std::string other = dir.write("jiný.kdx", "PK\x03\x04 not a model");
    TLoad foreign(other);
    try {
        foreign.Execute();
        ADD_FAILURE();
    } catch (const EBadStream& e) {
        EXPECT_EQ(std::string(e.what()), other + " ... neznámý typ souboru");
    }
}

// Every bad file of the fixtures is refused or read without a crash; the fuzz target starts
// from the same files.
TEST_F(ModelFileReader, BadFilesFromTheFixturesAreRefusedOrSurvived) {
    ScriptedDialogs dialogs;
    const std::string folder = std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/model_files/";
    struct Case {
        const char* file;
        const char* outcome; // "read", "bad stream", "read error", "box: <text>"
    } cases[] = {
        {"truncated.kdx", "read error"},
        {"wrong_magic.kdx", "bad stream"},
        {"garbage_after_header.kdx", "read error"},
        {"empty.kdx", "bad stream"},
        {"huge_string.kdx", "read error"},
        {"deep_nesting.kdx", "read error"},
        {"bad_holders.kdx", "read"},
        {"bad_class_index.kdx", "read"},
        {"truncated_stream.kdx", "box: Chyba při čtení elementu: TOwnerEntity"},
        {"unknown_stream_class.kdx", "box: Neregistrovaný element: TNeexistuje"},
    };
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) (void)entry, ++files;
    EXPECT_EQ(files, std::size(cases)) << "every fixture has its expected outcome";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.events.clear();
        TLoad loader(folder + c.file);
        std::string outcome = "read";
        try {
            loader.Execute();
        } catch (const EBadStream&) {
            outcome = "bad stream";
        } catch (const EReadError& e) {
            outcome = "read error";
            EXPECT_EQ(std::string(e.what()).rfind("Chyba při čtení souboru " + folder + c.file + ": ", 0),
                      0u);
        }
        if (!dialogs.events.empty()) outcome = "box: " + dialogs.events.back().text;
        EXPECT_EQ(outcome, c.outcome);
        delete loader.GetOutput();
    }
    messageQueue().clear();
}

TEST_F(ModelFileReader, ElementsAreNotHeldTwiceWhereThatWouldFreeThemTwice) {
    std::vector<std::string> posted;
    std::unique_ptr<TElement> root =
        load(testing::slurp(std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/model_files/bad_holders.kdx"),
             &posted);
    auto* r = dynamic_cast<TEntity*>(root.get());
    ASSERT_TRUE(r && r->GetCount() == 2);
    auto* one = dynamic_cast<TEntity*>(r->GetElement(0));
    auto* two = dynamic_cast<TEntity*>(r->GetElement(1));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->GetCount(), 1); // the plain element; not itself
    EXPECT_EQ(two->GetCount(), 0); // the plain element belongs to the first entity already
    EXPECT_EQ(posted, (std::vector<std::string>{
                          "TEntity: entita nemůže obsahovat sama sebe",
                          "TElement: element bez seznamu vlastníků patří jen jedné entitě",
                          "TElement: element bez seznamu vlastníků patří jen jedné entitě",
                      }));
}

TEST_F(ModelFileReader, ProgressIsReportedAtBufferPositionsThatAreMultiplesOf200) {
    // Small string records up to an exact file size; progress is reported where the position of a
    // 4096-byte read buffer is a multiple of 200, and once more at an end that is one.
    struct Case {
        size_t size;
        std::vector<int32_t> positions;
    } cases[] = {{250001, {102400, 204800}}, {250000, {102400, 204800, 250000}}};
    for (const Case& c : cases) {
        FileBuilder f;
        f.classRecord("TStringElement", 0, {{"Value", 10}});
        int id = 0;
        auto add = [&](size_t length) {
            f.head(0, id++);
            f.w.WriteInteger(0);
            f.w.WriteString(std::string(length, 'v'));
            f.holds({});
        };
        auto fileSize = [&] { return f.w.Bytes().size() + 1; }; // with the closing list end
        while (c.size - fileSize() - 13 > 255) add(40);
        add(c.size - fileSize() - 13); // the last record: head 5, list 1, index 2, string 2, end 1, flag 2
        std::string bytes = f.bytes();
        ASSERT_EQ(bytes.size(), c.size);
        TLoad loader(dir.write("progress.kdx", bytes));
        loader.Execute();
        std::unique_ptr<TElement> root(loader.GetOutput());
        ASSERT_TRUE(root);
        std::vector<int32_t> positions;
        int handler = messageQueue().addHandler([&](PostedMessage& m) {
            KadexMessageCarrier* carrier = KadexCarrierOf(m);
            if (!carrier) return false;
            bool gone = false;
            std::unique_ptr<TKadexMessage> msg(carrier->Take(gone));
            if (auto* p = dynamic_cast<TProgressMessage*>(msg.get()); p && p->Message == 11)
                positions.push_back(p->Progress);
            return true;
        });
        messageQueue().drain();
        messageQueue().removeHandler(handler);
        EXPECT_EQ(positions, c.positions) << c.size;
    }
}

} // namespace
} // namespace ruxa
