/*
 * Checks the update server for newer releases, downloads cabinets over HTTPS and unpacks them into
 * staging folders beside the files they are to replace. The running program replaces none of its
 * own files: it writes a shell script, leaves its path in App.PendingUpdateScript and closes the
 * window. StartPendingUpdateScript has to be called after that close to launch the script.
 * Progress goes through the callbacks of SelfUpdateHost, and results that outlive one check are
 * kept in App.
 */
#include "services/SelfUpdate.h"

#include "frame/AppState.h"
#include "frame/Download.h"
#include "frame/MMForm.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "services/OnlineServices.h"
#include "services/UpdateCheck.h"
#include "services/UpdateSelect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>

namespace pelm {

namespace {

// A relative name, joined to the program folder for the program itself. Plug-in rows append their
// index, so row 2 unpacks into ".pelm-update2" under the plug-ins folder.
const QString kStaging = QStringLiteral(".pelm-update");

QString ProgramFolder() {
    return App.ProgramDir.isEmpty() ? QCoreApplication::applicationDirPath() : App.ProgramDir;
}

bool FolderWritable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Writes the script into a new file of the private temporary folder that no
// one else made before.
QString WriteScript(UpdateScriptSpec spec) {
    // NewOnly makes the open fail when the name exists, and the next number is tried: if process
    // 4242 finds "-0" taken, it writes pelm-update-4242-1.sh. The name is joined to App.TempDir
    // without a separator, so that path must end in one. After 100 failures the result is empty,
    // which callers treat as an error.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = App.TempDir + QStringLiteral("pelm-update-%1-%2.sh")
                                               .arg(QCoreApplication::applicationPid())
                                               .arg(attempt);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            continue;
        }
        // The script's text is made from the spec, so its own path must be filled in first. The
        // spec is a copy, and the caller's stays unchanged.
        spec.script = path;
        const QByteArray text = UpdateScript(spec).toUtf8();
        // A full disk may show only when the buffer is flushed, so both steps are tested. A partly
        // written script is removed, since running it could leave an update half done.
        if (file.write(text) != text.size() || !file.flush()) {
            file.remove();
            return QString();
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        return path;
    }
    return QString();
}

// The update's progress: one text over the status bar and the progress bar,
// for as long as the check runs.
class UpdateStatus {
public:
    // Tying begin and end to the object's lifetime ends the progress display on every early return
    // of the check.
    explicit UpdateStatus(const SelfUpdateHost& host) : host_(host) { host_.beginProgress(); }
    ~UpdateStatus() { host_.endProgress(); }
    UpdateStatus(const UpdateStatus&) = delete;
    UpdateStatus& operator=(const UpdateStatus&) = delete;
    void show(const QString& text, int position) { host_.showProgress(text, position); }
    // A failed download: the status, and why in the log.
    void failed(const QString& why) {
        show(QStringLiteral("Failed to download...try again later"), 10);
        host_.addLogLine(QStringLiteral("Update: ") + why);
    }

private:
    const SelfUpdateHost& host_;
};

// Downloads `url` into `cabinet`, checks its sum and unpacks it into
// `staging` with `unpack`; the files unpacked, or empty after `status.failed`.
QStringList FetchCabinet(UpdateStatus& status, const QString& url, const QString& sha256,
                         qint64 size, const QString& cabinet, const QString& staging,
                         const ToolRunner& unpack) {
    if (!IsHttpsUrl(url)) {
        status.failed(QStringLiteral("%1 is no https address").arg(url));
        return {};
    }
    if (!DownloadFileHttps(url, cabinet, App.UpdateCAFile, CabinetDownloadLimit(size))) {
        status.failed(QStringLiteral("%1 could not be downloaded").arg(url));
        return {};
    }
    // The sum is compared before unpacking, so a cabinet that does not match never reaches the
    // unpacker. Either refusal takes the same path below, which deletes the cabinet and the
    // staging folder. On success both stay on disk for the script.
    QString refusal = Sha256Mismatch(cabinet, sha256);
    StagedFiles staged;
    if (refusal.isEmpty()) {
        staged = UnpackCabinet(cabinet, staging, unpack);
        refusal = staged.refusal;
    }
    if (!refusal.isEmpty()) {
        QFile::remove(cabinet);
        QDir(staging).removeRecursively();
        status.failed(refusal);
        return {};
    }
    return staged.names;
}

} // namespace

