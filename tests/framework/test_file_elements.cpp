// File-system elements over a temporary tree: the recursive listing with its replacements, a link
// loop and a read-only file, renames, attributes and times, drives from a mount table, the file
// models and file-based entities, and model files of every class.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "framework/file_elements.h"
#include "framework/property_access.h"
#include "model_file_test_support.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa {
namespace {

using testing::TempDir;

// One line per element: class, name and (for files) size and the attributes set, indented by depth.
std::string listing(TElement* e, int depth = 0) {
    // Two spaces for each level, so Inner.TXT at depth 2 of the tree folder starts after four.
    std::string out = std::string(size_t(depth) * 2, ' ') + e->ClassName() + " " + e->GetName();
    if (auto* f = dynamic_cast<TFileElement*>(e)) {
        // A size is printed only when the element holds search data. B.PAS is listed without any,
        // so its line shows no size even though the file is not empty.
        if (!f->GetAttrDirectory() && !f->SearchRec.Name.empty())
            out += " size=" + std::to_string(f->GetFileSize());
        if (f->GetAttrReadOnly()) out += " read-only";
        if (f->GetAttrHidden()) out += " hidden";
    }
    out += "\n";
    // The recursion has no guard of its own against loops. It ends because a folder that leads
    // back into its own branch is listed without children.
    if (auto* entity = dynamic_cast<TEntity*>(e))
        for (TElement* child : entity->Elements()) out += listing(child, depth + 1);
    return out;
}

// Every test gets a fresh temporary tree from SetUp, so renames, mode changes and new files in one
// test are not seen by another. The file contents are chosen for their lengths, which return as
// sizes in the expected listings: "hello" as 5, "unit c;" as 7, "12" as 2.
class FileElements : public ::testing::Test {
protected:
    void SetUp() override {
        testing::registerTestClasses();
        dir.write("tree/a.txt", "hello");
        // Unit-description files are ini files of the Windows code page.
        dir.write("tree/B.PAS",
                  utf8ToCp1250("[Unit_Description]\r\nDescription=Výpočet tabulek\r\nVersion=2.1\r\n"));
        dir.write("tree/c.pas", "unit c;");
        dir.write("tree/S/Inner.TXT", "inner text");
        dir.write("tree/.skryty", "");
        dir.write("tree/RO.dat", "12");
        ::chmod(dir.file("tree/RO.dat").c_str(), 0444);
        // A link to a file is listed as the file; S/loop leads back to the folder being listed.
        std::filesystem::create_symlink(dir.file("tree/a.txt"), dir.file("tree/link.txt"));
        // The relative target is resolved from the folder holding the link, so ".." inside S means
        // tree. The link therefore points at the parent of the folder it sits in.
        std::filesystem::create_symlink("..", dir.file("tree/S/loop"));
    }
    // The mount table is set through a free function and would outlast the fixture, while the file
    // it names lies in this test's temporary folder.
    void TearDown() override { SetMountTableFile(""); }

    // DirOnly has to be set before SetFileName, because setting the name is what lists the folder.
    // The caller owns the result, and element pointers taken from it are good only while it lives
    // and is not listed again.
    std::unique_ptr<TDirectoryElement> folder(const std::string& rel, bool dirOnly = false) {
        auto d = std::make_unique<TDirectoryElement>();
        d->DirOnly = dirOnly;
        d->SetFileName(dir.file(rel));
        return d;
    }

