#include "model/element_files.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "codelists/environment_helpers.h"
#include "codelists/question_dialog.h"
#include "framework/model_file_format.h"
#include "framework/model_file_reader.h"
#include "framework/model_file_writer.h"
#include "model/model_messages.h"
#include "model/stand_values.h"
#include "platform/dialogs.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kLockSection = "Sdileni";
constexpr const char* kLockKey = "Prave_uziva";
constexpr const char* kNobody = "nikdo";

// The folder part (with its separator) and the file name of a path with "\" or "/".
size_t nameStart(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// Inserts a mark before the extension of the file name, or appends it.
std::string withMark(const std::string& fileName, const std::string& mark) {
    size_t start = nameStart(fileName);
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot < start) return fileName + mark;
    return fileName.substr(0, dot) + mark + fileName.substr(dot);
}

// The path on this side: "/" separators, an existing file found whatever its letter case.
std::string localPath(const std::string& fileName) {
    return resolvePathForWrite(toNativeSeparators(fileName));
}

// The lock between this program's processes for one read-check-write of a lock file: the
// exclusive "changes" lock of platform/file_lock.h, which the ini writer's own lock of the same
// file does not block. The file is created when missing; a read-only one is read unlocked, as
// nobody can rewrite it. Waiting longer than the lock layer's limit is a failure.
class LockFileGuard {
public:
    explicit LockFileGuard(const std::string& path) {
        if (isReadOnlyFile(path)) return;
        lock_ = FileLock::acquire(path, FileLock::Range::Changes, FileLock::Mode::Exclusive,
                                  FileLock::waitLimit(), FileKind::File, true);
        if (!lock_) throw FileError(model_messages::CannotLock(path), path);
    }

private:
    std::unique_ptr<FileLock> lock_;
};

void writeHolder(const std::string& lockPath, const std::string& holder) {
    IniFile ini(lockPath);
    ini.writeString(kLockSection, kLockKey, holder);
}

void reportLockFailure(const std::string& mark, const std::string& fileAtCheck, const std::string& history) {
    dialogs().showMessage(model_messages::LockFailedMark(mark));
    dialogs().showMessage(model_messages::LockFailedFile(fileAtCheck));
    dialogs().showMessage(model_messages::LockFailedHistory(history));
}

// Replaces a file by another of the same folder, whatever existed under the target name.
void moveOver(const std::string& from, const std::string& to) {
    std::filesystem::rename(from, to);
}

// Backup 1 takes the file's content while the file itself stays in place until the new one is
// renamed over it; the older backups move up one number, the oldest is overwritten.
void rotateBackups(const std::string& target, int backupCount) {
    for (int i = backupCount - 1; i >= 1; --i) {
        std::string source = localPath(BackupFileName(target, i));
        std::string dest = localPath(BackupFileName(target, i + 1));
        deleteFileIfExists(dest);
        if (fileExists(source)) moveOver(source, dest);
    }
    std::string first = localPath(BackupFileName(target, 1));
    deleteFileIfExists(first);
    if (fileExists(target)) {
        std::error_code ec;
        std::filesystem::create_hard_link(target, first, ec);
        if (ec) std::filesystem::copy_file(target, first, std::filesystem::copy_options::overwrite_existing);
    }
}
} // namespace

// ---- File names ----

std::string PreferredSiblingName(const std::string& fileName) {
    return withMark(fileName, "nn");
}

std::string BackupFileName(const std::string& fileName, int number) {
    return withMark(fileName, std::to_string(number));
}

std::string LockFileName(const std::string& fileName) {
    size_t start = nameStart(fileName);
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot < start) return fileName + ".UZI";
    return fileName.substr(0, dot) + ".UZI";
}

// ---- Loading ----

namespace {
// The file that a load of `fileName` reads: its preferred sibling where that exists, else the file
// itself; nothing when neither exists.
std::optional<std::string> ExistingElementFile(const std::string& fileName) {
    std::string sibling = PreferredSiblingName(fileName);
    if (fileExists(toNativeSeparators(sibling))) return sibling;
    if (fileExists(toNativeSeparators(fileName))) return fileName;
    return std::nullopt;
}
} // namespace

bool ElementFileExists(const std::string& fileName) {
    return ExistingElementFile(fileName).has_value();
}

