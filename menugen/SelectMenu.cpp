#include "menugen/SelectMenu.h"
#include "menugen/ButtonReferences.h"
#include "menugen/MenuItemModel.h"
#include "menugen/MoviePanel.h"
#include "menugen/StillMotionMenu.h"
#include "menugen/ZoomFrames.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"
#include "production/AudioBatchJobs.h"
#include "production/MenuBatchJobs.h"
#include "production/StillStreamId.h"
#include "project/ChapterPlayer.h"
#include "project/Chapters.h"
#include "project/Menus.h"
#include "project/ProjectModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <memory>

namespace pelm {

namespace {

const QString kCaption = QStringLiteral("MenuGenerator Movie");

QString SeqDirOf(const QString& appDir) {
    return appDir + QStringLiteral("/seq/");
}
// A name as long as the run's folder (WorkFiles), before it is made.
QString RunFolderStandIn(const QString& appDir) {
    return SeqDirOf(appDir) + QStringLiteral("menu-XXXXXX/");
}
QString PageFile(const QString& seq) {
    return seq + QStringLiteral("seq-0000000.bmp");
}
QString MenuDirOf(const QString& appDir) {
    return appDir + QStringLiteral("/menues/");
}
QString StillPicture(const QString& seq, int i) {
    return seq + QStringLiteral("seq-%1a.bmp").arg(i);
}
QString StillStream(const QString& seq, int i) {
    return seq + QStringLiteral("seq-%1a.mpv").arg(i);
}
QString ZoomStream(const QString& seq, int k) {
    return seq + QStringLiteral("chapter%1.mpv").arg(k);
}
QString MenuFile(const QString& appDir, const QString& stem) {
    return MenuDirOf(appDir) + stem + QStringLiteral("a.mpg");
}
QString ZoomMenuFile(const QString& appDir, const QString& stem) {
    return MenuDirOf(appDir) + QStringLiteral("gsc") + stem + QStringLiteral(".mpg");
}

bool Made(const QString& file) {
    return QFileInfo(file).size() > 0;
}

// A name taken on disk: a file, a folder or a link, even one that leads
// nowhere (a write would follow it).
bool Taken(const QString& file) {
    const QFileInfo info(file);
    return info.exists() || info.isSymLink();
}

SelectMenuResult Refused(const QString& why) {
    SelectMenuResult r;
    r.message = why;
    return r;
}

QString NotMade(const QStringList& missing) {
    return QStringLiteral("The menu was not generated: these files were not made (see the Log "
                          "tab for the tools' output):\r\n") +
           missing.join(QStringLiteral("\r\n"));
}

void CopyOver(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        throw EInOutError(QStringLiteral("Cannot copy %1 to %2").arg(from, to));
    }
}

// The encoder's command for `jobs`, whose batch file goes into `batchDir`.
ToolCommand EncoderCommand(const SelectMenuSettings& s, const QString& batchDir, MenuBatchSet set,
                           const std::vector<MenuBatchNames>& jobs) {
    WriteBatchFile(BatchFileName(batchDir), EncodeBatchFile(MenuBatchFile(set, jobs)));
    return {s.encoder, BatchRunParameters(batchDir)};
}

// Each zoom movie's frames and batch file lie in a folder of their own, made
// for it, so that several movies can be encoded side by side.
const QString kZoomFolder = QStringLiteral("zoom-XXXXXX");

// The background sequence the editor chose, when its pictures are the
// background of the page.
SequenceMask ChosenSequence(const MenuGenState& state) {
    SequenceMask mask;
    mask.dir = state.SeqDir;
    mask.prefix = state.SeqPrefix;
    mask.firstName = state.SeqFirstName;
    mask.digits = state.SeqDigits;
    mask.ext = state.SeqExt;
    return mask;
}

} // namespace