    TempDir dir;
};

TEST_F(FileElements, AFolderIsListedRecursivelyWithUnitFilesLinksAndALoop) {
    auto d = folder("tree");
    // Names are ordered without regard to case: B.PAS stands between a.txt and c.pas, and RO.dat
    // comes before S. The index-based lookups in these tests depend on that order.
    EXPECT_EQ(listing(d.get()),
              "TDirectoryElement tree\n"
              "  TFileElement .skryty size=0 hidden\n"
              "  TFileElement a.txt size=5\n"
              "  TPascalUnitElement B.PAS\n" // exactly "PAS": a unit-description file, without search data
              "  TFileElement c.pas size=7\n"
              "  TFileElement link.txt size=5\n"
              "  TFileElement RO.dat size=2 read-only\n"
              "  TDirectoryElement S\n"
              "    TFileElement Inner.TXT size=10\n"
              "    TDirectoryElement loop\n"); // the link leads back into the branch: nothing below it

    // Inner.TXT is element 0 of S because it sorts before loop.
    auto* inner = dynamic_cast<TFileElement*>(dynamic_cast<TEntity*>(d->ElementByName("S"))->GetElement(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetFileName(), dir.file("tree") + "/S/Inner.TXT");
    EXPECT_EQ(inner->GetFilePath(), dir.file("tree") + "/S/");
    // The extension is given without its dot and in the case used on the disk.
    EXPECT_EQ(GetPropertyTextByName(*inner, "FileExt"), "TXT");
    EXPECT_EQ(GetPropertyTextByName(*inner, "UpperName"), "INNER.TXT");
    EXPECT_EQ(GetPropertyTextByName(*inner, "Exists"), "True");
    EXPECT_EQ(GetPropertyTextByName(*d->ElementByName("S"), "AttrDirectory"), "True");
    EXPECT_EQ(GetPropertyTextByName(*d->ElementByName("S"), "Exists"), "True");
    EXPECT_EQ(GetPropertyTextByName(*d->ElementByName("a.txt"), "AttrReadOnly"), "False");

    TElement* unit = d->ElementByName("B.PAS");
    // The file was written in the Windows code page and the expected text here is UTF-8, so this
    // passes only if the description is converted on reading.
    EXPECT_EQ(GetPropertyTextByName(*unit, "Description"), "Výpočet tabulek");
    EXPECT_EQ(GetPropertyTextByName(*unit, "Version"), "2.1");
    // The ini section written in SetUp has no Topic key, and the property then reads as empty
    // text.
    EXPECT_EQ(GetPropertyTextByName(*unit, "Topic"), "");
    // The setter reports success although the value stays as it was, so a true result is no proof
    // that something was stored.
    EXPECT_TRUE(SetPropertyTextByName(*unit, "Topic", "ignored"));
    EXPECT_EQ(GetPropertyTextByName(*unit, "Topic"), "");
}

TEST_F(FileElements, DirOnlyKeepsTheFoldersAndSkipsEveryFile) {
    auto d = folder("tree", true);
    // The link loop counts as a folder and is kept, while link.txt, which leads to a file, is
    // skipped with the other files.
    EXPECT_EQ(listing(d.get()), "TDirectoryElement tree\n"
                                "  TDirectoryElement S\n"
                                "    TDirectoryElement loop\n");
}

TEST_F(FileElements, TheSamePathInOtherCaseChangesNothingAndAnotherPathReplacesTheContents) {
    auto d = folder("tree");
    // The address is kept along with the count, because a second listing would build new elements
    // in the same number and the count alone would not show it.
    TElement* first = d->GetElement(0);
    const int count = d->GetCount();
    d->SetFileName(upperCase(dir.file("tree")));
    EXPECT_EQ(d->GetCount(), count);
    EXPECT_EQ(d->GetElement(0), first);
    // Found without regard to case; the loop now shows the tree once, with S on the branch empty.
    d->SetFileName(dir.file("tree/s"));
    // The top line has the name as the caller spelled it, a small s, while the S further down has
    // its spelling from the disk. Reached through loop, that S is the very folder being listed, so
    // nothing is put below it.
    EXPECT_EQ(listing(d.get()), "TDirectoryElement s\n"
                                "  TFileElement Inner.TXT size=10\n"
                                "  TDirectoryElement loop\n"
                                "    TFileElement .skryty size=0 hidden\n"
                                "    TFileElement a.txt size=5\n"
                                "    TPascalUnitElement B.PAS\n"
                                "    TFileElement c.pas size=7\n"
                                "    TFileElement link.txt size=5\n"
                                "    TFileElement RO.dat size=2 read-only\n"
                                "    TDirectoryElement S\n");
    // A folder that sits in a listing is not listed again by a new path.
    auto whole = folder("tree");
    auto* listed = dynamic_cast<TDirectoryElement*>(whole->ElementByName("S"));
    listed->SetFileName(dir.file("tree"));
    EXPECT_EQ(listed->GetFileName(), dir.file("tree") + "/S");
    // Still Inner.TXT and loop. Had the new path been accepted, the seven entries of tree would be
    // here instead.
    EXPECT_EQ(listed->GetCount(), 2);
}

TEST_F(FileElements, ExtensionsNamesAndRenames) {
    TFileElement f;
    f.SetFileName(dir.file("tree/a.txt"));
    // The extension may be given with or without its dot: "dat" turns a.txt into a.dat, and ".txt"
    // turns it back, with a single dot each time.
    f.SetFileExt("dat");
    EXPECT_EQ(f.GetFileName(), dir.file("tree/a.dat"));
    f.SetFileExt(".txt");
    EXPECT_EQ(f.GetFileName(), dir.file("tree/a.txt"));
    // SetName takes a bare name and renames the file within its folder. After this a.txt is gone,
    // so link.txt, which was made to point at it, leads nowhere for the rest of this test.
    f.SetName("b.txt");
    EXPECT_EQ(f.GetFileName(), dir.file("tree/b.txt"));
    EXPECT_TRUE(fileExists(dir.file("tree/b.txt")));
    EXPECT_FALSE(fileExists(dir.file("tree/a.txt")));
    // Another file of that name stays: the rename fails and the element is as it was.
    f.SetName("c.pas");
    EXPECT_EQ(f.GetFileName(), dir.file("tree/b.txt"));
    // The contents are checked as well as the name, because a plain POSIX rename would silently
    // replace an existing c.pas with the file being renamed.
    EXPECT_EQ(testing::slurp(dir.file("tree/c.pas")), "unit c;");

    // A folder renamed inside a listing takes its contents along to the new path.
    auto d = folder("tree");
    auto* s = dynamic_cast<TDirectoryElement*>(d->ElementByName("S"));
    s->SetName("Renamed");
    EXPECT_EQ(s->GetName(), "Renamed");
    auto* inner = dynamic_cast<TFileElement*>(s->GetElement(0));
    // The child's path follows the new name of its owner without a new listing; the existence
    // check after it shows that the folder on the disk was renamed too.
    EXPECT_EQ(inner->GetFileName(), dir.file("tree/Renamed/Inner.TXT"));
    EXPECT_TRUE(inner->GetExists());
}

TEST_F(FileElements, AttributesAndTimesReachTheDisk) {
    auto d = folder("tree");
    auto* ro = dynamic_cast<TFileElement*>(d->ElementByName("RO.dat"));
    ASSERT_TRUE(ro->GetAttrReadOnly());
    ro->SetAttrReadOnly(false);
    struct stat st;
    ASSERT_EQ(::stat(dir.file("tree/RO.dat").c_str(), &st), 0);
    // The owner's write bit is back, so the setter changed the mode on the disk and not only the
    // value in the element.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_TRUE(SetPropertyTextByName(*ro, "AttrReadOnly", "True"));
    ASSERT_EQ(::stat(dir.file("tree/RO.dat").c_str(), &st), 0);
    // The mask 0222 covers the write bits of owner, group and others, and read-only here means
    // that all three are cleared.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ro->SetAttrReadOnly(false);

    auto* a = dynamic_cast<TFileElement*>(d->ElementByName("a.txt"));
    // The seconds are odd on purpose of the check: a time held in two-second steps, as in the DOS
    // format, would come back as 14 or 16.
    a->SetFileTimeString("24.12.2020 18:30:15");
    EXPECT_EQ(a->GetFileTimeString(), "24.12.2020 18:30:15");
    // Blanking the search data throws away the time and size held in memory, so the values
    // compared next can only come from the disk.
    a->SearchRec = TSearchRec{};
    a->SetReadInfo(true); // the time is read back from the disk
    EXPECT_EQ(a->GetFileTimeString(), "24.12.2020 18:30:15");
    EXPECT_EQ(a->GetFileSize(), 5);
    a->SetFileTimeString("žádné datum"); // no date: ignored
    EXPECT_EQ(a->GetFileTimeString(), "24.12.2020 18:30:15");

    // Failures are silent: a missing file keeps what the element holds.
    TFileElement missing;
    missing.SetFileName(dir.file("tree/none.txt"));
    missing.SetReadInfo(true);
    missing.SetAttrReadOnly(true);
    // There is no file to rename, so the element keeps its old name instead of moving on to one
    // that matches nothing.
    missing.SetName("other.txt");
    EXPECT_EQ(missing.GetFileName(), dir.file("tree/none.txt"));
    EXPECT_FALSE(missing.GetExists());
}

TEST_F(FileElements, DrivesComeFromTheMountTable) {
    // The absolute path of a real folder is spliced into the table below as the mount point of the
    // network share, so that this drive can be listed later.
    const std::string mounted = dir.mkdir("mnt/share");
    dir.write("mnt/share/file.txt", "x");
    SetMountTableFile(dir.write("mounts", "proc /proc proc rw 0 0\n"
                                          "/dev/sda1 / ext4 rw 0 0\n"
                                          "/dev/fd0 /media/floppy vfat rw 0 0\n"
                                          "tmpfs /run tmpfs rw 0 0\n"
                                          "/dev/sr0 /media/cd\\040rom iso9660 ro 0 0\n"
                                          "server:/export " +
                                              mounted + " nfs4 rw 0 0\n"));
    // The table must be in place before this point. Its proc and tmpfs lines give no drive; the
    // floppy gets A although it stands after the hard disk, and the others get C, D and E in table
    // order.
    TLocalComputerElement computer;
    std::string names;
    for (TElement* e : computer.Elements()) names += e->GetName() + "|";
    EXPECT_EQ(names, "A Floppy disk|C HD|D CDROM|E REMOTE disk|");
    // Mount tables write a space inside a path as the octal escape \040, which has to be decoded.
    // Index 2 is drive D, after A and C.
    EXPECT_EQ(LogicalDrives()[2].mountPoint, "/media/cd rom");

    auto* share = dynamic_cast<TLogicalDriveElement*>(computer.GetElement(3));
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->GetDriveType(), dtNetwork);
    EXPECT_EQ(share->GetCount(), 0); // not activated
    // Activation is what lists the drive, and deactivation empties it again, so pointers to its
    // elements must not be kept across the change.
    share->SetActive(true);
    EXPECT_EQ(listing(share), "TLogicalDriveElement E REMOTE disk\n  TFileElement file.txt size=1\n");
    share->SetActive(false);
    EXPECT_EQ(share->GetCount(), 0);
    share->SetActive(true); // listed again
    EXPECT_EQ(share->GetCount(), 1);

    TLogicalDriveElement none;
    none.SetRootName('Q');
    EXPECT_EQ(none.GetDriveTypeString(), "not found ");
    // The letter matters beside the type: the floppy at A is named "Floppy disk" in the list
    // above, while the same type at F gives "Removable disk".
    EXPECT_EQ(DriveTypeText(dtFloppy, 'F'), "Removable disk");
    EXPECT_EQ(DriveTypeText(dtRAM, 'R'), "RAM Disk");
    EXPECT_EQ(DriveTypeText(dtUnknown, 'R'), "UnKnown");
}

// A file-based entity whose load fails for a file holding "bad".
class TFussyFile : public TFileBasedEntity {
public:
    // SetFileName calls this override once the name is known to belong to an existing file. The
    // exception is thrown before the counter is raised, so loads counts successful loads only.
    void LoadFile(const std::string& name) override {
        if (testing::slurp(name) == "bad") throw std::runtime_error("bad");
        ++loads;
    }
    int loads = 0;
};

TEST_F(FileElements, FileBasedEntitiesAndFileModels) {
    TFussyFile e;
    // One element goes through every outcome: 11 for an empty name, 12 for a file that does not
    // exist, 0 after a load, 13 when the load throws. The 0 after the 12 shows that an earlier
    // error is cleared, and the exception does not leave SetFileName.
    e.SetFileName("");
    EXPECT_EQ(e.Error, 11);
    e.SetFileName(dir.file("tree/none.txt"));
    EXPECT_EQ(e.Error, 12);
    e.SetFileName(dir.file("tree/a.txt"));
    EXPECT_EQ(e.Error, 0);
    EXPECT_EQ(e.loads, 1);
    e.SetFileName(dir.write("bad.txt", "bad"));
    EXPECT_EQ(e.Error, 13);

    TFilePathModel m;
    // The model works on the text of the path alone, so none of these files has to exist.
    m.SetFileName("/data/plan/LHC.DB");
    EXPECT_EQ(m.GetPath(), "/data/plan/");
    // The missing separator is added, giving /other/LHC.DB. A path that already ends in a
    // backslash, as in the next case, gets nothing more.
    EXPECT_TRUE(SetPropertyTextByName(m, "Path", "/other"));
    EXPECT_EQ(m.GetFileName(), "/other/LHC.DB");
    m.SetPath("C:\\VUN\\");
    EXPECT_EQ(m.GetFileName(), "C:\\VUN\\LHC.DB");

    TPascalUnits units;
    TOwnerEntity* topics = units.GetTopics();
    EXPECT_EQ(topics->GetName(), "Topics");
    // The first call creates the topics entity and later calls return the same one. With the tech
    // topics that makes the two elements counted below.
    EXPECT_EQ(units.GetTopics(), topics);
    EXPECT_EQ(units.GetTechTopics()->GetName(), "Tech topics");
    EXPECT_EQ(units.GetCount(), 2);
}

TEST_F(FileElements, EveryClassRoundTripsThroughAModelFileWithoutTouchingTheDisk) {
    SetMountTableFile(dir.write("mounts", "/dev/sda1 / ext4 rw 0 0\n"));
    TOwnerEntity root;
    auto d = folder("tree");
    // The root takes over the folder, so the unique_ptr must let go of it or it would be freed
    // twice. The plain pointer stays usable while root lives.
    TDirectoryElement* listed = d.release();
    root.SetNextElement(listed);
    auto* drive = new TLogicalDriveElement;
    drive->SetRootName('C');
    drive->SetName("C HD");
    root.SetNextElement(drive);
    root.SetNextElement(new TLocalComputerElement);
    auto* text = new TTextFileElement;
    text->SetFileName(dir.file("tree/c.pas"));
    root.SetNextElement(text);
    auto* plainModel = new TFileModel;
    plainModel->SetFileName("C:\\VUN\\LHC.DB");
    root.SetNextElement(plainModel);
    auto* model = new TFilePathModel;
    model->SetFileName("/a/b.kdx");
    // The field is written directly, since SetPath would also rewrite the file name. The two now
    // disagree, /a/b.kdx against /c, and a load that went through the setter would give /c/b.kdx
    // and fail the comparison.
    model->Path1 = "/c";
    root.SetNextElement(model);
    auto* based = new TFileBasedEntity;
    based->SetFileName(dir.file("tree/a.txt"));
    root.SetNextElement(based);
    auto* units = new TPascalUnits;
    units->GetUnits();
    root.SetNextElement(units);

    const std::string path = testing::saveToFile(dir, "files.kdx", &root);
    // The disk changes; the file brings back what was stored, and nothing is listed or renamed.
    dir.write("tree/new.txt", "new");
    // The result owns the whole loaded tree, including the folder element looked at below.
    std::unique_ptr<TElement> back(testing::loadFile(path));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(testing::TreePicture()(back.get()), testing::TreePicture()(&root));
    auto* backDir = dynamic_cast<TDirectoryElement*>(dynamic_cast<TEntity*>(back.get())->GetElement(0));
    ASSERT_NE(backDir, nullptr);
    // Seven elements were stored. Listing the folder again during the load would also find new.txt
    // and give eight.
    EXPECT_EQ(backDir->GetCount(), listed->GetCount());
    EXPECT_EQ(backDir->ElementByName("new.txt"), nullptr);
    // A stored name must not go through the renaming setters while loading, so the file is still
    // where it was.
    EXPECT_TRUE(fileExists(dir.file("tree/a.txt")));
}

} // namespace
} // namespace ruxa