// Both arguments are kept as references, so the window and the host must outlive this object.
SelfUpdate::SelfUpdate(TMMForm& window, const SelfUpdateHost& host)
    : window_(window), host_(host) {}

void SelfUpdate::CheckForNewVersion(int Mode) {
    UpdateStatus status(host_);
    // The unpacking shows on the Log tab like every other tool run.
    const ToolRunner unpack = [this](const ToolCommand& command) {
        return host_.runTool(FramedRun(command, QStringLiteral("Starting cabextract process..."),
                                       QStringLiteral("cabextract finished")));
    };
    const QString host = UpdateHost();
    status.show(QStringLiteral("Connecting to ") + host, 1);
    const QString versionFile = App.AppDir + QStringLiteral("/pelmver.ini");
    const QString versionUrl = host + QStringLiteral("/pelmver.ini");
    if (!IsHttpsUrl(versionUrl) ||
        !DownloadFileHttps(versionUrl, versionFile, App.UpdateCAFile, kServiceDownloadLimit)) {
        status.show(QStringLiteral("Failed to connect...try again later"), 0);
        return;
    }
    status.show(QStringLiteral("Checking for new release..."), 2);
    // The installed version comes from pelm.ini, and a missing entry falls back to the running
    // program's number. Version text that is no number counts as 0.
    const IniFile settings(App.AppDir + QStringLiteral("/pelm.ini"));
    const VersionNumber running{host_.programVersion().toInt(), host_.programRelease().toInt()};
    const VersionFile offered = ReadVersionFile(IniFile(versionFile), running);
    const VersionNumber installed{
        settings.readInteger(QStringLiteral("Pelm"), QStringLiteral("Version"), running.Version),
        settings.readInteger(QStringLiteral("Pelm"), QStringLiteral("Release"), running.Release)};
    if (offered.Av == 1) {
        if (IsNewer(offered.Pelm, installed)) {
            // Kept in App rather than in a local, so the values remain after this check returns.
            // They are left untouched when nothing newer is offered.
            App.NewReleaseURL = offered.URL;
            App.NewReleaseSHA256 = offered.SHA256;
            App.NewReleaseSize = offered.Size;
        } else {
            status.show(QStringLiteral("No new Pelm version detected"), 5);
        }
    }

    if (Mode == 1) {
        if (App.NewReleaseURL.isEmpty()) {
            return;
        }
        status.show(QStringLiteral("Downloading newest Pelm Release... Please Wait"), 3);
        const QString folder = ProgramFolder();
        // Tested before the download, because the cabinet and the staging folder are both created
        // in this folder.
        if (!FolderWritable(folder)) {
            status.failed(QStringLiteral("the program folder %1 is not writable").arg(folder));
            return;
        }
        const QStringList files = FetchCabinet(
            status, App.NewReleaseURL, App.NewReleaseSHA256, App.NewReleaseSize,
            folder + QStringLiteral("/Pelm.cab"), folder + QLatin1Char('/') + kStaging, unpack);
        if (files.isEmpty()) {
            return;
        }
        status.show(QStringLiteral("Download done. Restarting Pelm!"), 10);
        UpdateVersion(files);
        return;
    }

    status.show(QStringLiteral("Checking for new program versions..."), 10);
    TForm61 dialog(&window_);
    const std::vector<aDownload> rows = PluginDownloadRows(offered, settings);
    // Items are added in the order of the rows, and the loop after the dialog relies on it: item i
    // is read back as rows[i].
    for (const aDownload& row : rows) {
        auto* item = new QListWidgetItem(row.Text, dialog.CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
        item->setData(kRowStateRole, row.State);
        item->setSizeHint(QSize(0, 16));
        if (!row.Checked) {
            status.show(QStringLiteral("Checking for new program versions..."), 5);
        }
    }
    dialog.SetColor(window_.Color);
    dialog.update();
    ShowModalForm(&dialog, dialog.windowTitle());

    const QString plugins = App.AppDir + QStringLiteral("/plugins");
    QDir().mkpath(plugins);
    UpdateScriptSpec spec;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (dialog.CheckListBox1->item(i)->checkState() != Qt::Checked) {
            continue;
        }
        const aDownload& row = rows[std::size_t(i)];
        status.show(QStringLiteral("Downloading newest ") + row.Name +
                        QStringLiteral(" Release... Please Wait"),
                    6);
        // The row index keeps the chosen plug-ins apart on disk. A row that fails is skipped and
        // the others go on.
        const QString cabinet = QStringLiteral("down%1.cab").arg(i);
        const QString staging = kStaging + QString::number(i);
        const QStringList files = FetchCabinet(status, row.URL, row.SHA256, row.Size,
                                               plugins + QLatin1Char('/') + cabinet,
                                               plugins + QLatin1Char('/') + staging, unpack);
        if (files.isEmpty()) {
            continue;
        }
        status.show(QStringLiteral("Download done. Installing prog...!"), 6);
        // Only names relative to the plug-ins folder are recorded; the folder itself goes into
        // spec.folder below.
        spec.staged.push_back({staging, files});
        spec.cabinets << cabinet;
    }
    // Nothing chosen or nothing fetched means no script, and the window stays open.
    if (spec.staged.empty()) {
        return;
    }
    spec.pid = QCoreApplication::applicationPid();
    spec.folder = plugins;
    spec.programUpdate = false;
    // The program is started from its own folder, which differs from the plug-ins folder the files
    // are moved into.
    spec.program = ProgramFolder() + QStringLiteral("/pelm");
    spec.appDir = App.AppDir;
    // Stored before the window closes, because the start after the close reads it. If writing
    // fails, the window stays open.
    App.PendingUpdateScript = WriteScript(spec);
    if (App.PendingUpdateScript.isEmpty()) {
        status.failed(QStringLiteral("the update script could not be written"));
        return;
    }
    window_.close();
}