void MarkSelectedItem(QImage& page, const pChapter& item, const QColor& colour) {
    const int left = item.XPos - 2;
    const int top = item.YPos - 2;
    const int right = item.XPos + item.PicWidth - 1; // excluded
    const int bottom = item.YPos + item.PicHeight - 1;
    // A three-pixel pen centred on the outline through the first and the
    // last column and row inside the rectangle.
    QPainter p(&page);
    const int w = right - left + 2;
    const int h = bottom - top + 2;
    p.fillRect(QRect(left - 1, top - 1, w, 3), colour);
    p.fillRect(QRect(left - 1, bottom - 2, w, 3), colour);
    p.fillRect(QRect(left - 1, top - 1, 3, h), colour);
    p.fillRect(QRect(right - 2, top - 1, 3, h), colour);
}

QString SelectionEntry(bool zoom, const QString& appDir, const QString& stem,
                       const QString& target) {
    return (zoom ? QStringLiteral("Z:") : QString()) + MenuFile(appDir, stem) +
           QStringLiteral("(") + target + QStringLiteral(")");
}

QHash<QString, QString> FreeMenuStems(const QString& appDir, const QStringList& references) {
    QHash<QString, QString> stems;
    QSet<QString> taken(references.begin(), references.end());
    for (const QString& reference : references) {
        if (stems.contains(reference)) {
            continue;
        }
        QString stem = reference;
        for (int n = 2; Taken(MenuFile(appDir, stem)) || Taken(ZoomMenuFile(appDir, stem)) ||
                        (stem != reference && taken.contains(stem));
             ++n) {
            stem = reference + QStringLiteral("_") + QString::number(n);
        }
        taken.insert(stem);
        stems.insert(reference, stem);
    }
    return stems;
}

// mplex reads -o as a printf format (to number the files of a split output).
QString StillMoveParams(const QString& target, const QString& source) {
    return QStringLiteral(" -f 7 -o ") + QuoteArgument(PrintfLiteral(target)) + QLatin1Char(' ') +
           QuoteArgument(source);
}

QString ZoomMuxParams(const QString& target, const QString& movie, const QString& sound) {
    return QStringLiteral(" -f 4 -o ") + QuoteArgument(PrintfLiteral(target)) + QLatin1Char(' ') +
           QuoteArgument(movie) + QLatin1Char(' ') + QuoteArgument(sound);
}

namespace {

class SelectMenuRun {
public:
    SelectMenuRun(MenuGenState& state, ProjectModel& project, const SelectMenuSettings& s,
                  MoviePanel& panel, const SelectMenuHost& host)
        : state_(state), project_(project), s_(s), panel_(panel), host_(host),
          seq_(RunFolderStandIn(s.appDir)), page_(PageFile(seq_)) {}

