/*
 * Works out what an update offers, vets what was fetched and writes the script that installs it.
 * ReadVersionFile fills a VersionFile, and PluginDownloadRows sets its available plug-ins beside
 * the versions in the settings. IsHttpsUrl, CabinetDownloadLimit and Sha256Mismatch serve the
 * download; CheckStagedFiles judges the folder a cabinet was unpacked into. UpdateScript only
 * returns text, so nothing is replaced until a shell runs it.
 */
#include "services/UpdateCheck.h"

#include "platform/IniFile.h"
#include "platform/StrUtils.h"
#include "services/OnlineLists.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace pelm {

namespace {

const QString kNil = QStringLiteral("NIL");

QString VersionText(const VersionNumber& v) {
    return QStringLiteral("Version %1.%2").arg(v.Version).arg(v.Release);
}

} // namespace

// The release counts only between equal versions: 3.0 is newer than 2.9, though its release is
// smaller.
bool IsNewer(const VersionNumber& offered, const VersionNumber& installed) {
    return offered.Version > installed.Version ||
           (offered.Version == installed.Version && offered.Release > installed.Release);
}

namespace {

// A size in bytes as the version file states it; 0 for anything else.
qint64 StatedSize(const QString& text) {
    bool ok = false;
    // "64 MB", a negative number or one too large for 64 bits ends as 0, which means not stated.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

qint64 CabinetDownloadLimit(qint64 statedSize) {
    return statedSize > 0 ? statedSize : kUnstatedCabinetLimit;
}

VersionFile ReadVersionFile(const IniFile& ini, const VersionNumber& running) {
    const QString pelm = QStringLiteral("Pelm");
    const QString plugins = QStringLiteral("Plugins");
    VersionFile f;
    // With the running version as default, a file without these keys offers nothing newer.
    f.Pelm.Version = ini.readInteger(pelm, QStringLiteral("Ver"), running.Version);
    f.Pelm.Release = ini.readInteger(pelm, QStringLiteral("Rel"), running.Release);
    f.Av = ini.readInteger(pelm, QStringLiteral("Av"), 0);
    f.URL = ini.readString(pelm, QStringLiteral("URL"), kNil);
    f.SHA256 = ini.readString(pelm, QStringLiteral("SHA256"), QString());
    f.Size = StatedSize(ini.readString(pelm, QStringLiteral("Size"), QString()));
    // The numbers must run from 1 without a gap: with Plugin1 and Plugin3 but no Plugin2, only the
    // first is read.
    for (int n = 1;; ++n) {
        const QString i = QString::number(n);
        OfferedPlugin p;
        p.Name = ini.readString(plugins, QStringLiteral("Plugin") + i, kNil);
        if (p.Name == kNil) {
            break;
        }
        p.Offered.Version = ini.readInteger(plugins, QStringLiteral("Ver") + i, 0);
        p.Offered.Release = ini.readInteger(plugins, QStringLiteral("Rel") + i, 0);
        p.Ava = ini.readInteger(plugins, QStringLiteral("Ava") + i, 0);
        p.URL = ini.readString(plugins, QStringLiteral("URL") + i, kNil);
        p.SHA256 = ini.readString(plugins, QStringLiteral("SHA256") + i, QString());
        p.Size = StatedSize(ini.readString(plugins, QStringLiteral("Size") + i, QString()));
        f.Plugins.push_back(std::move(p));
    }
    return f;
}

VersionNumber InstalledPluginVersion(const IniFile& settings, const QString& name) {
    return {settings.readInteger(name, QStringLiteral("Version"), 0),
            settings.readInteger(name, QStringLiteral("Release"), 0)};
}

std::vector<aDownload> PluginDownloadRows(const VersionFile& file, const IniFile& settings) {
    std::vector<aDownload> rows;
    const QChar tab(9);
    for (const OfferedPlugin& p : file.Plugins) {
        if (p.Ava != 1) {
            continue;
        }
        const VersionNumber installed = InstalledPluginVersion(settings, p.Name);
        aDownload row;
        row.URL = p.URL;
        row.SHA256 = p.SHA256;
        row.Size = p.Size;
        row.Name = p.Name;
        // The closing tab matters, since the row delegate draws only fields that a tab ends.
        row.Text = p.Name + tab + VersionText(installed) + tab + VersionText(p.Offered) + tab;
        // A plug-in without a section in the settings counts as 0.0, so an offered 1.0 starts out
        // checked.
        row.Checked = IsNewer(p.Offered, installed);
        row.State = row.Checked ? kNewerRowColour : kCurrentRowColour;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool IsHttpsUrl(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !u.host().isEmpty();
}

QString FileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty file still hashes to 64 digits, so an empty result can only mean a failed open or
    // read.
    if (!hash.addData(&f)) {
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString Sha256Mismatch(const QString& path, const QString& expected) {
    const QString want = expected.trimmed().toLower();
    // SHA-256 has 32 bytes, hence 64 hex digits; a missing or cut sum is refused here, before the
    // file is read.
    if (want.size() != 64) {
        return QStringLiteral("the version file gives no SHA-256 for %1").arg(path);
    }
    const QString got = FileSha256(path);
    if (got.isEmpty()) {
        return QStringLiteral("%1 cannot be read").arg(path);
    }
    if (got != want) {
        return QStringLiteral("the SHA-256 of %1 is %2, the version file gives %3")
            .arg(path, got, want);
    }
    return QString();
}

StagedFiles CheckStagedFiles(const QString& folder) {
    StagedFiles out;
    // Hidden and System bring in dot files, broken links and sockets, which would otherwise go
    // unnoticed.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries) {
        // isFile() follows links, so a link to a regular file has to be caught by isSymLink().
        if (e.isSymLink() || !e.isFile() || !IsPlainFileName(e.fileName())) {
            out.refusal =
                QStringLiteral("the cabinet holds %1, which is no plain file").arg(e.fileName());
            out.names.clear();
            return out;
        }
        out.names << e.fileName();
    }
    if (out.names.isEmpty()) {
        out.refusal = QStringLiteral("the cabinet holds no file");
    }
    return out;
}

QString UpdateScript(const UpdateScriptSpec& s) {
    QStringList l;
    l << QStringLiteral("#!/bin/sh");
    l << QStringLiteral("cd ") + ShellQuote(s.folder) + QStringLiteral(" || exit 1");
    // Nothing is replaced while PELM still runs: its libraries are in use.
    l << QStringLiteral("waited=0");
    // kill -0 sends no signal and only tests that the process exists. With a limit of 60 the
    // script sleeps 60 times and exits on the 61st pass.
    l << QStringLiteral("while kill -0 %1 2>/dev/null; do").arg(s.pid);
    l << QStringLiteral("  waited=$((waited + 1))");
    l << QStringLiteral("  [ \"$waited\" -gt %1 ] && exit 1").arg(s.waitSeconds);
    l << QStringLiteral("  sleep 1");
    l << QStringLiteral("done");
    // The copy comes before the moves so that it holds the old program; if it fails, nothing has
    // been replaced.
    if (!s.backupName.isEmpty()) {
        l << QStringLiteral("cp -p pelm ") + ShellQuote(s.backupName) +
                 QStringLiteral(" || exit 1");
    }
    for (const UpdateScriptSpec::Staged& staged : s.staged) {
        for (const QString& name : staged.files) {
            l << QStringLiteral("mv -f ") + ShellQuote(staged.folder + QLatin1Char('/') + name) +
                     QLatin1Char(' ') + ShellQuote(name) + QStringLiteral(" || exit 1");
        }
        // rmdir takes only an empty folder, and its failure does not stop the script.
        l << QStringLiteral("rmdir ") + ShellQuote(staged.folder);
    }
    if (s.programUpdate) {
        l << QStringLiteral("chmod +x pelm");
    }
    for (const QString& cabinet : s.cabinets) {
        l << QStringLiteral("rm -f ") + ShellQuote(cabinet);
    }
    // The & sends the whole line, cd included, to a background subshell, so the script goes on in
    // its own folder and can delete itself while the program runs.
    l << QStringLiteral("cd ") + ShellQuote(s.appDir) + QStringLiteral(" && nohup ") +
             ShellQuote(s.program) + QStringLiteral(" >/dev/null 2>&1 &");
    l << QStringLiteral("rm -f ") + ShellQuote(s.script);
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pelm
