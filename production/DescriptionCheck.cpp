/*
 * Judges a disc description from plain lists, so that the checks themselves handle no XML.
 * ReadFacts turns the text into a DescriptionFacts, and each public check calls it anew, which
 * leaves no state between calls. CheckPlaybackControl looks up the links and walks the lists,
 * while MissingSourceFiles and StreamKindMisfits look at the files behind the names.
 * CheckBeforeBuild puts them in a fixed order: text that cannot be read, a missing file or a dead
 * link ends it with a stop, and only a description past all three can get warnings.
 */
#include "production/DescriptionCheck.h"

#include "project/StreamKind.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <vector>

namespace pelm {

namespace {

struct Link {
    QString field;
    QString target;
    bool playItem = false; // names a stream (segment, sequence or entry), not a list
    bool goesBack = false; // Return: leads back to where the viewer came from
};

struct PbcList {
    QString id;
    std::vector<Link> links;
    bool end = false; // an end list: where a disc stops, never content of its own
};

struct StreamItem {
    QString source;
    bool movie = false; // a sequence item (a track), else a segment item
};

// Filled by ReadFacts. When parseError is set, the other members hold what was read up to the
// break, so a check that needs the whole description has to test it first.
struct DescriptionFacts {
    std::vector<PbcList> lists; // in the order of the description: the first plays first
    QSet<QString> streamIds;    // segment items, sequence items and their entries
    QStringList sources;        // every src attribute, in order
    std::vector<StreamItem> streams;
    QString discClass; // of the videocd element: "vcd", "svcd" ...
    QString discVersion;
    QString parseError;
};

// The grid's names of the fields, so that the user finds the one to change.
QString FieldName(const QString& element, int selectKey) {
    static const QHash<QString, QString> names = {
        {"prev", "Previous"},   {"next", "Next"},       {"return", "Return"},
        {"default", "Default"}, {"timeout", "Timeout"}, {"play-item", "play item"}};
    // The element name alone cannot tell one select from another, so its key number goes with it:
    // the third one gives "select ref 3". An element that the table does not have keeps its own
    // name.
    if (element == QLatin1String("select")) {
        return QStringLiteral("select ref %1").arg(selectKey);
    }
    return names.value(element, element);
}

bool IsListElement(QStringView name) {
    return name == u"selection" || name == u"playlist" || name == u"endlist";
}

// Follows the nesting with a depth counter instead of a tree. In a usual description videocd is at
// depth 1, pbc at 2, a selection at 3 and its links at 4. A list counts only directly below pbc
// and a link only directly below a list, so a deeper element of the same name is passed over.
DescriptionFacts ReadFacts(const QString& xml) {
    DescriptionFacts facts;
    QXmlStreamReader reader(xml);
    int depth = 0;
    // -1 means outside. While an element is open depth is at least 1, so -1 matches no closing
    // tag.
    int pbcDepth = -1;  // depth of the pbc element while inside it
    int listDepth = -1; // depth of the current list element
    int selectKey = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // depth still belongs to the element being closed, so both comparisons have to come
            // before the decrement.
            if (depth == listDepth) {
                listDepth = -1;
            }
            if (depth == pbcDepth) {
                pbcDepth = -1;
            }
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        ++depth;
        const QStringView name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        // Taken before any test of name or place, so a src counts on whatever element it stands.
        if (attributes.hasAttribute(QStringLiteral("src"))) {
            facts.sources << attributes.value(QStringLiteral("src")).toString();
        }
        const QString id = attributes.value(QStringLiteral("id")).toString();
        if (name == u"videocd" && depth == 1) {
            facts.discClass = attributes.value(QStringLiteral("class")).toString();
            facts.discVersion = attributes.value(QStringLiteral("version")).toString();
        }
        if ((name == u"segment-item" || name == u"sequence-item") &&
            attributes.hasAttribute(QStringLiteral("src"))) {
            facts.streams.push_back(
                {attributes.value(QStringLiteral("src")).toString(), name == u"sequence-item"});
        }
        // Ids outside pbc go to streamIds, the ids of the lists inside it to lists. Keeping the
        // two apart lets a play-item be checked against streams alone.
        if (pbcDepth < 0) {
            if (name == u"pbc") {
                pbcDepth = depth;
            } else if (!id.isEmpty()) {
                facts.streamIds.insert(id);
            }
            continue;
        }
        if (depth == pbcDepth + 1 && IsListElement(name)) {
            facts.lists.push_back({id, {}, name == u"endlist"});
            listDepth = depth;
            selectKey = 0;
            continue;
        }
        // Children without a ref, such as wait or bsn, are no links. Past this test a list is
        // open, so lists has a last element to add the link to.
        if (listDepth < 0 || depth != listDepth + 1 ||
            !attributes.hasAttribute(QStringLiteral("ref"))) {
            continue;
        }
        if (name == u"select") {
            ++selectKey;
        }
        facts.lists.back().links.push_back({FieldName(name.toString(), selectKey),
                                            attributes.value(QStringLiteral("ref")).toString(),
                                            name == u"play-item", name == u"return"});
    }
    // An XML error ends the loop as well, because atEnd() is then true; here it is told apart from
    // a normal end.
    if (reader.hasError()) {
        facts.parseError =
            QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    }
    return facts;
}

} // namespace

