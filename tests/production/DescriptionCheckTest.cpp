// The check of a disc description before a build: links to ids that do not
// exist, lists a player never reaches, and files the description names.
#include "DiscFixtures.h"
#include "QStringPrint.h"

#include "MediaFixtures.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// A description around `pbc` (the lines inside the pbc element) with one
// sequence item "sequence-1" (entry "entry1-1") and one segment "menu-0".
QString Description(const QString& pbc) {
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\r\n"
               "<videocd xmlns=\"http://www.gnu.org/software/vcdimager/1.0/\" class=\"vcd\" "
               "version=\"2.0\">\r\n"
               "  <segment-items>\r\n"
               "    <segment-item src=\"/m/menu.mpg\" id=\"menu-0\"/>\r\n"
               "  </segment-items>\r\n"
               "  <sequence-items>\r\n"
               "    <sequence-item src=\"/m/movie.mpg\" id=\"sequence-1\">\r\n"
               "      <entry id=\"entry1-1\">2.000</entry>\r\n"
               "    </sequence-item>\r\n"
               "  </sequence-items>\r\n") +
           (pbc.isNull() ? QString() : "  <pbc>\r\n" + pbc + "  </pbc>\r\n") + "</videocd>\r\n";
}

// The select is the only link from the menu to the movie. The tests alter these texts by search
// and replace, which changes nothing when the wording does not match exactly, so edit both
// together.
const char* const kMenu = "    <selection id=\"smenu-0\">\r\n"
                          "      <play-item ref=\"menu-0\"/>\r\n"
                          "      <select ref=\"selection-m1-0\"/>\r\n"
                          "    </selection>\r\n";
// The movie leads back to the menu by Return only, and on to its chapter by Next. The chapter
// plays an entry inside the sequence item, not an item of its own.
const char* const kMovie = "    <selection id=\"selection-m1-0\">\r\n"
                           "      <return ref=\"smenu-0\"/>\r\n"
                           "      <next ref=\"selection-m1-1\"/>\r\n"
                           "      <play-item ref=\"sequence-1\"/>\r\n"
                           "    </selection>\r\n"
                           "    <selection id=\"selection-m1-1\">\r\n"
                           "      <timeout ref=\"endlist\"/>\r\n"
                           "      <play-item ref=\"entry1-1\"/>\r\n"
                           "    </selection>\r\n";
// The chapter's timeout names this id, so it must be present wherever kMovie is used and no broken
// link is wanted.
const char* const kEnd = "    <endlist id=\"endlist\"/>\r\n";

} // namespace