    // A run that adds no menu, however it ends, takes back the files it wrote
    // into the menu folder: nothing names them.
    SelectMenuResult run() {
        struct TakeBack {
            SelectMenuRun& run;
            bool keep = false;
            ~TakeBack() {
                if (!keep) {
                    run.removeWritten();
                }
            }
        } takeBack{*this};
        SelectMenuResult r = make();
        takeBack.keep = r.made;
        return r;
    }

private:
    SelectMenuResult make() {
        if (const QString why = refusal(); !why.isEmpty()) {
            return Refused(why);
        }
        // A folder of the run's own: no file of the user's, nor one that a
        // killed run left, is written over or read as a page.
        seq_ = work().folder(SeqDirOf(s_.appDir));
        page_ = PageFile(seq_);
        QDir().mkpath(MenuDirOf(s_.appDir));
        QStringList references;
        for (int index : items_) {
            references << state_.ChapterItems[size_t(index)].Reference;
        }
        // Another project's pages may lie there under the same names.
        stems_ = FreeMenuStems(s_.appDir, references);
        panel_.keepInFront();
        if (s_.chapterMode) {
            panel_.open(PlayerFileOf(*movie_->data(), s_.vfapi));
            showThumbnail(state_.ChapterItems[0]);
        }
        panel_.setProgress(0, s_.chapterLines * s_.frameCount);
        grabPass();
        stillPass();
        panel_.setCaption(kCaption);
        encodeStills();
        if (s_.mpeg2enc) {
            if (!stillFailures_.isEmpty()) {
                return Refused(NotMade(stillFailures_));
            }
        } else {
            if (const QStringList missing = missingOf(stillStreams()); !missing.isEmpty()) {
                return Refused(NotMade(missing));
            }
            movePass();
        }
        if (const QStringList missing = missingOf(menuFiles()); !missing.isEmpty()) {
            return Refused(NotMade(missing));
        }
        CopyOver(page_, seq_ + QStringLiteral("basepic.bmp"));
        if (s_.zoom) {
            const QStringList missing = zoomMovies();
            if (stoppedWithBreak_) {
                return Refused(QStringLiteral("The select menu was stopped with Break: nothing "
                                              "was added to the project."));
            }
            if (!missing.isEmpty()) {
                return Refused(NotMade(missing));
            }
        }
        SelectMenuResult r;
        r.made = true;
        r.node = addToProject();
        r.message = QStringLiteral("Your menu mpegs has been generated!");
        if (!s_.multiAudio) {
            r.message += QStringLiteral(
                "\r\nMultiplex your Audio to the generated mpv-Files and then you are finished!");
        }
        return r;
    }

    // ---- before anything is written

    QString refusal() {
        items_ = TakingPartItems(state_, s_.chapterLines, s_.look.page);
        if (items_.empty()) {
            return NoChapterPlacedMessage(s_.look.page);
        }
        // Each button's reference names its menu files and its page.
        if (QString why = PageButtonsRefusal(state_, items_, s_.look.page); !why.isEmpty()) {
            return why;
        }
        fps_ = MenuFrameRate(s_.tv, s_.ntscRate);
        movie_ = s_.movie ? s_.movie : project_.Tree.selected();
        if (s_.chapterMode) {
            const aDetail* d = movie_ ? movie_->data() : nullptr;
            if (!d || movie_->ImageIndex != imgMovie) {
                return QStringLiteral("Select the movie whose chapters the menu shows in the "
                                      "project tree first.");
            }
            if (items_.back() >= int(d->Chapters.size())) {
                return QStringLiteral("The movie has fewer chapters than the menu page shows: "
                                      "open the menu generator on the movie again.");
            }
        } else if (!movie_ || !movie_->parent() || project_.isRoot(movie_)) {
            return QStringLiteral("Select a track or menu under the disc in the project tree "
                                  "first: the generated menu is added beside it.");
        }
        if (s_.sequence) {
            SequenceMask mask = ChosenSequence(state_);
            if (ResolveSequence(mask)) {
                firstBackground_ = mask.dir + mask.firstName + mask.ext;
            }
        } else {
            firstBackground_ = state_.BackgroundFile;
        }
        // The batch file holds every name behind one length byte (the run's
        // folder is not made yet: a name of its length stands in).
        QStringList names{page_};
        for (int i : items_) {
            names << StillPicture(seq_, i + 1) << StillStream(seq_, i + 1);
            if (s_.zoom) {
                names << ZoomStream(seq_, i) << ZoomFrameFile(seq_ + kZoomFolder + u'/', 0);
            }
        }
        for (const QString& name : names) {
            if (QFile::encodeName(name).size() > kBatchMaxText) {
                return QStringLiteral("The encoder's batch file cannot hold names of more than "
                                      "%1 bytes: move the program folder to a shorter path.\r\n%2")
                    .arg(kBatchMaxText)
                    .arg(name);
            }
        }
        return QString();
    }

    QString stemOf(int index) const {
        return stems_.value(state_.ChapterItems[size_t(index)].Reference);
    }

    WorkFiles& work() { return s_.work ? *s_.work : ownWork_; }

    // The still pipeline's files of item `index`, in the work folder.
    StillJob stillJob(int index) const {
        const bool svcd = s_.disc == DiscType::Svcd;
        StillJob job;
        job.workDir = seq_;
        job.hiFrame = seq_ + QStringLiteral("hseq-%1a.jpg").arg(index + 1);
        job.loFrame = seq_ + QStringLiteral("lseq-%1a.jpg").arg(index + 1);
        job.hiStream =
            seq_ + QStringLiteral("hseq-%1a.%2").arg(index + 1).arg(svcd ? "m2v" : "m1v");
        job.loStream = seq_ + QStringLiteral("lseq-%1a.m1v").arg(index + 1);
        job.target = MenuFile(s_.appDir, stemOf(index));
        return job;
    }

    // ---- the page and its stills

    void showThumbnail(const pChapter& item) {
        panel_.setPanel(
            QSize(item.PicWidth, item.PicHeight),
            QRect(2, 2, std::max(1, item.PicWidth - 5), std::max(1, item.PicHeight - 5)));
    }

    void grabPass() {
        bool first = true;
        for (int index : items_) {
            const int i = index + 1;
            const pChapter& item = state_.ChapterItems[size_t(index)];
            if (s_.chapterMode) {
                showThumbnail(item);
                project_.CurDetail = movie_->data()->Chapters[size_t(index)].get();
                panel_.seek(FrameFromTime(project_.CurDetail->Seconds,
                                          project_.CurDetail->Milliseconds, fps_));
            } else {
                panel_.open(item.MpegFile);
                showThumbnail(item);
            }
            panel_.pump();
            panel_.step();
            panel_.pump();
            const PagePreview shown = RenderSelectMenuPage(state_, s_.look, panel_.grab(), page_,
                                                           first ? firstBackground_ : page_, index);
            first = false;
            if (host_.preview) {
                host_.preview(shown);
            }
            panel_.setCaption(QStringLiteral("%1 - Chapter %2 of %3 - 1 of %4")
                                  .arg(kCaption)
                                  .arg(i)
                                  .arg(s_.chapterLines)
                                  .arg(s_.frameCount));
            panel_.step();
            panel_.keepInFront();
            panel_.setProgress(s_.frameCount * (i - 1) + 1, s_.chapterLines * s_.frameCount);
            if (panel_.escapeHeld()) {
                panel_.setProgress(0, s_.chapterLines * s_.frameCount);
                break;
            }
        }
    }

    void stillPass() {
        panel_.endInFront();
        for (int index : items_) {
            QImage page = LoadToBitmap(page_);
            if (s_.selectFramed) {
                MarkSelectedItem(page, state_.ChapterItems[size_t(index)], s_.selectColor);
            }
            WriteBitmapFile(page, StillPicture(seq_, index + 1));
        }
    }

    void encodeStills() {
        if (s_.mpeg2enc) {
            encodeStillsWithMpeg2enc();
            return;
        }
        std::vector<MenuBatchNames> jobs;
        for (int index : items_) {
            jobs.push_back({StillPicture(seq_, index + 1), StillStream(seq_, index + 1)});
        }
        // Every page is a still, on PAL VCDs too: a motion frame of the
        // page is a blocky low-resolution picture.
        host_.run(EncoderCommand(s_, s_.tempDir, MenuBatchSetFor(true, s_.tv, s_.disc), jobs));
    }

    // Each page straight into its menu file, as every still menu is made.
    void encodeStillsWithMpeg2enc() {
        StillMenuOptions options = s_.still;
        options.tv = s_.tv;
        options.disc = s_.disc;
        stillFailures_.clear();
        for (int index : items_) {
            const StillJob job = stillJob(index);
            const QString target = job.target;
            writing(target);
            const StillResult r =
                EncodeStill(StillPicture(seq_, index + 1), options, s_.stillTools, job, host_.run);
            if (!r.ok && !stillFailures_.contains(QDir::toNativeSeparators(target))) {
                stillFailures_ << QDir::toNativeSeparators(target);
            }
        }
    }

    QStringList stillStreams() const {
        QStringList files;
        for (int index : items_) {
            files << StillStream(seq_, index + 1);
        }
        return files;
    }

    QStringList menuFiles() const {
        QStringList files;
        for (int index : items_) {
            const QString file = MenuFile(s_.appDir, stemOf(index));
            if (!files.contains(file)) {
                files << file;
            }
        }
        return files;
    }

    static QStringList missingOf(const QStringList& files) {
        QStringList missing;
        for (const QString& f : files) {
            if (!Made(f)) {
                missing << QDir::toNativeSeparators(f);
            }
        }
        return missing;
    }

    void movePass() {
        const int n = s_.chapterLines;
        panel_.setProgress(0, n + 1);
        for (int index : items_) {
            const QString source = StillStream(seq_, index + 1);
            const QString target = MenuFile(s_.appDir, stemOf(index));
            writing(target);
            if (s_.disc == DiscType::Svcd) {
                host_.run({s_.mplex, StillMoveParams(target, source)});
            } else {
                CopyStillWithStreamId(source, target);
            }
            panel_.setProgress(index + 1, n + 1);
            panel_.setProgress(0, n + 1);
        }
    }

    // ---- zoom movies

    // The zoom movie of item `k` with its frames in `frames`.
    ZoomJob zoomJob(int k, const QString& frames) {
        ZoomJob job;
        job.chapterIndex = k;
        job.baseFile = seq_ + QStringLiteral("basepic.bmp");
        job.seqDir = frames;
        job.fps = fps_;
        job.chapterLines = s_.chapterLines;
        if (s_.chapterMode) {
            job.movieFile = PlayerFileOf(*movie_->data(), s_.vfapi);
            project_.CurDetail = movie_->data()->Chapters[size_t(k)].get();
            job.startFrame =
                FrameFromTime(project_.CurDetail->Seconds, project_.CurDetail->Milliseconds, fps_);
        } else {
            job.movieFile = state_.ChapterItems[size_t(k)].MpegFile;
        }
        return job;
    }

    // The frames of each movie are made here while the movies made before are
    // encoded on the other cores; a movie's frames go once it is encoded.
    QStringList zoomMovies() {
        const MenuBatchSet set = MenuBatchSetFor(false, s_.tv, s_.disc);
        std::vector<std::unique_ptr<QTemporaryDir>> folders(items_.size());
        SideBySideRuns runs;
        runs.count = int(items_.size());
        runs.atOnce = s_.encodesAtOnce > 0 ? s_.encodesAtOnce : QThread::idealThreadCount();
        runs.prepare = [&](int n) {
            const int k = items_[size_t(n)];
            auto folder = std::make_unique<QTemporaryDir>(seq_ + kZoomFolder);
            if (!folder->isValid()) {
                throw EInOutError(QStringLiteral("Cannot make a folder for the zoom frames in "
                                                 "%1: %2")
                                      .arg(seq_, folder->errorString()));
            }
            const QString frames = folder->path() + u'/';
            folders[size_t(n)] = std::move(folder);
            MakeZoom(state_, s_.look, zoomJob(k, frames), panel_, host_.preview);
            return EncoderCommand(s_, frames, set,
                                  {{ZoomFrameFile(frames, 0), ZoomStream(seq_, k)}});
        };
        runs.ended = [&](int n, const ToolRunResult&) { folders[size_t(n)].reset(); };
        const std::vector<ToolRunResult> results = host_.runSideBySide(runs);
        QStringList made;
        for (size_t n = 0; n < results.size(); ++n) {
            if (results[n].aborted) {
                stoppedWithBreak_ = true;
                return {};
            }
            made << ZoomStream(seq_, items_[n]);
        }
        if (QStringList missing = missingOf(made); !missing.isEmpty()) {
            return missing;
        }
        QStringList zoomFiles;
        if (s_.disc != DiscType::Svcd) {
            // The encoder made a VCD program stream: it is the zoom movie.
            for (int k : items_) {
                const QString target = ZoomMenuFile(s_.appDir, stemOf(k));
                writing(target);
                CopyOver(ZoomStream(seq_, k), target);
                zoomFiles << target;
            }
        } else if (s_.multiAudio) {
            const QString sound = s_.appDir + QStringLiteral("/chapter.mp2");
            if (!Made(sound)) {
                writing(sound);
                makeChapterSound(sound);
            }
            for (int k : items_) {
                const QString target = ZoomMenuFile(s_.appDir, stemOf(k));
                writing(target);
                host_.run({s_.mplex, ZoomMuxParams(target, ZoomStream(seq_, k), sound)});
                zoomFiles << target;
            }
        }
        return missingOf(zoomFiles);
    }

    // The sound the zoom movies are multiplexed with: silence as long as a
    // zoom movie, made once.
    void makeChapterSound(const QString& sound) {
        const int seconds =
            int(std::ceil(PlanZoom(state_.ChapterItems[0], fps_, s_.look.size).frames() / fps_));
        host_.run({s_.ffmpeg, QStringLiteral("-nostdin -y -f lavfi -i anullsrc=r=44100:cl=stereo "
                                             "-t %1 -c:a mp2 -b:a 224k %2")
                                  .arg(seconds)
                                  .arg(QuoteArgument(sound))});
    }

    // ---- the project

    TreeNode* addToProject() {
        SelectPageAdd page;
        page.movie = movie_;
        page.chapterMode = s_.chapterMode;
        for (int index : items_) {
            page.buttons.push_back({index, state_.ChapterItems[size_t(index)].Reference});
        }
        page.entry = [this](const QString& reference, const QString& target) {
            return SelectionEntry(s_.zoom, s_.appDir, stems_.value(reference), target);
        };
        // The earlier make's pages stay: a project saved apart from this one
        // may name them, and no project knows the others.
        return AddGeneratedSelectMenu(project_, page).node;
    }

    // ---- what the run wrote outside its work folder

    // Notes `file` as this run's before a tool or copy writes it. Its name
    // was free when the run began (FreeMenuStems); one taken since then is
    // not this run's to take back.
    void writing(const QString& file) {
        if (!Taken(file) && !written_.contains(file)) {
            written_ << file;
        }
    }

    void removeWritten() {
        for (const QString& file : written_) {
            const QFileInfo info(file);
            if (info.isFile() && !info.isSymLink()) {
                QFile::remove(file);
            }
        }
        written_.clear();
    }

    MenuGenState& state_;
    ProjectModel& project_;
    const SelectMenuSettings& s_;
    MoviePanel& panel_;
    const SelectMenuHost& host_;
    QString seq_;  // the run's own folder, in the generator's work folder
    QString page_; // the page with every thumbnail, unmarked
    std::vector<int> items_;
    double fps_ = 25;
    TreeNode* movie_ = nullptr; // the selected node
    QString firstBackground_;
    QHash<QString, QString> stems_; // reference -> name of its menu files
    QStringList stillFailures_;     // menu files the still pipeline did not make
    bool stoppedWithBreak_ = false; // Break ended the zoom movies' encodes
    QStringList written_;           // files this run made outside its work folder
    WorkFiles ownWork_;
};

} // namespace

SelectMenuResult CreateSelectMenu(MenuGenState& state, ProjectModel& project,
                                  const SelectMenuSettings& settings, MoviePanel& panel,
                                  const SelectMenuHost& host) {
    return SelectMenuRun(state, project, settings, panel, host).run();
}

} // namespace pelm
