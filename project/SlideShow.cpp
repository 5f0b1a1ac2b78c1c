/*
 * Keeps the list of slide-show pictures and turns picture paths into playback records in the
 * project tree. In the list a picture is a top-level node with its path and size as child lines;
 * the move, drop and delete operations accept any of these and climb to the picture.
 * PasteSlideShow names a video file for each path, then adds a show node under the selected node
 * with one child per picture, chained by their ids.
 */
#include "project/SlideShow.h"

#include "platform/Prompt.h"
#include "platform/StrUtils.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace pelm {

TreeNode* AddSlidePicture(NodeTree& list, const QString& path, QSize size) {
    list.beginUpdate();
    TreeNode* picture = list.add(nullptr, ExtractFileName(path), imgSlidePicture);
    // The path must be the first child, because SlidePicturePaths reads it there; the size line
    // follows, for example "Size: 640x480".
    list.add(picture, path, imgSlidePicture);
    list.add(picture,
             QStringLiteral("Size: ") + QString::number(size.width()) + QLatin1Char('x') +
                 QString::number(size.height()),
             imgSlidePicture);
    list.endUpdate();
    return picture;
}

TreeNode* SlidePictureOf(TreeNode* line) {
    while (line && line->parent())
        line = line->parent();
    return line;
}

namespace {

// Compares names as a file list shows them: runs of digits by their value,
// the rest without regard to letter case.
int CompareNames(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) {
                ++ei;
            }
            while (ej < b.size() && b[ej].isDigit()) {
                ++ej;
            }
            // Leading zeros aside, a longer run is a larger number.
            const QString x = a.mid(i, ei - i).remove(QRegularExpression(QStringLiteral("^0+")));
            const QString y = b.mid(j, ej - j).remove(QRegularExpression(QStringLiteral("^0+")));
            // "img2" against "img10" leaves the runs "2" and "10"; one digit against two puts img2
            // first. No conversion to a number is needed, so a very long run cannot overflow.
            if (x.size() != y.size()) {
                return x.size() < y.size() ? -1 : 1;
            }
            if (const int c = x.compare(y); c != 0) {
                return c;
            }
            i = ei;
            j = ej;
            continue;
        }
        const QChar x = a[i].toLower(), y = b[j].toLower();
        if (x != y) {
            return x < y ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // At least one name is used up: the one with characters left sorts later. "img02" and "img2"
    // both end here and count as equal.
    return int(a.size() - i) - int(b.size() - j);
}

} // namespace

