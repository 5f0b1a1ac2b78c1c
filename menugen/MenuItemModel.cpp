/*
 * Fills and edits the item arrays of a MenuGenState and works out the file names of a background
 * sequence. Chapter items are built in two steps: ChapterSourcesOf gathers sources from the
 * project, then ResetChapterItems writes them into the state and returns the list lines. Text
 * items stay packed at the front of their array, with TextCount as the boundary. A sequence mask
 * comes from the standard name or a chosen file; ResolveSequence must replace a ".*" extension
 * before CountSequenceFiles, which compares the extension literally.
 */
#include "menugen/MenuItemModel.h"
#include "platform/StrUtils.h"
#include "project/ChapterPlayer.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace pelm {

ChapterListResult ResetChapterItems(MenuGenState& state, ChapterListMode mode, ChapterReset why,
                                    const QList<ChapterSource>& sources, const TMMFont& nameFont) {
    ChapterListResult r;
    const int count = std::min<int>(int(sources.size()), kMenuItems);
    // With 103 sources, count is 101 and dropped is 2. Items from count onwards keep their old
    // contents.
    r.dropped = int(sources.size()) - count;
    for (int i = 0; i < count; ++i) {
        pChapter& c = state.ChapterItems[size_t(i)];
        const ChapterSource& src = sources[i];
        const QString n = QString::number(i + 1);
        c.XPos = 1;
        c.YPos = 1;
        c.Style = QStringLiteral("Normal");
        c.Fade = false;
        c.Frames = 1;
        c.FromFrame = 1;
        c.ToFrame = 1;
        if (mode == ChapterListMode::Chapters) {
            r.lines << QStringLiteral("Chapter ") + n;
            c.Name = QStringLiteral("Chapter ") + n;
            // A mode switch gives chapter names a default-constructed font; opening and New use
            // the font passed in.
            c.Font = why == ChapterReset::ModeSwitch ? TMMFont() : nameFont;
            c.Visible = false;
            c.FrameWidth = 2;
            c.FrameColor = 0xFFFFFF;
            c.Reference = src.reference;
            // Only opening takes the start frame from the source, so a mode switch or New keeps
            // the FrameNo already in the item.
            if (why == ChapterReset::Opening) {
                c.FrameNo = src.frame;
            }
        } else {
            r.lines << QStringLiteral("MPEG ") + n;
            c.Font = nameFont;
            c.Visible = true;
            c.MpegFile = src.mpegFile;
            if (why == ChapterReset::ModeSwitch) {
                c.Name = QStringLiteral("MPEG ") + n;
                c.Reference = src.reference;
            } else {
                // On opening and New the list still shows "MPEG n", but the item's own name is
                // empty and its Reference stays as it was.
                c.Name.clear();
            }
        }
        // In MPEGs mode, opening and New skip this block, so picture size, page, background and
        // framing survive. Position, style and frame range were already reset above in every case.
        const bool fullReset = mode == ChapterListMode::Chapters || why == ChapterReset::ModeSwitch;
        if (fullReset) {
            c.PicWidth = 174;
            c.PicHeight = 126;
            c.AllFrames = true;
            c.MenuPage = 1;
            c.Background.clear();
            c.Framed = true;
        }
    }
    return r;
}

QList<ChapterSource> ChapterSourcesOf(ProjectModel& project, ChapterListMode mode, bool vfapi,
                                      TreeNode* movie) {
    QList<ChapterSource> out;
    if (mode == ChapterListMode::Chapters) {
        if (!movie) {
            movie = project.Tree.selected();
        }
        // With no movie passed and none selected, or a node without data, the result is empty and
        // CurDetail is not touched.
        aDetail* record = movie ? movie->data() : nullptr;
        if (!record) {
            return out;
        }
        for (size_t i = 0; i < record->Chapters.size(); ++i) {
            aDetail* chapter = record->Chapters[i].get();
            project.CurDetail = chapter;
            ChapterSource s;
            s.reference = i == 0 ? record->SelectionId : chapter->SelectionId;
            s.frame = chapter->Frame;
            out << s;
        }
        return out;
    }
    for (TreeNode* node : project.Tree.nodes()) {
        // Nodes with another image index, or without a record, are passed over and take no place
        // in the numbering of the items.
        if (node->ImageIndex != 1 || !node->data()) {
            continue;
        }
        ChapterSource s;
        s.reference = node->data()->SelectionId;
        s.mpegFile = PlayerFileOf(*node->data(), vfapi);
        out << s;
    }
    return out;
}

int AddTextItem(MenuGenState& state, const QStringList& lines, const TMMFont& font, int x, int y,
                int width, int height, int page) {
    if (state.TextCount < 0 || state.TextCount >= kMenuItems) {
        return -1;
    }
    const int i = state.TextCount;
    pTexte& t = state.TextItems[size_t(i)];
    // Starting from a fresh value clears whatever the slot held, including fields not set below.
    t = pTexte();
    t.Lines = lines;
    t.Font = font;
    t.Visible = true;
    t.XPos = x;
    t.YPos = y;
    t.CWidth = width;
    t.CHeight = height;
    t.MenuPage = page;
    t.AllFrames = true;
    t.Scroll = false;
    t.PperF = 1;
    t.CenterTO = false;
    t.RotateBy = 0;
    t.FromFrame = 0;
    t.ToFrame = 0;
    state.TextCount = i + 1;
    return i;
}

