/*
 * Keeps a key/value store as INI text in memory, one section per key with its value under the name
 * "@". Each access parses the text into a fresh IniFile, and setValue takes the changed text back;
 * the disk is not written until save. Objects on the same file do not see each other's changes,
 * and the last save wins.
 */
#include "platform/Registry.h"

#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pelm {

namespace {
const QString kValue = QStringLiteral("@");
} // namespace

Registry::Registry(const QString& file) : file_(file), text_(IniFile(file).text()) {}

QString Registry::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/PELM/registry.ini");
}

bool Registry::keyExists(const QString& key) const {
    IniFile ini;
    ini.setText(text_);
    return ini.sectionExists(key);
}

void Registry::createKey(const QString& key) {
    // An existing key keeps its value; writing unconditionally would reset it to empty.
    if (!keyExists(key))
        setValue(key, QString());
}

QString Registry::value(const QString& key) const {
    IniFile ini;
    ini.setText(text_);
    return ini.readString(key, kValue, QString());
}

void Registry::setValue(const QString& key, const QString& value) {
    IniFile ini;
    ini.setText(text_);
    // A value in quotes (an open command) keeps them: the writer protects it.
    ini.writeString(key, kValue, value);
    text_ = ini.text();
}

void Registry::save() const {
    QDir().mkpath(QFileInfo(file_).absolutePath());
    IniFile ini(file_);
    ini.setText(text_);
    QString error;
    if (!ini.save(&error))
        throw EInOutError(
            QStringLiteral("The file association could not be stored in %1: %2").arg(file_, error));
}

} // namespace pelm