void SelfUpdate::UpdateVersion(const QStringList& files) {
    UpdateScriptSpec spec;
    spec.pid = QCoreApplication::applicationPid();
    spec.folder = ProgramFolder();
    spec.staged.push_back({kStaging, files});
    spec.cabinets << QStringLiteral("Pelm.cab");
    if (host_.keepOldProgram()) {
        // Version "70" and release "3" give "pelm70_3". When no backup is wanted, the name is left
        // as the spec has it.
        spec.backupName = QStringLiteral("pelm") + host_.programVersion() + QLatin1Char('_') +
                          host_.programRelease();
    }
    spec.program = spec.folder + QStringLiteral("/pelm");
    spec.appDir = App.AppDir;
    App.PendingUpdateScript = WriteScript(spec);
    if (App.PendingUpdateScript.isEmpty()) {
        host_.addLogLine(QStringLiteral("Update: the update script could not be written"));
        return;
    }
    window_.close();
}

// Started once the window has closed: the script waits for this process.
void StartPendingUpdateScript() {
    // An empty path is the ordinary close with no update waiting.
    if (App.PendingUpdateScript.isEmpty()) {
        return;
    }
    UpdateScriptStarter()(App.PendingUpdateScript);
}

// Returns a reference to the one static function object, so assigning to the result replaces the
// starter for later calls. The path is passed as a single argument, which keeps spaces in it
// intact, and the detached shell goes on after this process ends.
std::function<void(const QString& script)>& UpdateScriptStarter() {
    static std::function<void(const QString&)> start = [](const QString& script) {
        QProcess::startDetached(QStringLiteral("/bin/sh"), {script}, App.TempDir);
    };
    return start;
}

} // namespace pelm
