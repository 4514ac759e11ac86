#include "framework/file_elements.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <utility>

#include "framework/kadex_classes.h"
#include "framework/model_file_format.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "FileElements";

double dayNumberOf(time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    std::optional<DateTime> day = encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return day ? *day + encodeTime(local.tm_hour, local.tm_min, local.tm_sec) : 0;
}

// The local time of a day number; false for a value that is no date.
bool timeOf(double day, time_t& out) {
    if (!std::isfinite(day) || std::fabs(day) > 3e6) return false;
    int y, m, d, h, mi, s, ms;
    decodeDate(day, y, m, d);
    decodeTime(day, h, mi, s, ms);
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = m - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    local.tm_isdst = -1;
    out = std::mktime(&local);
    return out != time_t(-1);
}

// The attribute bits POSIX has an equivalent of.
int32_t attributesOf(const struct stat& st, const std::string& name) {
    int32_t a = 0;
    if ((st.st_mode & 0222) == 0) a |= faReadOnly;
    if (!name.empty() && name[0] == '.') a |= faHidden;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        a |= faSysFile;
    if (S_ISDIR(st.st_mode)) a |= faDirectory;
    return a;
}

// The search record of an existing entry: what a link points to, or the link itself when it
// points nowhere. False when there is no such entry.
bool searchRecordOf(const std::string& path, const std::string& name, TSearchRec& r) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) return false;
    r.Time = dayNumberOf(st.st_mtime);
    r.Size = S_ISDIR(st.st_mode) ? 0 : int64_t(st.st_size);
    r.Attr = attributesOf(st, name);
    r.Name = name;
    return true;
}

// The folders being listed on the present branch, by device and inode: a link back to one of them
// would list the same tree without end.
std::vector<std::pair<dev_t, ino_t>>& branchFolders() {
    static std::vector<std::pair<dev_t, ino_t>> folders;
    return folders;
}

