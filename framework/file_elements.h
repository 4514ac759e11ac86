#pragma once
// Files, folders, drives and the local computer as elements, so that a folder tree can be walked,
// selected from and read by property name like any other element tree, and the small companions
// that hold a file name or a path as a model or stand for an entity loaded from a file.
//
// A folder element lists its folder recursively as soon as it gets a new path and owns what it
// lists; while a model file is read it takes the path and the contents stored, and a drive element
// its stored state, without listing. Entries come in name order without regard to case. A symbolic link is
// followed (it is listed as what it points to); a link to a folder that is being listed on the same branch (a
// link loop) gives a folder element with nothing in it, which ends that branch. Drives are the mounted file
// systems of the machine: the floppies get A and B, the root file system C, the others the following letters
// in the order of the mount table. Attributes are what POSIX has of them: read-only (no write permission for
// anyone), hidden (a name beginning with "."), system (a device, pipe or socket) and directory; volume label
// and archive are never set. File-system calls fail silently: a failed rename, attribute or time change
// leaves the element as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/element.h"

namespace ruxa {

// The attribute bits of a file, as the file system's enumeration gives them.
enum : int32_t {
    faReadOnly = 1,
    faHidden = 2,
    faSysFile = 4,
    faVolumeID = 8,
    faDirectory = 16,
    faArchive = 32,
};

// What a directory enumeration returns for one entry.
struct TSearchRec {
    double Time = 0;  // modification time as a local day number (Windows date epoch)
    int64_t Size = 0; // bytes
    int32_t Attr = 0;
    std::string Name;
};

class TFileElement : public TOwnerEntity {
    RUXA_CLASS(TFileElement)
    // The file name without the folder.
    std::string GetName() const override;
    // Renames the file on disk within its folder; nothing changes when that fails.
    void SetName(const std::string& name) override;
    // The name follows the path: a model file stores the path only.
    bool IsNameStored() const override { return false; }

    virtual bool GetExists() const;
    virtual void SetFileName(const std::string& path);

    const std::string& GetFileName() const { return FileName; }
    std::string GetFilePath() const; // the folder part with its trailing separator
    std::string GetFileExt() const;  // without the dot, empty when there is none
    void SetFileExt(const std::string& ext);
    std::string GetUpperName() const;
    std::string GetUpperExt() const;
    int64_t GetFileSize() const { return SearchRec.Size; }
    double GetFileTime() const { return SearchRec.Time; }
    void SetFileTime(double time);
    std::string GetFileTimeString() const;
    void SetFileTimeString(const std::string& text);
    int32_t GetAttributes() const { return SearchRec.Attr; }
    void SetAttributes(int32_t attributes);
    bool GetAttrReadOnly() const { return SearchRec.Attr & faReadOnly; }
    bool GetAttrHidden() const { return SearchRec.Attr & faHidden; }
    bool GetAttrSysFile() const { return SearchRec.Attr & faSysFile; }
    bool GetAttrVolumeID() const { return SearchRec.Attr & faVolumeID; }
    bool GetAttrDirectory() const { return SearchRec.Attr & faDirectory; }
    bool GetAttrArchive() const { return SearchRec.Attr & faArchive; }
    void SetAttrReadOnly(bool on) { setBit(faReadOnly, on); }
    void SetAttrHidden(bool on) { setBit(faHidden, on); }
    void SetAttrSysFile(bool on) { setBit(faSysFile, on); }
    void SetAttrArchive(bool on) { setBit(faArchive, on); }
    // True fills the search record from the file named by FileName.
    void SetReadInfo(bool read);

    TSearchRec SearchRec;
    std::string FileName;

    // Paths that begin with oldPrefix get newPrefix instead (a renamed folder's elements follow it).
    virtual void movePaths(const std::string& oldPrefix, const std::string& newPrefix);

protected:
    // The path as it stands on disk (found without regard to case), or FileName as it is.
    std::string diskPath() const;
    void setBit(int32_t bit, bool on);
};

class TDirectoryElement : public TFileElement {
    RUXA_CLASS(TDirectoryElement)
    bool GetExists() const override;
    // Stores the path and lists the folder anew (see the header comment); nothing happens for an
    // element that sits in a folder listing or for the path it has (compared in upper case).
    void SetFileName(const std::string& path) override;