std::unique_ptr<TOwnerEntity> LoadElementFile(const std::string& fileName, bool reportMissing) {
    DebarkedModeOff overBark; // volumes are stored over bark whatever the user's setting
    const std::optional<std::string> found = ExistingElementFile(fileName);
    if (!found) {
        if (reportMissing) dialogs().showMessage(model_messages::FileMissing(fileName));
        return nullptr;
    }
    const std::string& name = *found;
    std::unique_ptr<TElement> root;
    try {
        TLoad loader(localPath(name));
        loader.Execute();
        root.reset(loader.GetOutput());
    } catch (const std::exception&) {
        root.reset();
    }
    if (!root) {
        dialogs().showMessage(model_messages::FileNotModel(name));
        return nullptr;
    }
    auto* entity = dynamic_cast<TOwnerEntity*>(root.get());
    if (entity && entity->GetName() == "BaUKL") {
        // The wrapper goes; the tree the caller wants is its first element.
        TElement* first = entity->GetCount() > 0 ? entity->GetElement(0) : nullptr;
        entity = dynamic_cast<TOwnerEntity*>(first);
        if (entity) static_cast<TEntity*>(root.get())->SetElementToRemove(entity);
        root.reset(entity);
    }
    if (!entity) {
        dialogs().showMessage(model_messages::FileWithoutOwnerEntity(name));
        return nullptr;
    }
    root.release();
    return std::unique_ptr<TOwnerEntity>(entity);
}

// ---- Saving ----

bool SaveSetWithBackups(TLesniMnozina& set, const std::string& fileName, int backupCount) {
    DebarkedModeOff overBark; // volumes are stored over bark whatever the user's setting
    dialogs().processMessages();
    std::string mark = "1";
    std::string written;
    bool saved = false;
    try {
        std::string target = toNativeSeparators(fileName);
        std::string folder = extractFileDir(target);
        if (!folder.empty() && !directoryExists(folder)) std::filesystem::create_directories(folder);
        target = localPath(target);
        // With backups the new tree goes to a file of its own first: nothing is moved before the
        // whole file has been written.
        written = backupCount > 0 ? withMark(target, ".novy~") : target;
        mark = "3";
        TSave saver(written);
        mark = "4";
        saver.SetInput(&set);
        mark = "5";
        dialogs().processMessages();
        mark = "6";
        saver.Execute();
        mark = "7";
        dialogs().processMessages();
        mark = "8";
        if (backupCount > 0) {
            mark = "2";
            rotateBackups(target, backupCount);
            moveOver(written, target);
        }
        saved = true;
    } catch (const std::exception&) {
        if (backupCount > 0 && !written.empty()) ::unlink(written.c_str());
        dialogs().showMessage(model_messages::SaveFailed(fileName, mark));
    }
    dialogs().processMessages();
    return saved;
}

// ---- The sharing lock ----

std::string ReadLockHolder(const std::string& lockFile) {
    IniFile ini(localPath(lockFile));
    return ini.readString(kLockSection, kLockKey, kNobody);
}

void TLesniMnozina::SetPouzeCteni(bool value) {
    // A set read from a model file takes its value as stored; the lock is taken on request.
    if (ReadingModelFile()) {
        pouzeCteni_ = value;
        return;
    }
    std::string mark = "0";
    std::string fileAtCheck;
    try {
        if (value) {
            mark = "1";
            if (!ReleaseLock()) return;
            mark = "3";
            pouzeCteni_ = true;
            return;
        }
        if (!KontrolovatSdileni) {
            mark = "27";
            pouzeCteni_ = false;
            mark = "28";
            return;
        }
        mark = "4";
        fileAtCheck = AdresaKdxu;
        const std::string lockPath = localPath(LockFileName(AdresaKdxu));
        const std::string me = GetComputerNameText();
        std::string holder;
        bool taken = false;
        {
            mark = "5a";
            LockFileGuard guard(lockPath);
            mark = "5";
            holder = ReadLockHolder(lockPath);
            mark = "6";
            if (holder == kNobody || holder == me) {
                mark = "8";
                writeHolder(lockPath, me);
                taken = true;
                mark = "9";
            }
        }
        mark = "7";
        dialogs().processMessages();
        if (taken) {
            mark = "10";
            pouzeCteni_ = false;
            mark = "11";
            return;
        }
        mark = "12";
        TdotazF1 question;
        mark = "14";
        question.Label1 = model_messages::LockQuestionLine1(AdresaKdxu);
        question.Label2 = model_messages::LockQuestionLine2(holder);
        question.Label3 = model_messages::LockQuestionLine3();
        mark = "16";
        bool overwrite = question.ShowModal();
        mark = "20";
        if (overwrite) {
            mark = "22";
            LockFileGuard guard(lockPath);
            writeHolder(lockPath, me);
            pouzeCteni_ = false;
            mark = "24";
        } else {
            mark = "25";
            pouzeCteni_ = true;
            mark = "26";
        }
    } catch (const std::exception&) {
        reportLockFailure(mark, fileAtCheck, Historie);
    }
}

bool TLesniMnozina::ReleaseLock() {
    if (pouzeCteni_ || !KontrolovatSdileni) return true;
    try {
        const std::string lockPath = localPath(LockFileName(AdresaKdxu));
        LockFileGuard guard(lockPath);
        std::string holder = ReadLockHolder(lockPath);
        if (!sameText(holder, kNobody) && holder != GetComputerNameText()) return true;
        writeHolder(lockPath, kNobody);
        return true;
    } catch (const std::exception&) {
        reportLockFailure("2", AdresaKdxu, Historie);
        return false;
    }
}

} // namespace ruxa