void DeleteTextItem(MenuGenState& state, int index) {
    if (index < 0 || index >= state.TextCount) {
        return;
    }
    for (int i = index; i + 1 < state.TextCount; ++i) {
        // Going upwards reads each item before it is overwritten. Deleting index 1 of 4 moves 2 to
        // 1 and 3 to 2, then clears slot 3 and leaves TextCount at 3.
        state.TextItems[size_t(i)] = std::move(state.TextItems[size_t(i + 1)]);
    }
    state.TextItems[size_t(state.TextCount - 1)] = pTexte();
    --state.TextCount;
}

void CopyMarkedFields(MenuGenState& state, const MarkedItemFields& fields, int lines) {
    auto copy = [](const auto& value, auto& field) {
        // This tests whether the optional holds a value, not the value itself, so a marked false
        // or 0 is copied too.
        if (value) {
            field = *value;
        }
    };
    for (int k = 0; k < std::clamp(lines, 0, kMenuItems); ++k) {
        pChapter& c = state.ChapterItems[size_t(k)];
        copy(fields.xPos, c.XPos);
        copy(fields.yPos, c.YPos);
        copy(fields.picWidth, c.PicWidth);
        copy(fields.picHeight, c.PicHeight);
        copy(fields.style, c.Style);
        copy(fields.fade, c.Fade);
        copy(fields.frames, c.Frames);
        copy(fields.fromFrame, c.FromFrame);
        copy(fields.toFrame, c.ToFrame);
        copy(fields.cropTop, c.FilterY1);
        copy(fields.cropBottom, c.FilterY2);
        copy(fields.framed, c.Framed);
        copy(fields.frameColour, c.FrameColor);
        copy(fields.frameWidth, c.FrameWidth);
        copy(fields.background, c.Background);
        copy(fields.allFrames, c.AllFrames);
        copy(fields.inverted, c.Inverted);
        copy(fields.grayscale, c.Grayscale);
        copy(fields.flipH, c.flipH);
        copy(fields.flipV, c.flipV);
        copy(fields.visible, c.Visible);
    }
}

Band BandBetween(const QPoint& start, const QPoint& to, int pageWidth, int pageHeight) {
    Band b;
    // Dragging from (700, 50) to (-20, 600) on a 704 by 576 page gives left 0, right 700, top 50,
    // bottom 576. The page size itself is allowed as an edge because right and bottom are
    // exclusive.
    b.left = std::clamp(std::min(start.x(), to.x()), 0, pageWidth);
    b.right = std::clamp(std::max(start.x(), to.x()), 0, pageWidth);
    b.top = std::clamp(std::min(start.y(), to.y()), 0, pageHeight);
    b.bottom = std::clamp(std::max(start.y(), to.y()), 0, pageHeight);
    return b;
}

SequenceMask StandardSequenceMask(const QString& appDir) {
    SequenceMask m;
    m.dir = appDir + QStringLiteral("/seq/");
    m.prefix = QStringLiteral("seq-");
    m.digits = 7;
    m.firstName = QStringLiteral("seq-0000000");
    m.ext = QStringLiteral(".*");
    return m;
}

SequenceMask SequenceMaskOf(const QString& file) {
    SequenceMask m;
    const QFileInfo info(file);
    m.dir = info.absolutePath() + '/';
    const QString ext = ExtractFileExt(file);
    const QString base = info.fileName().left(info.fileName().size() - ext.size());
    int start = int(base.size());
    // isDigit also accepts digits of other scripts, so the code limit keeps the number to ASCII.
    // For "intro0042", start moves from 9 to 5, which leaves 4 digits.
    while (start > 0 && base.at(start - 1).isDigit() && base.at(start - 1).unicode() < 128) {
        --start;
    }
    m.digits = int(base.size()) - start;
    m.prefix = base.left(start);
    m.firstName = m.prefix + QString(m.digits, '0');
    m.ext = ext;
    return m;
}

namespace {

// The entry of `dir` named `name` in any letter case; empty when none.
QString FindNoCase(const QString& dir, const QString& name) {
    // An exact match wins over names that differ only in case, and saves reading the directory.
    if (QFileInfo::exists(dir + name)) {
        return name;
    }
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) {
            return e;
        }
    }
    return QString();
}

} // namespace

bool ResolveSequence(SequenceMask& mask) {
    for (const char* ext : {".jpg", ".bmp"}) {
        const QString found = FindNoCase(mask.dir, mask.firstName + QLatin1String(ext));
        // The search ignores case, but the stem must match exactly: "seq-0000000.JPG" gives
        // ".JPG", while "SEQ-0000000.jpg" is rejected and the next extension is tried.
        if (!found.isEmpty() && found.startsWith(mask.firstName)) {
            mask.ext = found.mid(mask.firstName.size());
            return true;
        }
    }
    mask.ext = QStringLiteral(".bmp");
    return false;
}

int CountSequenceFiles(const SequenceMask& mask) {
    const QStringList entries = QDir(mask.dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    int n = 0;
    for (const QString& e : entries) {
        // The length test stops prefix and extension from sharing characters: with prefix "a.bmp"
        // and extension ".bmp", the file "a.bmp" is not counted. What lies between them is not
        // checked for digits, so "seq-old.bmp" counts for prefix "seq-".
        if (e.startsWith(mask.prefix) && e.endsWith(mask.ext, Qt::CaseInsensitive) &&
            e.size() >= mask.prefix.size() + mask.ext.size()) {
            ++n;
        }
    }
    return n;
}

} // namespace pelm