    void movePaths(const std::string& oldPrefix, const std::string& newPrefix) override;

    bool DirOnly = false;

protected:
    // Lists `folder` (the path as stored) into this element.
    void listFolder(const std::string& folder);
};

enum TDriveType : uint8_t { dtUnknown, dtNoDrive, dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM };

// One mounted file system under its drive letter.
struct LogicalDrive {
    char letter = 0;
    std::string mountPoint;
    TDriveType type = dtUnknown;
};
// The drives of the machine from the mount table (/proc/self/mounts).
std::vector<LogicalDrive> LogicalDrives();
// Reads the mount table from another file (tests); empty restores the machine's.
void SetMountTableFile(const std::string& path);

class TLogicalDriveElement : public TDirectoryElement {
    RUXA_CLASS(TLogicalDriveElement)
    // A plain display name, stored.
    std::string GetName() const override { return displayName_; }
    void SetName(const std::string& name) override { displayName_ = name; }
    bool IsNameStored() const override { return !displayName_.empty(); }

    bool GetActive() const { return Active; }
    // True lists the whole drive (from its mount point); False frees what it holds.
    void SetActive(bool active);
    TDriveType GetDriveType() const;
    std::string GetDriveTypeString() const;
    char GetRootName() const { return RootName; }
    void SetRootName(char letter) { RootName = letter; }

    bool Active = false;
    char RootName = 0;

private:
    std::string displayName_;
};

// The texts of the drive types ("HD", "CDROM" ...); a floppy type reads "Floppy disk" for A and B.
std::string DriveTypeText(TDriveType type, char letter);

// Holds one drive element per drive of the machine, named by its letter, a blank and its type
// text; the drives are not activated. One made by a model-file read holds the drives stored.
class TLocalComputerElement : public TOwnerEntity {
    RUXA_CLASS(TLocalComputerElement)
    TLocalComputerElement();
};

class TTextFileElement : public TFileElement {
    RUXA_CLASS(TTextFileElement)
};

// A unit-description file: its properties read the section "Unit_Description" as an ini file.
class TPascalUnitElement : public TFileElement {
    RUXA_CLASS(TPascalUnitElement)
    std::string GetDescription() const { return describe("Description"); }
    std::string GetVersion() const { return describe("Version"); }
    std::string GetAdmin() const { return describe("Admin"); }
    std::string GetTechTopic() const { return describe("TechTopic"); }
    std::string GetTopic() const { return describe("Topic"); }
    void SetIgnored(const std::string&) {}

private:
    std::string describe(const char* key) const;
};

class TPascalUnits : public TOwnerEntity {
    RUXA_CLASS(TPascalUnits)
    // The held entity of that name, made and added on first use.
    TOwnerEntity* GetAdmins() { return group("Admins"); }
    TOwnerEntity* GetTechTopics() { return group("Tech topics"); }
    TOwnerEntity* GetTopics() { return group("Topics"); }
    TOwnerEntity* GetUnits() { return group("Units"); }
    void SetNextUnit(TFileElement*) {}

private:
    TOwnerEntity* group(const char* name);
};

class TFileModel : public TOwnerEntity {
    RUXA_CLASS(TFileModel)
    virtual std::string GetFileName() const { return FileName; }
    // The folder part of FileName with its trailing separator.
    virtual std::string GetPath() const;
    virtual void SetFileName(const std::string& name) { FileName = name; }
    // FileName := the folder with a trailing separator + the file-name part of FileName.
    virtual void SetPath(const std::string& path);

    std::string FileName;
};

class TFilePathModel : public TFileModel {
    RUXA_CLASS(TFilePathModel)
    std::string Path1;
};

// An entity read from a file when it is given the file's name. Error: 0 loaded, 11 empty name,
// 12 missing file, 13 the load failed.
class TFileBasedEntity : public TOwnerEntity {
    RUXA_CLASS(TFileBasedEntity)
    virtual std::string GetFileName() const { return FileName; }
    virtual void SetFileName(const std::string& name);
    // Reading and writing the file: nothing here, for descendants.
    virtual void LoadFile(const std::string& name) { (void)name; }
    virtual void SaveFile(const std::string& name) { (void)name; }

    std::string FileName;
    int32_t Error = 0;
};

// Registers the file-system classes, in their order.
void registerFileElementClasses();

} // namespace ruxa