// Entry names of a folder in name order without regard to case ("." and ".." left out).
std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(std::move(n));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = compareText(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::string folderPart(const std::string& path) {
    const size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string& mountTableFile() {
    static std::string file;
    return file;
}

// A mount-table field with its octal escapes ("\040" for a blank) decoded.
std::string unescapeMountField(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
            out.push_back(char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool under(const std::string& path, const char* folder) {
    const std::string f = folder;
    return path == f || path.rfind(f + "/", 0) == 0;
}

// A block device that the kernel marks removable (sysfs), for the device or its disk.
bool removableDevice(const std::string& source) {
    const std::string name = extractFileName(source);
    for (const std::string& p :
         {"/sys/class/block/" + name + "/removable", "/sys/class/block/" + name + "/../removable"}) {
        std::ifstream in(p);
        int flag = 0;
        if (in >> flag) return flag == 1;
    }
    return false;
}

bool isFloppy(const std::string& source) {
    if (source.rfind("/dev/fd", 0) != 0 || source.size() == 7) return false;
    return std::all_of(source.begin() + 7, source.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The drive type of a mounted file system; dtUnknown for one that is no drive (proc, cgroup ...).
TDriveType mountType(const std::string& source, const std::string& mountPoint, const std::string& fsType) {
    static const char* const kNetwork[] = {"nfs", "nfs4", "cifs",  "smb3",       "smbfs", "ncpfs",
                                           "afs", "9p",   "sshfs", "fuse.sshfs", "davfs", "fuse.davfs2"};
    if (fsType == "iso9660" || fsType == "udf") return dtCDROM;
    for (const char* n : kNetwork)
        if (fsType == n) return dtNetwork;
    if (fsType == "tmpfs" || fsType == "ramfs") {
        for (const char* system : {"/dev", "/run", "/sys", "/proc"})
            if (under(mountPoint, system)) return dtUnknown;
        return dtRAM;
    }
    if (source.rfind("/dev/", 0) == 0)
        return isFloppy(source) || removableDevice(source) ? dtFloppy : dtFixed;
    return mountPoint == "/" ? dtFixed : dtUnknown;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TFileElement

RUXA_DEFINE_CLASS(TFileElement, TOwnerEntity, kUnit)

// Only the path is stored: everything else is read from the disk, and writing it would change
// the disk while a model file is read.
void TFileElement::DeclareProperties(ClassBuilder& b) {
    b.Bool("Exists", &TFileElement::GetExists).NotStored();
    b.String("UpperName", &TFileElement::GetUpperName).NotStored();
    b.String("UpperExt", &TFileElement::GetUpperExt).NotStored();
    b.String("FileName", &TFileElement::GetFileName, &TFileElement::SetFileName);
    b.String("FilePath", &TFileElement::GetFilePath).NotStored();
    b.String("FileExt", &TFileElement::GetFileExt, &TFileElement::SetFileExt).NotStored();
    b.Integer("FileSize", &TFileElement::GetFileSize).NotStored();
    b.Float("FileTime", &TFileElement::GetFileTime, &TFileElement::SetFileTime).NotStored();
    b.String("FileTimeString", &TFileElement::GetFileTimeString, &TFileElement::SetFileTimeString)
        .NotStored();
    b.Integer("Attributes", &TFileElement::GetAttributes, &TFileElement::SetAttributes).NotStored();
    b.Bool("AttrReadOnly", &TFileElement::GetAttrReadOnly, &TFileElement::SetAttrReadOnly).NotStored();
    b.Bool("AttrHidden", &TFileElement::GetAttrHidden, &TFileElement::SetAttrHidden).NotStored();
    b.Bool("AttrSysFile", &TFileElement::GetAttrSysFile, &TFileElement::SetAttrSysFile).NotStored();
    b.Bool("AttrVolumeID", &TFileElement::GetAttrVolumeID).NotStored();
    b.Bool("AttrDirectory", &TFileElement::GetAttrDirectory).NotStored();
    b.Bool("AttrArchive", &TFileElement::GetAttrArchive, &TFileElement::SetAttrArchive).NotStored();
    b.Bool("ReadInfo", nullptr, &TFileElement::SetReadInfo).NotStored();
}

std::string TFileElement::GetName() const {
    return extractFileName(FileName);
}

std::string TFileElement::diskPath() const {
    if (std::optional<std::string> p = resolvePath(FileName)) return *p;
    return toNativeSeparators(FileName);
}

void TFileElement::SetName(const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return;
    const std::string from = diskPath();
    const std::string to = folderPart(from) + name;
    // A rename never replaces another file (the file system of the stored paths refuses it too).
    struct stat st;
    if (to != from && ::lstat(to.c_str(), &st) == 0) return;
    if (::rename(from.c_str(), to.c_str()) != 0) return;
    SearchRec.Name = name;
    const std::string oldPath = FileName;
    const std::string newPath = GetFilePath() + name;
    SetFileName(newPath);
    // A folder that sits in a listing keeps its path in its setter; it and its contents follow the
    // rename here, so that no element names a path that is gone.
    if (FileName != newPath) movePaths(oldPath, newPath);
}

void TFileElement::movePaths(const std::string& oldPrefix, const std::string& newPrefix) {
    if (FileName.rfind(oldPrefix, 0) == 0) FileName = newPrefix + FileName.substr(oldPrefix.size());
}

bool TFileElement::GetExists() const {
    return fileExists(FileName);
}

void TFileElement::SetFileName(const std::string& path) {
    FileName = path;
}

std::string TFileElement::GetFilePath() const {
    return folderPart(FileName);
}

std::string TFileElement::GetFileExt() const {
    const std::string ext = extractFileExt(FileName);
    return ext.empty() ? ext : ext.substr(1);
}

void TFileElement::SetFileExt(const std::string& ext) {
    SetFileName(changeFileExt(FileName, !ext.empty() && ext[0] == '.' ? ext : "." + ext));
}

std::string TFileElement::GetUpperName() const {
    return upperCase(GetName());
}

std::string TFileElement::GetUpperExt() const {
    return upperCase(GetFileExt());
}

void TFileElement::SetFileTime(double time) {
    SearchRec.Time = time;
    time_t t;
    if (!timeOf(time, t)) return;
    // As the file system is asked for it: the file opened for writing, then its date set.
    const int fd = ::open(diskPath().c_str(), O_WRONLY);
    if (fd < 0) return;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
    (void)::futimens(fd, times);
    ::close(fd);
}

std::string TFileElement::GetFileTimeString() const {
    return formatDateTime(SearchRec.Time);
}

void TFileElement::SetFileTimeString(const std::string& text) {
    const std::string t = trim(text);
    const size_t blank = t.find(' ');
    std::optional<DateTime> day = parseDate(t.substr(0, blank));
    if (!day) return;
    double time = 0;
    if (blank != std::string::npos) {
        std::vector<std::string> parts = splitString(trim(t.substr(blank + 1)), ':');
        if (parts.size() < 2 || parts.size() > 3) return;
        int v[3] = {0, 0, 0};
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string p = trim(parts[i]);
            if (p.empty() || p.size() > 2 ||
                !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return;
            v[i] = std::stoi(p);
        }
        if (v[0] > 23 || v[1] > 59 || v[2] > 59) return;
        time = encodeTime(v[0], v[1], v[2]);
    }
    SetFileTime(*day + time);
}

void TFileElement::SetAttributes(int32_t attributes) {
    SearchRec.Attr = attributes;
    // Read-only is the one attribute that POSIX keeps: no write permission for anyone, or (when
    // cleared) write permission for the owner again.
    const std::string path = diskPath();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return;
    mode_t mode = st.st_mode & 07777;
    if (attributes & faReadOnly)
        mode &= mode_t(~0222);
    else if ((mode & 0222) == 0)
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777)) (void)::chmod(path.c_str(), mode);
}

void TFileElement::setBit(int32_t bit, bool on) {
    SetAttributes(on ? SearchRec.Attr | bit : SearchRec.Attr & ~bit);
}

void TFileElement::SetReadInfo(bool read) {
    if (!read) return;
    const std::string path = diskPath();
    TSearchRec r;
    if (searchRecordOf(path, extractFileName(path), r)) SearchRec = r;
}

// ---------------------------------------------------------------------------------------------
// TDirectoryElement

RUXA_DEFINE_CLASS(TDirectoryElement, TFileElement, kUnit)

void TDirectoryElement::DeclareProperties(ClassBuilder& b) {
    b.Bool("DirOnly", &TDirectoryElement::DirOnly);
}

bool TDirectoryElement::GetExists() const {
    return directoryExists(FileName);
}

void TDirectoryElement::SetFileName(const std::string& path) {
    for (int i = 0; i < GetOwnersCount(); ++i)
        if (TElement* owner = GetOwner(i); owner && owner->InheritsFrom(TDirectoryElement::StaticClass()))
            return;
    if (upperCase(path) == upperCase(FileName)) return;
    FileName = path;
    if (ReadingModelFile()) return; // a model file brings the contents it stored
    FreeAll();
    listFolder(path);
}

void TDirectoryElement::movePaths(const std::string& oldPrefix, const std::string& newPrefix) {
    TFileElement::movePaths(oldPrefix, newPrefix);
    for (TElement* e : Elements())
        if (auto* f = dynamic_cast<TFileElement*>(e)) f->movePaths(oldPrefix, newPrefix);
}

void TDirectoryElement::listFolder(const std::string& folder) {
    const std::optional<std::string> dir = resolvePath(folder);
    struct stat st;
    if (!dir || ::stat(dir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    auto& branch = branchFolders();
    const std::pair<dev_t, ino_t> self{st.st_dev, st.st_ino};
    if (std::find(branch.begin(), branch.end(), self) != branch.end()) return; // a link loop
    branch.push_back(self);
    struct Leave {
        std::vector<std::pair<dev_t, ino_t>>& b;
        ~Leave() { b.pop_back(); }
    } leave{branch};

    const std::string base = includeTrailingSeparator(folder);
    for (const std::string& name : folderEntries(*dir)) {
        TSearchRec r;
        if (!searchRecordOf(includeTrailingSeparator(*dir) + name, name, r)) continue;
        const bool isFolder = r.Attr & faDirectory;
        if (!isFolder && DirOnly) continue;
        TFileElement* e = nullptr;
        if (isFolder) {
            auto* d = new TDirectoryElement;
            d->DirOnly = DirOnly;
            e = d;
        } else {
            e = new TFileElement;
        }
        e->SearchRec = r;
        e->SetFileName(base + name); // a new folder element lists its own contents now
        if (e->GetFileExt() == "PAS") {
            auto* unit = new TPascalUnitElement;
            unit->SetFileName(base + name);
            delete e;
            e = unit;
        }
        SetNextElement(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Drives

void SetMountTableFile(const std::string& path) {
    mountTableFile() = path;
}

std::vector<LogicalDrive> LogicalDrives() {
    std::ifstream in(mountTableFile().empty() ? std::string("/proc/self/mounts") : mountTableFile());
    std::vector<LogicalDrive> floppies, others;
    std::optional<LogicalDrive> root;
    std::vector<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        for (const std::string& w : splitString(line, ' '))
            if (!w.empty()) f.push_back(unescapeMountField(w));
        if (f.size() < 3) continue;
        const std::string& source = f[0];
        const std::string& mountPoint = f[1];
        if (std::find(seen.begin(), seen.end(), mountPoint) != seen.end()) continue;
        const TDriveType type = mountType(source, mountPoint, f[2]);
        if (type == dtUnknown) continue;
        seen.push_back(mountPoint);
        LogicalDrive d{0, mountPoint, type};
        if (mountPoint == "/")
            root = d;
        else if (isFloppy(source) && floppies.size() < 2)
            floppies.push_back(d);
        else
            others.push_back(d);
    }
    std::vector<LogicalDrive> out;
    char letter = 'A';
    for (LogicalDrive& d : floppies) d.letter = letter++, out.push_back(d);
    letter = 'C';
    if (root) root->letter = letter++, out.push_back(*root);
    for (LogicalDrive& d : others) {
        if (letter > 'Z') break;
        d.letter = letter++;
        out.push_back(d);
    }
    return out;
}

std::string DriveTypeText(TDriveType type, char letter) {
    switch (type) {
    case dtUnknown:
        return "UnKnown";
    case dtNoDrive:
        return "not found ";
    case dtFloppy:
        return letter == 'A' || letter == 'B' ? "Floppy disk" : "Removable disk";
    case dtFixed:
        return "HD";
    case dtNetwork:
        return "REMOTE disk";
    case dtCDROM:
        return "CDROM";
    case dtRAM:
        return "RAM Disk";
    }
    return {};
}

RUXA_DEFINE_CLASS(TLogicalDriveElement, TDirectoryElement, kUnit)

void TLogicalDriveElement::DeclareProperties(ClassBuilder& b) {
    b.Bool("Active", &TLogicalDriveElement::GetActive, &TLogicalDriveElement::SetActive);
    b.Enum("DriveType", {"dtUnknown", "dtNoDrive", "dtFloppy", "dtFixed", "dtNetwork", "dtCDROM", "dtRAM"},
           &TLogicalDriveElement::GetDriveType)
        .NotStored();
    b.String("DriveTypeString", &TLogicalDriveElement::GetDriveTypeString).NotStored();
    b.Char("RootName", &TLogicalDriveElement::GetRootName, &TLogicalDriveElement::SetRootName);
}

void TLogicalDriveElement::SetActive(bool active) {
    if (active == Active) return;
    Active = active;
    if (ReadingModelFile()) return;
    if (!active) {
        FreeAll();
        FileName.clear(); // so that the next activation lists the drive again
        return;
    }
    for (const LogicalDrive& d : LogicalDrives())
        if (d.letter == RootName) SetFileName(d.mountPoint);
}

TDriveType TLogicalDriveElement::GetDriveType() const {
    for (const LogicalDrive& d : LogicalDrives())
        if (d.letter == RootName) return d.type;
    return dtNoDrive;
}

std::string TLogicalDriveElement::GetDriveTypeString() const {
    return DriveTypeText(GetDriveType(), RootName);
}

RUXA_DEFINE_CLASS(TLocalComputerElement, TOwnerEntity, kUnit)
void TLocalComputerElement::DeclareProperties(ClassBuilder&) {}

TLocalComputerElement::TLocalComputerElement() {
    if (ReadingModelFile()) return;
    for (const LogicalDrive& d : LogicalDrives()) {
        auto* drive = new TLogicalDriveElement;
        drive->RootName = d.letter;
        drive->SetName(std::string(1, d.letter) + " " + DriveTypeText(d.type, d.letter));
        SetNextElement(drive);
    }
}

// ---------------------------------------------------------------------------------------------
// Text files, unit-description files and their groups

RUXA_DEFINE_CLASS(TTextFileElement, TFileElement, kUnit)
void TTextFileElement::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TPascalUnitElement, TFileElement, kUnit)

// Read from the file each time; writing them changes nothing.
void TPascalUnitElement::DeclareProperties(ClassBuilder& b) {
    b.String("Description", &TPascalUnitElement::GetDescription, &TPascalUnitElement::SetIgnored).NotStored();
    b.String("Version", &TPascalUnitElement::GetVersion, &TPascalUnitElement::SetIgnored).NotStored();
    b.String("Admin", &TPascalUnitElement::GetAdmin, &TPascalUnitElement::SetIgnored).NotStored();
    b.String("TechTopic", &TPascalUnitElement::GetTechTopic, &TPascalUnitElement::SetIgnored).NotStored();
    b.String("Topic", &TPascalUnitElement::GetTopic, &TPascalUnitElement::SetIgnored).NotStored();
}

std::string TPascalUnitElement::describe(const char* key) const {
    return IniFile(FileName).readString("Unit_Description", key, "");
}

RUXA_DEFINE_CLASS(TPascalUnits, TOwnerEntity, kUnit)

void TPascalUnits::DeclareProperties(ClassBuilder& b) {
    b.Object("Admins", &TPascalUnits::GetAdmins).NotStored();
    b.Object("TechTopics", &TPascalUnits::GetTechTopics).NotStored();
    b.Object("Topics", &TPascalUnits::GetTopics).NotStored();
    b.Object("Units", &TPascalUnits::GetUnits).NotStored();
    b.Object("NextUnit", nullptr, &TPascalUnits::SetNextUnit).NotStored();
}

TOwnerEntity* TPascalUnits::group(const char* name) {
    if (auto* held = dynamic_cast<TOwnerEntity*>(ElementByName(name))) return held;
    auto* made = new TOwnerEntity;
    made->SetName(name);
    SetNextElement(made);
    return made;
}

// ---------------------------------------------------------------------------------------------
// File models and file-based entities

RUXA_DEFINE_CLASS(TFileModel, TOwnerEntity, kUnit)

void TFileModel::DeclareProperties(ClassBuilder& b) {
    b.String("FileName", &TFileModel::GetFileName, &TFileModel::SetFileName);
    b.String("Path", &TFileModel::GetPath, &TFileModel::SetPath).NotStored();
}

std::string TFileModel::GetPath() const {
    return folderPart(GetFileName());
}

void TFileModel::SetPath(const std::string& path) {
    SetFileName(includeTrailingSeparator(path) + extractFileName(GetFileName()));
}

RUXA_DEFINE_CLASS(TFilePathModel, TFileModel, kUnit)

void TFilePathModel::DeclareProperties(ClassBuilder& b) {
    b.String("Path1", &TFilePathModel::Path1);
}

RUXA_DEFINE_CLASS(TFileBasedEntity, TOwnerEntity, kUnit)

void TFileBasedEntity::DeclareProperties(ClassBuilder& b) {
    b.String("FileName", &TFileBasedEntity::GetFileName, &TFileBasedEntity::SetFileName);
    b.Integer("Error", &TFileBasedEntity::Error);
}

void TFileBasedEntity::SetFileName(const std::string& name) {
    FileName = name;
    Error = 0;
    if (name.empty()) {
        Error = 11;
    } else if (!fileExists(name)) {
        Error = 12;
    } else {
        try {
            LoadFile(name);
        } catch (...) {
            Error = 13;
        }
    }
}

void registerFileElementClasses() {
    for (ClassRef c :
         {TFileElement::StaticClass(), TDirectoryElement::StaticClass(), TLogicalDriveElement::StaticClass(),
          TLocalComputerElement::StaticClass(), TTextFileElement::StaticClass(), TFileModel::StaticClass(),
          TFilePathModel::StaticClass(), TFileBasedEntity::StaticClass(), TPascalUnitElement::StaticClass(),
          TPascalUnits::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa
