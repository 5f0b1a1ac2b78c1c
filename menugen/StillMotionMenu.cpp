#include "menugen/StillMotionMenu.h"

#include "menugen/FrameFiles.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "production/AudioBatchJobs.h"
#include "production/MenuBatchJobs.h"
#include "production/Multiplex.h"
#include "production/StillStreamId.h"
#include "project/Menus.h"
#include "project/ProjectModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>

namespace pelm {

namespace {

const QString kStillGenerated = QStringLiteral("Menu Still has been generated!");
const QString kCaption = QStringLiteral("MenuGeneration");

bool Made(const QString& file) {
    return QFileInfo(file).size() > 0;
}

// The menu was not made: the user hears which file is missing, nothing is added.
void ReportMissing(const QString& file, const QString& what) {
    MessageBox(QStringLiteral("%1 was not made: %2 is missing or empty. The tool's messages are "
                              "on the Log tab; nothing was added to the project.")
                   .arg(what, file),
               kCaption, pbOk, PromptIcon::Warning);
}

// Files that need not exist yet, compared by their full names.
bool SameFile(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString Mpg(const QString& file) {
    return ChangeFileExt(file, QStringLiteral(".mpg"));
}

// Where an encoder writes a stream from which the menu file `menu` is made
// afterwards: the chosen name, unless that is the menu file itself.
QString StreamFor(const QString& out, const QString& menu, const QString& tempDir,
                  const QString& workName) {
    return SameFile(out, menu) ? tempDir + workName : out;
}

// Frame layers composed and written on other cores while the movie steps on
// (see StillMotionMenu.h for why the generator keeps this pool).
// Each layer is handed over with its own picture and runs once; the layers of
// one pass over the frames belong to different frames, so they need no order
// among themselves. finish() waits for all of them, so a pass that reads the
// layer files of the passes before starts after those are written. Only a
// few layers wait at any time, so the memory stays the same however long the
// menu is. A layer that fails gives its error at the next add() or finish(),
// the first failed layer's error first.
class LayerQueue {
public:
    LayerQueue() {
        // A few cores keep up with the movie; the rest stay with the
        // encoders and whatever else the machine runs.
        const int cores = std::clamp(QThread::idealThreadCount(), 1, 4);
        pool_.setMaxThreadCount(cores);
        limit_ = size_t(2 * cores);
    }
    ~LayerQueue() { pool_.waitForDone(); }
    LayerQueue(const LayerQueue&) = delete;
    LayerQueue& operator=(const LayerQueue&) = delete;

    void add(std::function<void()> layer) {
        while (pending_.size() >= limit_) {
            takeOldest();
        }
        auto task = std::make_shared<std::packaged_task<void()>>(std::move(layer));
        pending_.push_back(task->get_future());
        pool_.start([task] { (*task)(); });
    }

    void finish() {
        while (!pending_.empty()) {
            takeOldest();
        }
    }

private:
    void takeOldest() {
        std::future<void> oldest = std::move(pending_.front());
        pending_.pop_front();
        oldest.get();
    }

    QThreadPool pool_;
    std::deque<std::future<void>> pending_;
    size_t limit_ = 2;
};

class Worker {
public:
    Worker(MenuGenState& s, const StillMotionSettings& c, StillMotionHost& h)
        : state(s), set(c), host(h), seqFolder(c.appDir + QStringLiteral("/seq/")) {}

    void run() {
        if (state.SeqDir.isEmpty()) {
            state.SeqDir = seqFolder;
        }
        if (state.SeqPrefix.isEmpty()) {
            state.SeqPrefix = QStringLiteral("seq-");
        }
        N = StrToInt(set.frameCountText);
        P = StrToInt(set.plusFramesText);
        if (set.stillMenuMode != 0) {
            stillMode();
        } else if (!motionFrames()) {
            return;
        }
        encode();
        host.showGenerator();
        host.progress(0, 1);
    }

private:
    // ---- motion mode: the frames -----------------------------------------

    bool motionFrames() {
        if (N < 1 || P < 0 || qint64(N) + P - 1 > kMaxFrameNo) {
            MessageBox(QStringLiteral("A menu needs at least 1 frame and at most %1 frames with "
                                      "the copies of the last one; set \"Frames\" and the "
                                      "copies in the menu type dialog.")
                           .arg(kMaxFrameNo + 1),
                       QStringLiteral("Frames"), pbOk, PromptIcon::Warning);
            return false;
        }
        if (PlanMenuFrames(state, set.lines, set.view.page, 1).items.empty()) {
            MessageBox(NoChapterPlacedMessage(set.view.page), QStringLiteral("Create Menu"), pbOk,
                       PromptIcon::Warning);
            return false;
        }
        host.showMovieWindow();
        const pChapter& first = state.ChapterItems[0];
        if (set.chapterMode) {
            const bool pal = set.view.disc.tv == TvSystem::Pal;
            const int least = pal ? 100 : 120;
            if (N > 1 && N < least &&
                MessageBox(QStringLiteral("Motion Menu has to be 4 secs at least (>%1 frames). "
                                          "Still want to continue?")
                               .arg(least),
                           QStringLiteral("Frames"), pbYesNo, PromptIcon::Question) != pbYes) {
                return false;
            }
            host.setPanelSize(first.PicWidth, first.PicHeight);
            if (!openMovie(set.movieFile, first)) {
                return false;
            }
        }
        const MenuFramePlan plan = PlanMenuFrames(state, set.lines, set.view.page, N);
        // A folder of the run's own: no file of the user's, nor one that a
        // killed run left, is written over or read as one of its frames.
        seqDir = work.folder(seqFolder);
        inFront(true);
        // The layers composed on other cores read the page as it is now,
        // whatever the window does while the movie steps.
        page = state;
        composed.assign(size_t(N), {});
        delivered.assign(size_t(N), false);
        host.progress(0, std::max(1, set.lines * N));
        host.player().setStepSize(1);
        bool escaped = false;
        for (int index : plan.items) {
            const pChapter& item = state.ChapterItems[size_t(index)];
            host.setPanelSize(item.PicWidth, item.PicHeight);
            if (set.chapterMode) {
                host.player().setDisplayRect(QRect(2, 2, item.PicWidth - 5, item.PicHeight - 5));
            } else if (!openMovie(item.MpegFile, item)) {
                inFront(false);
                return false;
            }
            const ItemSeek seek = SeekForItem(item.FrameNo);
            host.player().seek(seek.seekTo);
            host.pumpEvents();
            for (int k = 0; k < seek.steps; ++k) {
                host.player().step();
            }
            inFront(true);
            escaped = frameLoop(plan, index, item);
            // The next item's layers read this item's layer files.
            layers_.finish();
            if (escaped) {
                break;
            }
        }
        finishFrames();
        host.progress(std::max(1, set.lines * N), std::max(1, set.lines * N));
        host.setMovieCaption(QStringLiteral("MenuGenerator Movie"));
        inFront(false);
        copyLastFrame();
        out = host.chooseMenuFile(set.addAsMenu);
        if (out.isEmpty()) {
            host.showGenerator();
            host.progress(0, 1);
            return false;
        }
        in = set.view.saveAlsoBmp ? frameFile(0, QStringLiteral(".bmp"))
             : (N == 1 && set.view.disc.disc != DiscType::Svcd)
                 ? seqDir + QStringLiteral("lseq-") + PadFrameNo(0) + QStringLiteral(".jpg")
                 : frameFile(0, QStringLiteral(".jpg"));
        return true;
    }

    bool openMovie(const QString& file, const pChapter& item) {
        MediaPlayer& player = host.player();
        if (!player.open(file)) {
            MessageBox(QStringLiteral("The movie %1 cannot be shown: %2. No menu was made.")
                           .arg(file, player.errorMessage()),
                       QStringLiteral("MenuGenerator Movie"), pbOk, PromptIcon::Warning);
            return false;
        }
        player.setStepSize(1);
        player.setDisplayRect(QRect(2, 2, item.PicWidth - 5, item.PicHeight - 5));
        return true;
    }

    // True when Escape ended the composing.
    bool frameLoop(const MenuFramePlan& plan, int index, const pChapter& item) {
        const int lines = std::max(1, set.lines);
        for (int f = 0; f < N; ++f) {
            host.pumpEvents();
            const std::vector<int>& layers = plan.frames[size_t(f)];
            if (std::find(layers.begin(), layers.end(), index) != layers.end()) {
                MenuFrameCall call;
                call.outFile = frameFile(f, QStringLiteral(".bmp"));
                call.background = background(f);
                call.earlier = composed[size_t(f)];
                call.firstFrame = f == item.FromFrame - 1;
                call.frameIndex = f;
                call.frameCount = N;
                call.itemIndex = index;
                call.delivers = layers.back() == index;
                ComposedFrame frame;
                frame.grab = GrabMenuItem(item, host.grabPanel());
                frame.grabRect = MenuItemPlace(item);
                layers_.add([this, call, grab = frame.grab] {
                    ComposeMenuLayer(page, set.view, grab, call, pictures);
                });
                composed[size_t(f)].push_back(index);
                delivered[size_t(f)] = delivered[size_t(f)] || call.delivers;
                if (!frame.grab.isNull()) {
                    state.PageBitmap = frame.grab;
                }
                if (call.firstFrame) {
                    host.preview(frame, item);
                }
            }
            host.setMovieCaption(MenuMovieCaption(index + 1, set.lines, f, set.frameCountText));
            host.player().step();
            inFront(true);
            host.progress(N * index + f + 1, lines * N);
            if (host.escapeDown()) {
                host.progress(0, lines * N);
                return true;
            }
        }
        return false;
    }

    // Frames that no item finished (none shows in them, or Escape came first)
    // get their last layer now, so that the sequence has no gap.
    void finishFrames() {
        for (int f = 0; f < N; ++f) {
            if (delivered[size_t(f)]) {
                continue;
            }
            MenuFrameCall call;
            call.outFile = frameFile(f, QStringLiteral(".bmp"));
            call.background = background(f);
            call.earlier = composed[size_t(f)];
            call.frameIndex = f;
            call.frameCount = N;
            call.delivers = true;
            layers_.add(
                [this, call] { ComposeMenuLayer(page, set.view, QImage(), call, pictures); });
            delivered[size_t(f)] = true;
            host.pumpEvents();
        }
        layers_.finish();
    }

    QString background(int f) const {
        if (!set.sequence) {
            return state.BackgroundFile;
        }
        return state.SeqDir + state.SeqPrefix +
               QStringLiteral("%1").arg(f, std::max(0, state.SeqDigits), 10, QLatin1Char('0')) +
               state.SeqExt;
    }

    QString frameFile(int f, const QString& ext) const {
        return seqDir + QStringLiteral("seq-") + PadFrameNo(f) + ext;
    }

    void copyLastFrame() {
        if (P <= 0) {
            return;
        }
        const int k = N - 1;
        QStringList sources;
        if (set.view.saveAlsoBmp) {
            sources << frameFile(k, QStringLiteral(".bmp"));
        }
        for (const DeliveryFile& d :
             DeliveryFiles(frameFile(k, QStringLiteral(".bmp")), N == 1, set.view.disc)) {
            sources << d.fileName;
        }
        host.progress(0, P);
        for (int j = 1; j <= P; ++j) {
            for (const QString& source : sources) {
                // A frame in the run's own folder: no file of the user's.
                const QString target =
                    source.left(source.size() - 11) + PadFrameNo(k + j) + source.right(4);
                QFile::remove(target);
                if (!QFile::copy(source, target)) {
                    throw EInOutError(QStringLiteral("The frame %1 could not be copied to %2.")
                                          .arg(source, target));
                }
            }
            host.progress(j, P);
        }
        host.progress(0, P);
    }

    // ---- still mode -------------------------------------------------------

    void stillMode() {
        N = 1;
        const QImage page = StillMenuPage(state, set.view, pictures);
        const QString picture = ChangeFileExt(set.stillFileName, QStringLiteral(".bmp"));
        WriteFileAtomically(picture, [&](const QString& part) { return page.save(part, "BMP"); });
        if (TreeNode* node = workNode(); node && node->data()) {
            node->data()->PictureFile = picture;
        }
        out = ChangeFileExt(set.stillFileName, QStringLiteral(".mpv"));
        in = picture;
    }

    // ---- encoding ----------------------------------------------------------

    bool svcd() const { return set.view.disc.disc == DiscType::Svcd; }

    void encode() {
        if (set.mpeg2enc) {
            if (set.stillMenuMode != 0) {
                stillModeMpeg2enc();
            } else if (N == 1) {
                stillMpeg2enc();
            } else {
                motionMpeg2enc();
            }
            return;
        }
        tmpgenc();
    }

    QStringList references() const {
        QStringList r;
        for (int i = 0; i < std::min(set.lines, kMenuItems); ++i) {
            r << state.ChapterItems[size_t(i)].Reference;
        }
        return r;
    }

    // The menu joins the project with one selection per line of the chapter
    // list, and the chapters come back to it.
    void addWithReferences(int still, const QString& menu) {
        TreeNode* s = workNode();
        TreeNode* node = host.addMenu(still, menu);
        if (node != nullptr) {
            comeBackTo(s, node);
        }
        AnnounceGeneratedMenu(node, references());
    }

    // Every item under `s`, the node the menu was made from (its chapters),
    // returns to the menu `node`: the disc writes no keys for a movie, so
    // without these Returns no player would reach a menu made under it. `s`
    // is selected again.
    void comeBackTo(TreeNode* s, TreeNode* node) {
        if (s == nullptr || s == node || node->data() == nullptr) {
            return;
        }
        for (int c = 0; c < s->count(); ++c) {
            if (aDetail* d = s->child(c)->data(); d && s->child(c) != node) {
                d->Return = node->data()->SelectionId;
            }
        }
        host.project().Tree.select(s);
    }

    // Motion mode, mpeg2enc: the frames become the menu on the Log tab.
    void motionMpeg2enc() {
        const QString audio = set.menuWithAudio ? set.menuAudioFile : QString();
        const MotionMenuJob job =
            PlanMotionMenu(FindStillTools(), seqDir, set.tempDir, out, set.view.disc.tv,
                           set.view.disc.disc, set.motionSize, audio);
        if (host.encodeMotionMenu(job, N + P) && set.addAsMenu) {
            addWithReferences(0, job.menu);
        }
    }

    bool run(const ToolCommand& c) { return host.runTool(c).started; }
    ToolRunner runner() {
        return [this](const ToolCommand& c) { return host.runTool(c); };
    }

    // Motion mode, one frame, mpeg2enc: the frame just composed goes through
    // the pipeline of every still menu.
    void stillMpeg2enc() {
        StillJob job;
        job.workDir = set.tempDir;
        job.target = Mpg(out);
        if (svcd()) {
            job.hiStream = set.tempDir + QStringLiteral("still.m2v");
            job.hiFrame = seqDir + QStringLiteral("seq-%0.7d.jpg");
        } else {
            job.hiStream = set.tempDir + QStringLiteral("stillh.m1v");
            job.loStream = set.tempDir + QStringLiteral("stilll.m1v");
            job.hiFrame = seqDir + QStringLiteral("hseq-%0.7d.jpg");
            job.loFrame = seqDir + QStringLiteral("lseq-%0.7d.jpg");
        }
        const StillResult r = EncodeStillFrames(set.view.disc, FindStillTools(), job, runner());
        if (!r.ok || !Made(job.target)) {
            ReportMissing(job.target, QStringLiteral("The still menu"));
            return;
        }
        addWithReferences(1, job.target);
    }

    // Still mode, mpeg2enc: the page just drawn becomes the item's still menu.
    void stillModeMpeg2enc() {
        const QString menu = Mpg(out);
        const StillResult r =
            PictureToMPEG2Enc(in, menu, set.view.disc, FindStillTools(), runner());
        if (!r.ok || !Made(menu)) {
            ReportMissing(menu, QStringLiteral("The still menu"));
            return;
        }
        stillHandOver(menu);
    }

    void tmpgenc() {
        const bool still = N == 1;
        const bool withAudio = !still && set.menuWithAudio && !set.menuAudioFile.isEmpty();
        const QString menu = Mpg(out);
        // A stream that becomes the menu file afterwards must not be written
        // under the menu file's own name.
        const QString stream = (still || withAudio)
                                   ? StreamFor(out, menu, set.tempDir, QStringLiteral("menu.mpv"))
                                   : out;
        const MenuBatchSet batchSet = MenuBatchSetFor(still, set.view.disc.tv, set.view.disc.disc);
        WriteBatchFile(BatchFileName(set.tempDir),
                       EncodeBatchFile(MenuBatchFile(batchSet, {{in, stream}})));
        QFile::remove(stream);
        host.runEncoder(set.encoder, BatchRunParameters(set.tempDir));
        if (!Made(stream)) {
            ReportMissing(stream, QStringLiteral("The encoded menu"));
            return;
        }
        if (withAudio) {
            motionAudio(stream, menu);
            return;
        }
        if (!still) {
            return; // a motion menu without audio stays the encoded file
        }
        QFile::remove(menu);
        if (svcd()) {
            run(MultiplexerRun(FindStillTools(), "7", menu, {stream}));
        } else {
            CopyStillWithStreamId(stream, menu);
        }
        if (!Made(menu)) {
            ReportMissing(menu, QStringLiteral("The still menu"));
            return;
        }
        stillHandOver(menu);
    }

    void motionAudio(const QString& stream, const QString& menu) {
        const StillTools tools = FindStillTools();
        QString video = stream;
        if (!svcd()) {
            // The encoder wrote a VCD program stream; mplex takes only its video.
            video = set.tempDir + QStringLiteral("menu.m1v");
            QFile::remove(video);
            run({QStringLiteral("bbDMUX"), BbdmuxParams(stream, kVideoStreamId, video)});
            if (!Made(video)) {
                ReportMissing(video, QStringLiteral("The menu's video"));
                return;
            }
        }
        QFile::remove(menu);
        run(MultiplexerRun(tools, svcd() ? "4" : "1", menu, {video, set.menuAudioFile}));
        if (!Made(menu)) {
            ReportMissing(menu, QStringLiteral("The menu"));
            return;
        }
        if (!set.addAsMenu) {
            return;
        }
        addWithReferences(0, menu);
    }

    void stillHandOver(const QString& menu) {
        if (set.stillMenuMode == 0) {
            TreeNode* s = workNode();
            TreeNode* node = host.addMenu(1, menu);
            if (node == nullptr) {
                return;
            }
            SelectMenuTargets(*node, references());
            comeBackTo(s, node);
        } else if (TreeNode* node = workNode(); node && node->data()) {
            for (int i = 0; i < std::clamp(state.TextCount, 0, kMenuItems); ++i) {
                const pTexte& t = state.TextItems[size_t(i)];
                if (t.Visible && !t.Reference.isEmpty()) {
                    node->data()->setSelect(i + 1, t.Reference);
                }
            }
        }
        MessageBox(kStillGenerated, kCaption, pbOk, PromptIcon::Information);
    }

    TreeNode* workNode() const { return set.node ? set.node : host.project().Tree.selected(); }

    void inFront(bool on) {
        if (set.alwaysInFront) {
            host.alwaysInFront(on);
        }
    }

    MenuGenState& state;
    const StillMotionSettings& set;
    StillMotionHost& host;
    const QString seqFolder; // the generator's work folder, AppDir/seq/
    QString seqDir;          // the run's own folder in it, where its frames go
    WorkFiles ownWork;
    WorkFiles& work = set.work ? *set.work : ownWork;
    PictureCache pictures;
    int N = 1;
    int P = 0;
    QString out;
    QString in;
    std::vector<std::vector<int>> composed; // per frame: the layers drawn so far
    std::vector<bool> delivered;
    MenuGenState page; // what the layers are composed from
    // Last: its destructor waits for layers still running, which use the above.
    LayerQueue layers_;
};

} // namespace

MenuFramePlan PlanMenuFrames(const MenuGenState& state, int lines, int page, int frameCount) {
    MenuFramePlan plan;
    plan.frames.resize(size_t(std::max(0, frameCount)));
    plan.items = TakingPartItems(state, lines, page);
    for (const int i : plan.items) {
        const pChapter& c = state.ChapterItems[size_t(i)];
        for (int f = 0; f < frameCount; ++f) {
            if (c.AllFrames || (c.FromFrame - 1 <= f && f <= c.ToFrame - 1)) {
                plan.frames[size_t(f)].push_back(i);
            }
        }
    }
    return plan;
}

QString NoChapterPlacedMessage(int page) {
    return QStringLiteral("No chapter button is placed on menu page %1, so the menu would have "
                          "nothing to select: place chapter buttons on the page first (tick a "
                          "chapter and click the page), then create the menu.")
        .arg(page);
}

ItemSeek SeekForItem(int frameNo) {
    const int target = std::max(0, frameNo);
    const int seekTo = std::max(0, target - 3);
    return {seekTo, target - seekTo};
}

QString MenuMovieCaption(int item, int lines, int frame, const QString& frameCountText) {
    return QStringLiteral("MenuGenerator Movie - Chapter %1 of %2 - %3 of %4")
        .arg(item)
        .arg(lines)
        .arg(frame + 1)
        .arg(frameCountText);
}

QImage PanelStill(const QImage& panel, const QSize& page) {
    QImage still(page, QImage::Format_RGB32);
    still.fill(Qt::black);
    QPainter p(&still);
    p.drawImage(still.rect(), panel, QRect(QPoint(2, 2), page));
    return still;
}

void WritePanelStill(const QImage& panel, const QSize& page, const QString& target) {
    const QImage still = PanelStill(panel, page);
    try {
        WriteFileAtomically(target, [&](const QString& part) { return still.save(part, "BMP"); });
    } catch (const EInOutError&) {
        throw EInOutError(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(target));
    }
}

void GenerateStillMotionMenu(MenuGenState& state, const StillMotionSettings& settings,
                             StillMotionHost& host) {
    Worker(state, settings, host).run();
}

} // namespace pelm