PlaybackCheck CheckPlaybackControl(const QString& descriptionXml, PlaybackWalk walk) {
    PlaybackCheck check;
    const DescriptionFacts facts = ReadFacts(descriptionXml);
    if (!facts.parseError.isEmpty()) {
        check.Errors
            << QStringLiteral("The disc description cannot be read (%1).").arg(facts.parseError);
        return check;
    }
    // Links name a list by its id, the walk below works with positions. A repeated id stands for
    // the later list, as insert replaces the value.
    QHash<QString, int> indexOf;
    for (int i = 0; i < int(facts.lists.size()); ++i) {
        indexOf.insert(facts.lists[size_t(i)].id, i);
    }
    // Each dead link gets its own line, and the walk still runs afterwards, so Errors and
    // Unreachable can both be filled.
    for (const PbcList& list : facts.lists) {
        for (const Link& link : list.links) {
            const bool known = link.playItem ? facts.streamIds.contains(link.target)
                                             : indexOf.contains(link.target);
            if (!known) {
                check.Errors << QStringLiteral(
                                    "\"%1\": %2 leads to \"%3\", which is not on the disc.")
                                    .arg(list.id, link.field, link.target);
            }
        }
    }
    // Without lists there is no first one to start from, and reached[0] would be out of range.
    if (facts.lists.empty()) {
        return check;
    }
    // The player starts at the first list and goes wherever a key or a
    // timeout may take it (and Return, unless the caller wants every list
    // reached going forward).
    std::vector<bool> reached(facts.lists.size(), false);
    // Breadth-first walk over list positions. With A leading to B, B back to A and nothing to C,
    // the queue grows from {0} to {0, 1} and the walk stops with C unreached. A list is marked
    // when it is queued, so it enters once and circles between lists come to an end.
    std::vector<int> queue{0};
    reached[0] = true;
    // Goes by index because push_back in the loop may move the storage of the vector.
    for (size_t at = 0; at < queue.size(); ++at) {
        for (const Link& link : facts.lists[size_t(queue[at])].links) {
            const auto found = indexOf.constFind(link.target);
            // constEnd() has to be tested before *found is used: dead links, already reported
            // above, come through here too.
            if (link.playItem || (link.goesBack && !walk.returnLeadsOn) ||
                found == indexOf.constEnd() || reached[size_t(*found)]) {
                continue;
            }
            reached[size_t(*found)] = true;
            queue.push_back(*found);
        }
    }
    for (size_t i = 0; i < facts.lists.size(); ++i) {
        if (!reached[i] && !facts.lists[i].end) {
            check.Unreachable << facts.lists[i].id;
        }
    }
    return check;
}

QStringList MissingSourceFiles(const QString& descriptionXml, const QString& baseDir) {
    QStringList missing;
    for (const QString& source : ReadFacts(descriptionXml).sources) {
        // An absolute source ignores baseDir. A folder of that name counts as missing too, since
        // isFile() is false for it.
        const QFileInfo file(QDir(baseDir), source);
        if (!file.isFile() && !missing.contains(source)) {
            missing << source;
        }
    }
    return missing;
}