QStringList InNameOrder(QStringList files) {
    // Only the file name counts, not the folder. Names that compare equal keep their given order,
    // hence the stable sort.
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return CompareNames(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return files;
}

QStringList SlidePicturePaths(const NodeTree& list) {
    QStringList out;
    for (int i = 0; i < list.topCount(); ++i) {
        const TreeNode* picture = list.top(i);
        out << (picture->firstChild() ? picture->firstChild()->Text : picture->Text);
    }
    return out;
}

bool MoveSlidePictureUp(NodeTree& list, TreeNode* line) {
    TreeNode* picture = SlidePictureOf(line);
    if (!picture || picture->index() == 0)
        return false;
    return list.move(picture, nullptr, picture->index() - 1);
}

bool MoveSlidePictureDown(NodeTree& list, TreeNode* line) {
    TreeNode* picture = SlidePictureOf(line);
    // With three pictures the last index is 2, which is refused; a null line is refused as well.
    if (!picture || picture->index() >= list.topCount() - 1)
        return false;
    // Taken out first, the picture lands one place further on at index + 1.
    return list.move(picture, nullptr, picture->index() + 1);
}

bool DropSlidePicture(NodeTree& list, TreeNode* dragged, TreeNode* target) {
    (void)target; // on a picture, on one of its lines or on empty space: the last place
    TreeNode* picture = SlidePictureOf(dragged);
    if (!picture)
        return false;
    return list.move(picture, nullptr, -1);
}

void DeleteSlidePicture(NodeTree& list, TreeNode* line) {
    // The whole picture goes, even when the line is only its path or size.
    if (TreeNode* picture = SlidePictureOf(line))
        list.remove(picture);
}

QStringList SlideShowFiles(const QString& appDir, const QStringList& pictures) {
    auto stem = [](const QString& picture) {
        return ChangeFileExt(ExtractFileName(picture), QString());
    };
    // The same picture twice makes the same file twice; that clash is harmless.
    QHash<QString, QSet<QString>> sources;
    for (const QString& p : pictures)
        sources[stem(p).toLower()].insert(p);
    QStringList out;
    for (const QString& p : pictures) {
        QString name = stem(p);
        // "a/cat.jpg" and "b/Cat.png" share the key "cat" with two paths, so each gets a dash and
        // the first 8 hex digits of its own path's SHA-1. The suffix depends on the path alone,
        // not on the order of the pictures.
        if (sources.value(name.toLower()).size() > 1) {
            const QByteArray hash =
                QCryptographicHash::hash(p.toUtf8(), QCryptographicHash::Sha1).toHex();
            name += QLatin1Char('-') + QString::fromLatin1(hash.left(8));
        }
        // One name goes out per picture, in the same order; PasteSlideShow pairs files[k] with
        // picture k.
        out << appDir + QStringLiteral("/slideshow/") + name + QStringLiteral(".mpg");
    }
    return out;
}

namespace {

// The fields every slide-show record shares.
std::unique_ptr<aDetail> SlideRecord(const QString& file, const QString& id) {
    auto d = std::make_unique<aDetail>();
    d->Still = 1;
    d->Kind = kindSlideShow;
    d->Number = 1;
    d->Bsn = QStringLiteral("1");
    d->Wait = QStringLiteral("-1");
    d->JumpTiming = QStringLiteral("delayed");
    d->LoopCount = QStringLiteral("1");
    d->FileName = file;
    d->SelectionId = id;
    d->PlayItemId = id;
    return d;
}

bool TakesSlideShow(const TreeNode* node) {
    const int image = node->ImageIndex;
    // Besides imgMovie, the image numbers 3 to 10 are refused.
    return image != imgMovie && (image < 3 || image > 10);
}

} // namespace

SlidePaste PasteSlideShow(ProjectModel& m, const QStringList& pictures, const QString& appDir) {
    TreeNode* parent = m.Tree.selected();
    if (!parent) {
        // This choice stays selected even if the paste then ends as Empty or Refused.
        parent = m.Tree.first();
        m.Tree.select(parent);
    }
    if (!parent)
        return SlidePaste::Empty;
    if (!TakesSlideShow(parent)) {
        MessageBox(QStringLiteral("You cant add a Slideshow to a mpeg."),
                   QStringLiteral("Menuitems"));
        return SlidePaste::Refused;
    }
    if (pictures.isEmpty())
        return SlidePaste::Empty;

    const QStringList files = SlideShowFiles(appDir, pictures);
    // With SlideShowCount at 3 the ids are slideshow-3-0, slideshow-3-1 and so on; raising the
    // count at the end keeps the next paste's ids apart.
    const QString prefix = QStringLiteral("slideshow-") + QString::number(m.SlideShowCount) + "-";
    auto idOf = [&](int k) { return prefix + QString::number(k); };
    aDetail* parentRecord = parent->data();
    const QString parentId = parentRecord ? parentRecord->SelectionId : QString();
    // Under the root the chain ends the disc, as "endlist" says.
    const QString back = m.isRoot(parent) ? QStringLiteral("endlist") : parentId;

    m.Tree.beginUpdate();
    // The show node carries the first picture's file and id, so its Next goes on to picture 1, not
    // to picture 0.
    auto show = SlideRecord(files[0], idOf(0));
    show->Next = show->Default = pictures.size() > 1 ? idOf(1) : QStringLiteral("endlist");
    show->Previous = back;
    show->Return = parentId;
    // Copied now, as show is moved into its node before the picture loop needs them.
    const QString showPrevious = show->Previous;
    const QString showReturn = show->Return;
    if (IsMenuNode(parent) && parentRecord) {
        // Runs before the show node is added: with two children already there, count() + 1 gives
        // 3, the new node's place. Only a first child also becomes the menu's Next and Default.
        parentRecord->setFreeSelect(parent->count() + 1, show->SelectionId);
        if (parent->count() == 0)
            parentRecord->Next = parentRecord->Default = show->SelectionId;
    }
    TreeNode* showNode =
        m.Tree.add(parent, QStringLiteral("Slideshow (") + show->SelectionId + ")", imgSlideShow);
    m.TargetList.append(show->SelectionId);
    showNode->setOwnedData(std::move(show));

    for (int k = 0; k < pictures.size(); ++k) {
        auto picture = SlideRecord(files[k], idOf(k));
        picture->PlayItemLine = PlayItemLineFor(QStringLiteral("s") + picture->SelectionId);
        picture->Return = showReturn;
        // Each picture joins as the end of the chain, with Next set to back; the following one
        // then overwrites that link. Three pictures under the root run 0, 1, 2, endlist, and by
        // Previous 2, 1, 0, endlist.
        if (TreeNode* last = showNode->lastChild()) {
            aDetail* before = last->data();
            picture->Previous = before->SelectionId;
            before->Next = before->Default = picture->SelectionId;
        } else {
            picture->Previous = showPrevious;
        }
        picture->Next = picture->Default = back;
        TreeNode* node = m.Tree.add(
            showNode, picture->FileName + QStringLiteral(" (") + picture->SelectionId + ")",
            imgSlidePicture);
        node->setOwnedData(std::move(picture));
    }
    m.SlideShowCount += 1;
    m.ProjectChanged = true;
    m.Tree.endUpdate();
    return SlidePaste::Added;
}

} // namespace pelm
