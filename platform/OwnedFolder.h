#pragma once
// A work folder that belongs to one live run of the program. A run that ends
// without its teardown (killed, a crash, the machine switched off) cannot take
// its folder away; the next start can, but only once it knows the owner is
// gone. Each folder therefore holds a lock file that its owner keeps locked
// (flock) while it lives: the kernel lets go of the lock when the owner dies,
// however it died, and a folder whose lock anyone still holds is never
// touched. A folder without the lock file was not made this way (or is still
// being made) and stays too.
#include <QString>

namespace pelm {

class OwnedFolder {
public:
    OwnedFolder() = default;
    // Lets go of the lock; the folder stays (remove() takes it away).
    ~OwnedFolder();
    OwnedFolder(const OwnedFolder&) = delete;
    OwnedFolder& operator=(const OwnedFolder&) = delete;
    OwnedFolder(OwnedFolder&& other) noexcept;
    OwnedFolder& operator=(OwnedFolder&& other) noexcept;

    // Makes a new folder "<parent>/<prefix>XXXXXX" (mode 0700) and locks it
    // for this process. Raises EInOutError naming `parent` when it cannot.
    static OwnedFolder make(const QString& parent, const QString& prefix);

    // The folder with a trailing "/"; empty when none was made.
    QString path() const { return path_; }

    // Takes the folder away with everything in it (links as links, nothing
    // outside is reached), then lets go of the lock.
    void remove();

    // Lets go of the lock and forgets the folder, which stays as it is: a
    // later start takes it away with the folders of other ended runs.
    void release();

private:
    QString path_;
    int lock_ = -1;
};

// The name of the lock file inside every owned folder.
QString OwnedFolderLockName();

// Removes the folders "<parent>/<prefix>XXXXXX" whose owner no longer lives:
// a real folder (not a link) of this user holding a regular lock file that
// no process holds locked. Any other entry of `parent` stays. Returns the
// folders removed.
QStringList RemoveEndedRunsFolders(const QString& parent, const QString& prefix);

} // namespace pelm
