#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "fixtures/temp_dir.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"

using namespace ruxa;
using ruxa::testing::slurp;
using ruxa::testing::TempDir;

namespace {
struct ResolveCase {
    const char* path;
    const char* found; // relative to the folder, nullptr when not found
};
// Each path resolved from the folder finds the file it names, or nothing.
void expectResolved(const TempDir& t, const std::vector<ResolveCase>& cases) {
    for (auto& c : cases) {
        auto r = resolvePath(c.path, t.path());
        if (c.found) {
            ASSERT_TRUE(r) << c.path;
            EXPECT_EQ(*r, t.file(c.found)) << c.path;
        } else {
            EXPECT_FALSE(r) << c.path;
        }
    }
}
} // namespace

TEST(Files, ResolvePathCaseInsensitive) {
    TempDir t;
    t.write("LhpData/Tabulky/TABULKA1.DB", "x");
    t.write("LhpData/ciselnik/Dreviny.db", "y");
    expectResolved(t,
                   {
                       {"lhpdata\\tabulky\\tabulka1.db", "LhpData/Tabulky/TABULKA1.DB"},
                       {"LHPDATA/CISELNIK/DREVINY.DB", "LhpData/ciselnik/Dreviny.db"},
                       {"LhpData\\Tabulky\\", "LhpData/Tabulky"},
                       {"LhpData/./Tabulky/../ciselnik/dreviny.DB", "LhpData/Tabulky/../ciselnik/Dreviny.db"},
                       {"LhpData/Tabulky/TABULKA2.DB", nullptr},
                       {"Nic/TABULKA1.DB", nullptr},
                   });
    // Absolute paths with backslashes too.
    std::string win = t.path() + "\\LHPDATA\\TABULKY\\tabulka1.db";
    ASSERT_TRUE(resolvePath(win));
    EXPECT_EQ(*resolvePath(win), t.file("LhpData/Tabulky/TABULKA1.DB"));
    // An exact name wins over another spelling of it.
    t.write("LhpData/Tabulky/tabulka1.db", "z");
    EXPECT_EQ(*resolvePath("LhpData/Tabulky/tabulka1.db", t.path()), t.file("LhpData/Tabulky/tabulka1.db"));
    EXPECT_EQ(resolvePathForWrite("lhpdata/TABULKY/NOVA.DB", t.path()), t.file("LhpData/Tabulky/NOVA.DB"));
    EXPECT_TRUE(fileExists(t.file("LHPDATA/ciselnik/DREVINY.db")));
    EXPECT_TRUE(directoryExists(t.file("lhpdata")));
    EXPECT_FALSE(fileExists(t.file("lhpdata")));
}

// The components that exist as spelled are taken at once; the search starts after the longest
// such prefix, wherever in the path the spelling first differs.
TEST(Files, ResolvePathAfterTheLongestExactPrefix) {
    TempDir t;
    t.write("a/b/C/d/E/f.DB", "x");
    t.write("Data/T.DB", "y");
    t.mkdir("data");
    t.write("x.txt", "z");
    expectResolved(t, {
                          {"a/b/C/d/E/f.DB", "a/b/C/d/E/f.DB"},
                          {"a/b/c/D/e/F.db", "a/b/C/d/E/f.DB"},
                          {"a/b/C/d/e/f.db", "a/b/C/d/E/f.DB"},
                          {"A/B/C/D/E/F.DB", "a/b/C/d/E/f.DB"},
                          {"a/b/C/d/E/g.DB", nullptr},
                          {"a/b/x/d/E/f.DB", nullptr},
                          {"data/T.DB", nullptr}, // the exact folder wins and has no such file
                          {"DATA/t.db", "Data/T.DB"},
                          {"x.txt/y", nullptr},
                          {"a/./b/../b/c/d/e/f.db", "a/b/../b/C/d/E/f.DB"},
                      });
    EXPECT_EQ(resolvePathForWrite("A/B/c/D/e/new.db", t.path()), t.file("a/b/C/d/E/new.db"));
    EXPECT_TRUE(fileExists(t.file("a/b/c/d/e/f.db")));
    EXPECT_FALSE(fileExists(t.file("a/b/c/d/e")));
    EXPECT_TRUE(directoryExists(t.file("A/B/c/D/e")));
    EXPECT_FALSE(directoryExists(t.file("x.txt")));
    EXPECT_EQ(tryReadFile(t.file("a/B/c/d/E/F.db")), std::optional<std::string>("x"));
}