TEST(PlaybackCheck, NamesEachBrokenLinkAndEachListNoPlayerReaches) {
    struct Case {
        const char* what;
        QString pbc;
        QStringList errors;
        QStringList unreachable;
    };
    // Menu to movie to chapter to end list: every link has its target. Each variant below changes
    // one link of this chain.
    const QString whole = QString(kMenu) + kMovie + kEnd;
    QString deletedMenu = whole;
    // Only the way back is broken. The walk starts at the menu and still reaches the other lists,
    // so one error and no unreachable list is expected.
    deletedMenu.replace("<return ref=\"smenu-0\"/>", "<return ref=\"smenu-1\"/>");
    QString secondKey = whole;
    // The new key comes second, and the message must count it as "select ref 2", so the user can
    // tell which key is meant.
    secondKey.replace("<select ref=\"selection-m1-0\"/>",
                      "<select ref=\"selection-m1-0\"/>\r\n      <select ref=\"saudio-1\"/>");
    QString noStream = whole;
    noStream.replace("ref=\"entry1-1\"", "ref=\"entry1-2\"");
    QString unlinked = whole;
    // The menu's key now leads to the menu itself. That id exists, so there is no error, but the
    // movie loses its only way in, and its chapter with it.
    unlinked.replace("<select ref=\"selection-m1-0\"/>", "<select ref=\"smenu-0\"/>");
    const Case cases[] = {
        {"every list reached, every link known", whole, {}, {}},
        {"a Return to a deleted menu",
         deletedMenu,
         {"\"selection-m1-0\": Return leads to \"smenu-1\", which is not on the disc."},
         {}},
        {"the second selection key",
         secondKey,
         {"\"smenu-0\": select ref 2 leads to \"saudio-1\", which is not on the disc."},
         {}},
        {"a play item of no stream",
         noStream,
         {"\"selection-m1-1\": play item leads to \"entry1-2\", which is not on the disc."},
         {}},
        // The movie and its chapter hang together, but nothing leads to them.
        {"a movie no key leads to", unlinked, {}, {"selection-m1-0", "selection-m1-1"}},
        // The first list is where the player starts, whatever it is.
        {"the first list starts the walk", QString(kMovie) + kMenu + kEnd, {}, {}},
        {"VideoCD 1.1 has no playback control", QString(), {}, {}},
        {"a broken description",
         "    <selection id=\"x\">\r\n",
         {"The disc description cannot be read (line 13: Opening and ending tag mismatch.)."},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlaybackCheck check = CheckPlaybackControl(Description(c.pbc));
        EXPECT_EQ(check.Errors, c.errors);
        EXPECT_EQ(check.Unreachable, c.unreachable);
        // ok() needs both lists empty: an unreachable list alone, without any broken link, makes
        // it false.
        EXPECT_EQ(check.ok(), c.errors.isEmpty() && c.unreachable.isEmpty());
    }
}

TEST(PlaybackCheck, GoingForwardOnlyAListThatOnlyAReturnLeadsToIsUnreachable) {
    // The disc starts at the movie, whose Return leads to the menu.
    const QString movieFirst = Description(QString(kMovie) + kMenu + kEnd);
    // By default a Return counts as a way in, so the menu is reached from the movie that starts
    // the disc.
    EXPECT_TRUE(CheckPlaybackControl(movieFirst).ok());
    // Without Returns nothing leads to the menu. It is listed as unreachable, yet no error arises,
    // since the Return still names an existing list.
    const PlaybackCheck forward = CheckPlaybackControl(movieFirst, {.returnLeadsOn = false});
    EXPECT_EQ(forward.Errors, QStringList());
    EXPECT_EQ(forward.Unreachable, QStringList{"smenu-0"});
    // The end list needs no way in, whatever its id.
    QString ownEnd = QString(kMenu) + kMovie + "    <endlist id=\"stop\"/>\r\n";
    // The timeout has to follow the new id, or it would lead to a list that is not on the disc and
    // give an error.
    ownEnd.replace("ref=\"endlist\"", "ref=\"stop\"");
    EXPECT_TRUE(CheckPlaybackControl(Description(ownEnd), {.returnLeadsOn = false}).ok());
}

TEST(PlaybackCheck, TheFixtureDiscsAreWhole) {
    using Make = Fixture (*)(const FixtureFiles&);
    const std::pair<const char*, Make> fixtures[] = {{"one movie", OneMovieVcd},
                                                     {"still menu, two movies", StillMenuTwoMovies},
                                                     {"SVCD menus", SvcdMenus},
                                                     {"VideoCD 1.1", Vcd11},
                                                     {"intros and extro", IntrosAndExtro}};
    for (const auto& [what, make] : fixtures) {
        SCOPED_TRACE(what);
        // The fixtures are built with empty media paths. That is enough, as this check takes the
        // text alone and is given no folder to look for files in.
        const PlaybackCheck check = CheckPlaybackControl(make(FixtureFiles{}).build().Text);
        EXPECT_EQ(check.Errors, QStringList());
        EXPECT_EQ(check.Unreachable, QStringList());
    }
}

// A relative source is looked up in the build folder, an absolute one where it says.
TEST(DescriptionFiles, MissingSourcesAreNamedOnceAgainstTheBuildFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile here(dir.filePath("here.mpg"));
    ASSERT_TRUE(here.open(QIODevice::WriteOnly));
    here.write("x");
    here.close();
    // The name exists but is a folder, which must not pass as a source file.
    QDir(dir.path()).mkdir("folder.mpg");
    // here.mpg is named both ways, relative and absolute, and found both times. gone.mpg is named
    // by two different elements.
    const QString xml = "<videocd><filesystem><file src=\"here.mpg\"/>"
                        "<file src=\"" +
                        dir.filePath("here.mpg") +
                        "\"/><file src=\"gone.mpg\"/></filesystem>"
                        "<sequence-items><sequence-item src=\"folder.mpg\" id=\"s\"/>"
                        "<sequence-item src=\"gone.mpg\" id=\"t\"/></sequence-items></videocd>";
    // Names come in the order of their first mention and without repeats: gone.mpg, met first
    // among the files, precedes folder.mpg and is not listed again for the second sequence item.
    EXPECT_EQ(MissingSourceFiles(xml, dir.path()), (QStringList{"gone.mpg", "folder.mpg"}));
}

// A file that is no XML is said to be one, with the line where reading
// stopped, before its files or its playback control are judged.
TEST(DescriptionFiles, AnXmlFileThatCannotBeReadIsSaidToBeOne) {
    const QString whole = Description(QString(kMenu) + kMovie + kEnd);
    const struct {
        const char* what;
        QString xml;
        QString stop;
    } cases[] = {
        {"cut short", whole.left(whole.indexOf("<pbc>")),
         "The image cannot be made: the XML file cannot be read (line 11: Premature end of "
         "document.)"},
        {"a tag left open", Description("    <selection id=\"x\">\r\n"),
         "The image cannot be made: the XML file cannot be read (line 13: Opening and ending tag "
         "mismatch.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BuildCheckMessages check = CheckBeforeBuild(c.xml, "/");
        EXPECT_EQ(check.Stop, c.stop);
        // An unreadable file stops the build outright, so there must be no question to the user
        // beside it.
        EXPECT_EQ(check.Warning, "");
    }
}

TEST(StreamKinds, StreamsOfTheWrongKindForTheDiscTypeAreNamed) {
    using K = MpegVideoKind;
    // The rule is not symmetric. A VCD refuses MPEG-2 as segment and as sequence, while an SVCD
    // refuses an MPEG-1 movie but accepts an MPEG-1 segment. A stream of unknown kind is not
    // reported, so an unreadable file does not count as a misfit.
    const struct {
        const char* name;
        const char* disc; // the videocd element's class and version
        K menu;           // the kind of the segment item /m/menu.mpg
        K movie;          // the kind of the sequence item /m/movie.mpg
        QStringList misfits;
    } cases[] = {
        {"VCD of MPEG-1", R"(class="vcd" version="2.0")", K::Mpeg1, K::Mpeg1, {}},
        {"an MPEG-2 page on a VCD",
         R"(class="vcd" version="2.0")",
         K::Mpeg2,
         K::Mpeg1,
         {"/m/menu.mpg is an MPEG-2 stream, which a VCD cannot hold"}},
        {"an MPEG-2 movie on a VCD 1.1",
         R"(class="vcd" version="1.1")",
         K::Unknown,
         K::Mpeg2,
         {"/m/movie.mpg is an MPEG-2 stream, which a VCD cannot hold"}},
        {"an MPEG-1 movie on an SVCD",
         R"(class="svcd" version="1.0")",
         K::Mpeg2,
         K::Mpeg1,
         {"/m/movie.mpg is an MPEG-1 movie, which an SVCD cannot hold"}},
        {"an MPEG-1 segment on an SVCD", R"(class="svcd" version="1.0")", K::Mpeg1, K::Mpeg2, {}},
        {"kinds that cannot be read", R"(class="vcd" version="2.0")", K::Unknown, K::Unknown, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString xml = Description(QString::fromLatin1(kMenu));
        // This has to match the attributes that Description writes, character for character, or
        // every case would run as a VCD 2.0.
        xml.replace(R"(class="vcd" version="2.0")", QString::fromLatin1(c.disc));
        QStringList read;
        // This stands in for reading real streams: it notes each file it is asked about and
        // answers from the table, by the end of the name.
        const StreamKindReader kindOf = [&](const QString& file) {
            read << file;
            return file.endsWith("menu.mpg") ? c.menu : c.movie;
        };
        EXPECT_EQ(StreamKindMisfits(xml, "/base", kindOf), c.misfits);
        // Each stream is asked about once, segments before sequences, and an absolute path is not
        // joined to "/base". This is compared before the next call, which gets the same reader and
        // could add to the list.
        EXPECT_EQ(read, (QStringList{"/m/menu.mpg", "/m/movie.mpg"}));
        const BuildCheckMessages check = CheckBeforeBuild(xml, "/", kindOf);
        EXPECT_TRUE(check.Stop.contains("missing")); // the fixture's files are not there
    }
}

// The question before a build names the stream and lets the user go on;
// the streams are read from the files themselves.
TEST(StreamKinds, TheBuildAsksAboutAnMpeg2MovieOnAVcd) {
    const QString svcdMovie = numberedMovie(NumberedMovie::Svcd, 2);
    const QString vcdMovie = numberedMovie(NumberedMovie::Vcd, 2);
    ASSERT_FALSE(svcdMovie.isEmpty());
    ASSERT_FALSE(vcdMovie.isEmpty());
    // The kinds are checked directly first, so a misread stream shows here and not only as a wrong
    // warning below.
    EXPECT_EQ(MpegVideoKindOf(svcdMovie), MpegVideoKind::Mpeg2);
    EXPECT_EQ(MpegVideoKindOf(vcdMovie), MpegVideoKind::Mpeg1);
    for (const QString& movie : {svcdMovie, vcdMovie}) {
        SCOPED_TRACE(movie.toStdString());
        QString xml = Description(QString::fromLatin1(kMenu) + kMovie + kEnd);
        // Both sources must be real files, since a missing one would stop the build before the
        // question matters. The menu is the VCD stream in both rounds, which leaves the movie as
        // the only possible misfit.
        xml.replace("/m/movie.mpg", movie);
        xml.replace("/m/menu.mpg", vcdMovie);
        // No reader is passed, so the kinds come from the files on disk.
        const BuildCheckMessages check = CheckBeforeBuild(xml, "/");
        // A stream of the wrong kind must not stop the build. It only fills Warning, which ends in
        // the question, and an empty Warning means that there is nothing to ask.
        EXPECT_EQ(check.Stop, "");
        if (movie == svcdMovie) {
            EXPECT_TRUE(
                check.Warning.contains(movie + " is an MPEG-2 stream, which a VCD cannot hold"))
                << check.Warning.toStdString();
            EXPECT_TRUE(check.Warning.endsWith("Build the image anyway?"));
        } else {
            EXPECT_EQ(check.Warning, "");
        }
    }
}
