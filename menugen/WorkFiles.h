#pragma once
// The files one menu run writes into the generator's work folder. The folder
// may hold the user's own files (a background picture, notes, pictures under
// names like the work files'): a run claims every name before it writes it,
// never writes over a file it did not make, and at its end removes what it
// claimed and nothing else.
#include <QSet>
#include <QString>
#include <QStringList>

namespace pelm {

class WorkFiles {
public:
    // Claims `files`, all in the work folder `folder`, for this run. Refused
    // (nothing claimed) when a file of one of these names is there that this
    // run did not claim, or when the folder is a link: the message says which.
    // Empty when claimed.
    QString claim(const QString& folder, const QStringList& files);

    // Removes every file claimed, however the run ended. Through a work
    // folder that has become a link nothing is removed.
    void removeAll();

private:
    void removeOne(const QString& file);

    QStringList order_;
    QSet<QString> claimed_;
};

} // namespace pelm