TEST(Files, PathPieces) {
    EXPECT_EQ(joinPath("a", "b"), "a/b");
    EXPECT_EQ(joinPath("a/", "b"), "a/b");
    EXPECT_EQ(joinPath("C:\\data\\", "x.ini"), "C:\\data\\x.ini");
    EXPECT_EQ(joinPath("a", "/abs"), "/abs");
    EXPECT_EQ(joinPath("a", "b", "c.db"), "a/b/c.db");
    EXPECT_EQ(extractFileName("C:\\lhp\\data\\lhc.db"), "lhc.db");
    EXPECT_EQ(extractFileDir("/lhp/data/lhc.db"), "/lhp/data");
    EXPECT_EQ(extractFileExt("x/TAB.DB"), ".DB");
    EXPECT_EQ(changeFileExt("x.y/TAB.DB", ".PX"), "x.y/TAB.PX");
    EXPECT_EQ(changeFileExt("x.y/TAB", ".PX"), "x.y/TAB.PX");
    EXPECT_TRUE(wildcardMatch("TABULKA1.DB", "tab*.db"));
    EXPECT_TRUE(wildcardMatch("P0110.DBF", "p????.dbf"));
    EXPECT_TRUE(wildcardMatch("README", "*.*"));
    EXPECT_FALSE(wildcardMatch("TABULKA1.PX", "*.DB"));
}

TEST(Files, ListFolder) {
    TempDir t;
    t.write("b.DB", "");
    t.write("A.db", "");
    t.write("c.px", "");
    t.mkdir("Sub");
    EXPECT_EQ(listFolder(t.path(), "*.db"), (std::vector<std::string>{"A.db", "b.DB"}));
    EXPECT_EQ(listFolder(t.path(), "*", true), (std::vector<std::string>{"Sub"}));
}

TEST(Files, AtomicRewrite) {
    TempDir t;
    std::string p = t.write("Data/Ruxa.ini", "old");
    writeFileAtomic(t.file("data/RUXA.INI"), "new");
    EXPECT_EQ(slurp(p), "new"); // the existing spelling is replaced, no second file
    EXPECT_EQ(listFolder(t.file("Data")).size(), 1u);

    // A group: files given no content are removed, the others replaced together.
    std::string db = t.write("Data/T.DB", "db1"), px = t.write("Data/T.PX", "px1");
    replaceFileGroup({{db, "db2"}, {px, std::nullopt}, {t.file("Data/T.MB"), "mb2"}});
    EXPECT_EQ(slurp(db), "db2");
    EXPECT_FALSE(fileExists(px));
    EXPECT_EQ(slurp(t.file("Data/T.MB")), "mb2");
    EXPECT_EQ(listFolder(t.file("Data")), (std::vector<std::string>{"Ruxa.ini", "T.DB", "T.MB"}));

    // A file whose temporary cannot be created (its name is already as long as a name may be):
    // the write fails with FileError and the old content stays.
    std::string longName = t.write("Data/" + std::string(250, 'x') + ".ini", "keep");
    EXPECT_THROW(writeFileAtomic(longName, "x"), FileError);
    EXPECT_EQ(slurp(longName), "keep");
    EXPECT_THROW(writeFileAtomic(t.file("missing/dir/x.txt"), "x"), FileError);
}