QStringList DescriptionInputFiles(const QString& descriptionXml, const QString& baseDir) {
    QStringList inputs;
    for (const QString& source : ReadFacts(descriptionXml).sources) {
        // Joined by hand: to QFileInfo a name beginning with ':' is a resource,
        // to vcdxbuild a file in its folder.
        const QString file = QDir::cleanPath(
            source.startsWith(u'/') ? source
                                    : QFileInfo(baseDir).absoluteFilePath() + u'/' + source);
        // An empty src would give the base folder itself, so it is left out. Names are compared
        // after cleaning: with the base "/d", "a/../b.mpg" and "b.mpg" both become "/d/b.mpg" and
        // are listed once.
        if (!source.isEmpty() && !inputs.contains(file)) {
            inputs << file;
        }
    }
    return inputs;
}

QStringList StreamKindMisfits(const QString& descriptionXml, const QString& baseDir,
                              const StreamKindReader& kindOf) {
    const DescriptionFacts facts = ReadFacts(descriptionXml);
    // The version matters for a VCD alone, where any text but "1.1" is judged as 2.0.
    DiscType disc = DiscType::Vcd20;
    if (facts.discClass.compare(QLatin1String("svcd"), Qt::CaseInsensitive) == 0) {
        disc = DiscType::Svcd;
    } else if (facts.discClass.compare(QLatin1String("vcd"), Qt::CaseInsensitive) == 0) {
        disc = facts.discVersion == QLatin1String("1.1") ? DiscType::Vcd11 : DiscType::Vcd20;
    } else {
        return {}; // a disc type this check does not know
    }
    QStringList misfits;
    QSet<QString> seen;
    for (const StreamItem& item : facts.streams) {
        // kindOf is asked once per source text, and the first item that names the file decides
        // whether it is judged as a movie.
        if (seen.contains(item.source)) {
            continue;
        }
        seen.insert(item.source);
        const QString misfit = StreamKindMisfit(
            kindOf(QFileInfo(QDir(baseDir), item.source).filePath()), disc, item.movie);
        if (!misfit.isEmpty()) {
            misfits << item.source + QStringLiteral(" ") + misfit;
        }
    }
    return misfits;
}

// Each stop returns at once, so Stop and Warning are never both set and the user is told of one
// sort of trouble at a time.
BuildCheckMessages CheckBeforeBuild(const QString& descriptionXml, const QString& baseDir,
                                    const StreamKindReader& kindOf) {
    BuildCheckMessages out;
    // Nothing else can be judged in a file that is no XML.
    if (const QString error = ReadFacts(descriptionXml).parseError; !error.isEmpty()) {
        out.Stop =
            QStringLiteral("The image cannot be made: the XML file cannot be read (%1)").arg(error);
        return out;
    }
    // Comes before the stream kinds, since kindOf would otherwise be asked about files that are
    // not there.
    const QStringList missing = MissingSourceFiles(descriptionXml, baseDir);
    if (!missing.isEmpty()) {
        out.Stop = QStringLiteral("The image cannot be made: these files of the disc are missing. "
                                  "Put them back or take them out of the project:\r\n") +
                   missing.join(QStringLiteral("\r\n"));
        return out;
    }
    // The default walk lets Return lead on, so a list that only a Return reaches gives no warning
    // here.
    const PlaybackCheck check = CheckPlaybackControl(descriptionXml);
    if (!check.Errors.isEmpty()) {
        out.Stop = QStringLiteral("The image cannot be made: the playback control leads to items "
                                  "that are not on the disc. Change these fields in the PBC "
                                  "grid:\r\n") +
                   check.Errors.join(QStringLiteral("\r\n"));
        return out;
    }
    QStringList warnings;
    const QStringList misfits = StreamKindMisfits(descriptionXml, baseDir, kindOf);
    if (!misfits.isEmpty()) {
        warnings << QStringLiteral("These streams do not fit the disc type; players may refuse "
                                   "the disc or show nothing of them:\r\n") +
                        misfits.join(QStringLiteral("\r\n"));
    }
    if (!check.Unreachable.isEmpty()) {
        warnings << QStringLiteral("No menu, key or timeout leads to these items, so a player "
                                   "cannot show them:\r\n") +
                        check.Unreachable.join(QStringLiteral("\r\n"));
    }
    // The question is added once, whether one or both warnings came up.
    if (!warnings.isEmpty()) {
        out.Warning = warnings.join(QStringLiteral("\r\n\r\n")) +
                      QStringLiteral("\r\nBuild the image anyway?");
    }
    return out;
}

} // namespace pelm
