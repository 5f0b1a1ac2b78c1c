/*
 * Checks how pictures become still menus without starting the real encoders: the command lines,
 * the quoting, the loading and saving of frames, the encoding run and the menu commands around it.
 * Where encoding is exercised, a ToolRunner passed in takes the place of the tools; it notes what
 * it is given and either writes the output files or writes nothing, and the result of the run
 * follows from which files appear. Dialogs are answered by a ScriptedPrompt, filled beforehand in
 * the order the prompts come. The last test differs in that it starts a real child process through
 * RunTool and relies on the global App state.
 */
#include "production/StillMenu.h"
#include "frame/ToolRun.h"
#include "platform/PictureFiles.h"
#include "production/ChangeMenu.h"

#include "frame/AppState.h"
#include "platform/HandlerGuard.h"
#include "platform/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

using namespace pelm;

namespace {

// The paths need not exist: the tests either compare them as text or hand the commands to a runner
// that starts nothing. The order is shell, jpeg2yuv, mpeg2enc, mplex.
const StillTools kTools{"/bin/sh", "/opt/t/jpeg2yuv", "/opt/t/mpeg2enc", "/opt/t/mplex"};

// One row of the command table. The flag stands last with a default so that plain rows can leave
// it out.
struct CommandCase {
    TvSystem tv;
    DiscType disc;
    QStringList expected; // program, parameters, program, parameters...
    bool xsvcd = false;
};

// A 16x16 bitmap "p.bmp" of one colour in `dir`; "" when it cannot be written.
QString SmallBitmap(const QTemporaryDir& dir, Qt::GlobalColor colour) {
    QImage img(16, 16, QImage::Format_RGB888);
    img.fill(colour);
    const QString pic = dir.path() + "/p.bmp";
    return img.save(pic, "BMP") ? pic : QString();
}

} // namespace

TEST(StillMenuCommands, PalNtscVcdSvcd) {
    // The empty third field is the low resolution stream. An SVCD still has none, so it takes one
    // encoding command and mplex, while the VCD job takes two encoding commands before mplex.
    const StillJob svcd{"/w", "/w/still.m2v", "", "/out/menu.mpg"};
    const StillJob vcd{"/w", "/w/stillh.m1v", "/w/stilll.m1v", "/out/menu.mpg"};
    // The five-argument form of arg fills all the places in one pass. With "25", "1a.jpeg", "120",
    // "7 -a 2" and "still.m2v" it gives "-f 25", "-j '/w/1a.jpeg'", "-T 120", "-f 7 -a 2" and "-o
    // '/w/still.m2v'"; the fourth place thus carries the format together with any options that go
    // with it.
    const QString enc = " -c \"'/opt/t/jpeg2yuv' -n 1 -f %1 -I p -j '/w/%2' | '/opt/t/mpeg2enc' "
                        "-v 1 -T %3 -f %4 -o '/w/%5' 2>&1\"";
    const CommandCase cases[] = {
        {TvSystem::Pal,
         DiscType::Svcd,
         {"/bin/sh", enc.arg("25", "1a.jpeg", "120", "7 -a 2", "still.m2v"), "/opt/t/mplex",
          " -f 7 -o \"/out/menu.mpg\" \"/w/still.m2v\""}},
        {TvSystem::Ntsc,
         DiscType::Svcd,
         {"/bin/sh", enc.arg("29.97", "1a.jpeg", "120", "7 -a 2", "still.m2v"), "/opt/t/mplex",
          " -f 7 -o \"/out/menu.mpg\" \"/w/still.m2v\""}},
        // XSVCD frames are 720 wide, which the SVCD still format refuses: the
        // SVCD format encodes them, and the stream is still multiplexed as a still.
        {TvSystem::Pal,
         DiscType::Svcd,
         {"/bin/sh", enc.arg("25", "1a.jpeg", "120", "4 -a 2", "still.m2v"), "/opt/t/mplex",
          " -f 7 -o \"/out/menu.mpg\" \"/w/still.m2v\""},
         true},
        // "X" means nothing to a VCD.
        {TvSystem::Pal,
         DiscType::Vcd20,
         {"/bin/sh", enc.arg("25", "1a.jpeg", "120", "6", "stillh.m1v"), "/bin/sh",
          enc.arg("25", "1l.jpeg", "30", "6", "stilll.m1v"), "/opt/t/mplex",
          " -f 6 -o \"/out/menu.mpg\" \"/w/stillh.m1v\" \"/w/stilll.m1v\""},
         true},
        {TvSystem::Pal,
         DiscType::Vcd20,
         {"/bin/sh", enc.arg("25", "1a.jpeg", "120", "6", "stillh.m1v"), "/bin/sh",
          enc.arg("25", "1l.jpeg", "30", "6", "stilll.m1v"), "/opt/t/mplex",
          " -f 6 -o \"/out/menu.mpg\" \"/w/stillh.m1v\" \"/w/stilll.m1v\""}},
        {TvSystem::Ntsc,
         DiscType::Vcd20,
         {"/bin/sh", enc.arg("29.97", "1a.jpeg", "120", "6", "stillh.m1v"), "/bin/sh",
          enc.arg("29.97", "1l.jpeg", "30", "6", "stilll.m1v"), "/opt/t/mplex",
          " -f 6 -o \"/out/menu.mpg\" \"/w/stillh.m1v\" \"/w/stilll.m1v\""}},
    };
    for (const CommandCase& c : cases) {
        StillMenuOptions o;
        o.tv = c.tv;
        o.disc = c.disc;
        o.xsvcd = c.xsvcd;
        const auto commands = StillCommands(kTools, o, c.disc == DiscType::Svcd ? svcd : vcd);
        // The commands are flattened into one list, so a missing, extra or reordered command fails
        // the comparison just as a wrong parameter does.
        QStringList got;
        for (const ToolCommand& cmd : commands)
            got << cmd.program << cmd.parameters;
        EXPECT_EQ(got, c.expected) << int(c.tv) << int(c.disc) << c.xsvcd;
    }
}

// Two quoting rules are needed because the encoding pipeline goes through the shell, while mplex
// is started as a program of its own with a parameter string.
TEST(StillMenuCommands, QuotingKeepsEveryFileNameOneWord) {
    struct Case {
        QString text, shell, argument;
    };
    const Case cases[] = {
        {"/a b/c.jpg", "'/a b/c.jpg'", "\"/a b/c.jpg\""},
        {"/x/it's.jpg", "'/x/it'\\''s.jpg'", "\"/x/it's.jpg\""},
        {"/x/$(rm -rf ~);\"q\".jpg", "'/x/$(rm -rf ~);\"q\".jpg'",
         "\"/x/$(rm -rf ~);\\\"q\\\".jpg\""},
        {"/x/a\\\"b\\", "'/x/a\\\"b\\'", "\"/x/a\\\\\\\"b\\\\\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellQuote(c.text), c.shell) << c.text.toStdString();
        EXPECT_EQ(QuoteArgument(c.text), c.argument) << c.text.toStdString();
    }
}

namespace {

// The parts of a JPEG header the tests compare. samp holds the horizontal factor, then the
// vertical one, for up to three components; a component that was not read stays 0.
struct JpegHeader {
    int width = 0, height = 0;
    int samp[3][2] = {};
};

// Reads the header with libjpeg itself, because a decoded QImage no longer shows the sampling
// factors. The pixels are never decoded. A file that cannot be opened gives all zeros, which then
// fail the size check of the caller.
JpegHeader ReadHeader(const QString& path) {
    JpegHeader h;
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return h;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // The error handler has to be in place before the decompressor is created, since creation
    // already reports its errors through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    h.width = int(info.image_width);
    h.height = int(info.image_height);
    // Both bounds matter: a grey JPEG has one component, and samp has room for three.
    for (int c = 0; c < 3 && c < info.num_components; ++c) {
        h.samp[c][0] = info.comp_info[c].h_samp_factor;
        h.samp[c][1] = info.comp_info[c].v_samp_factor;
    }
    jpeg_destroy_decompress(&info);
    // libjpeg does not close a stream given to jpeg_stdio_src, so that is left to this function.
    std::fclose(f);
    return h;
}

} // namespace

// Runs the path from picture file to encoder input: LoadToJPEG makes a frame of the size the mode
// asks for, SaveJpeg writes it, and ReadHeader checks what landed on disk.
TEST(StillMenuPictures, FramesAreStretchedAndWrittenAs420Jpeg) {
    QTemporaryDir dir;
    QImage red(40, 30, QImage::Format_RGB888);
    red.fill(QColor(255, 0, 0));
    const QString bmp = dir.path() + "/red.BMP";
    ASSERT_TRUE(red.save(bmp, "BMP"));
    const QString jpg = dir.path() + "/red.jpg";
    SaveJpeg(red, jpg, 90);

    struct Case {
        QString file;
        int mode;
        bool xsvcd;
        QSize size;
        bool black;
    };
    // Modes 1 to 4 stand here for 704x576, 720x480 with the XSVCD flag, 352x288 and 352x240. The
    // last row names a PNG that was never written: it gives a black frame of full size and no
    // exception, unlike the damaged JPEG in the next test.
    const Case cases[] = {
        {bmp, 1, false, {704, 576}, false},
        {jpg, 2, true, {720, 480}, false},
        {jpg, 3, false, {352, 288}, false},
        {bmp, 4, false, {352, 240}, false},
        {dir.path() + "/x.png", 1, false, {704, 576}, true},
    };
    for (const Case& c : cases) {
        const QImage frame = LoadToJPEG(c.file, c.mode, c.xsvcd);
        EXPECT_EQ(frame.size(), c.size) << c.file.toStdString();
        // Sampling the centre keeps clear of edge effects from scaling, and the threshold of 240
        // instead of an exact 255 leaves room for JPEG loss in the source.
        const QColor centre = frame.pixelColor(c.size.width() / 2, c.size.height() / 2);
        if (c.black)
            EXPECT_EQ(centre, QColor(0, 0, 0));
        else
            EXPECT_GT(centre.red(), 240) << c.file.toStdString();
        const QString out = dir.path() + "/frame.jpeg";
        SaveJpeg(frame, out, 90);
        const JpegHeader h = ReadHeader(out);
        EXPECT_EQ(QSize(h.width, h.height), c.size);
        // Luma factors of 2x2 against chroma factors of 1 are what 4:2:0 means: a 704x576 frame
        // carries colour planes of 352x288.
        EXPECT_EQ(h.samp[0][0], 2);
        EXPECT_EQ(h.samp[0][1], 2);
        EXPECT_EQ(h.samp[1][0], 1);
        EXPECT_EQ(h.samp[2][1], 1);
    }
}

// Three different failures must end in the same exception type: contents that are not a JPEG, a
// metafile name, and a target folder that does not exist.
TEST(StillMenuPictures, DamagedAndMetafilePicturesRaise) {
    QTemporaryDir dir;
    const QString bad = dir.path() + "/bad.jpg";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a jpeg at all");
    // Closing flushes the text to disk, so that the loader finds the damaged contents and not an
    // empty file.
    f.close();
    EXPECT_THROW(LoadToJPEG(bad, 1, false), EInOutError);
    EXPECT_THROW(LoadToJPEG(dir.path() + "/x.wmf", 1, false), EInOutError);
    EXPECT_THROW(SaveJpeg(QImage(8, 8, QImage::Format_RGB888), dir.path() + "/no/such/x.jpg", 90),
                 EInOutError);
}

// A small JPEG whose frame header declares an absurd size is refused with a
// message from its header alone, before any picture memory is taken.
TEST(StillMenuPictures, AbsurdDeclaredSizesAreRefusedBeforeDecoding) {
    QTemporaryDir dir;
    const QString small = dir.path() + "/small.jpg";
    QImage img(8, 8, QImage::Format_RGB888);
    img.fill(Qt::red);
    SaveJpeg(img, small, 50);
    QFile f(small);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Finds the baseline frame header. After the two marker bytes come two bytes of length and one
    // of precision, so the height starts at offset 5 and the width at offset 7.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // A marker that is not found gives -1, and the patches below would then hit unrelated bytes.
    ASSERT_GT(sof, 0);
    struct Case {
        int width, height;
        bool refused;
    };
    // 16385 is one above the limit, tried on each side in turn. 65500 is the largest side libjpeg
    // accepts, so that refusal has to come from the loader's own limit. The 8x8 row writes back
    // the true size and shows that patching alone does not cause a refusal.
    for (const Case& c : {Case{25701, 23672, true}, Case{65500, 65500, true}, Case{16385, 8, true},
                          Case{8, 16385, true}, Case{8, 8, false}}) {
        SCOPED_TRACE(QString("%1 x %2").arg(c.width).arg(c.height).toStdString());
        QByteArray patched = bytes;
        // JPEG stores both sizes with the high byte first: 25701 is 100 * 256 + 101, so the width
        // bytes become 100 and 101.
        patched[sof + 5] = char(c.height >> 8);
        patched[sof + 6] = char(c.height & 0xFF);
        patched[sof + 7] = char(c.width >> 8);
        patched[sof + 8] = char(c.width & 0xFF);
        const QString file = dir.path() + "/declared.JPG";
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(patched);
        out.close();
        if (!c.refused) {
            EXPECT_EQ(LoadToBitmap(file).size(), QSize(8, 8));
            continue;
        }
        // A try block is used instead of EXPECT_THROW because the text is checked too: it must
        // state the limit and name the file.
        try {
            LoadToBitmap(file);
            ADD_FAILURE() << "not refused";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.message().contains("more than 16384 a side"))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(file));
        }
    }
}

// A top-down bitmap stores its height as a negative number: a huge one is
// refused like any other absurd size (found by the loader's fuzz target).
TEST(StillMenuPictures, AHugeTopDownBitmapIsRefused) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/top-down.BMP";
    QByteArray bmp = QByteArray::fromHex("424d66000000000000003600000028000000"
                                         "040000000000f7ff010018000000000000000000");
    // The 38 bytes above are filled up with 18 zeros to 56, just past the 54 bytes that the two
    // usual bitmap headers take. Hardly any pixel data exists, so the declared size is all there
    // is to judge by.
    bmp.append(QByteArray(56 - bmp.size(), '\0'));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bmp);
    out.close();
    EXPECT_THROW(LoadToBitmap(file), EInOutError);
}

// A work file written plainly reads back exactly as the bitmap reader reads
// it, whatever its pixels carry in the alpha byte; a plain file cut short or
// with another header is left to the reader.
TEST(StillMenuPictures, APlainBitmapReadsBackAsTheBitmapReaderReadsIt) {
    QTemporaryDir dir;
    QImage picture(37, 5, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Each pixel gets its own mix of values, so swapped channels, shifted columns or rows
            // in the wrong order show up. The alpha byte varies too and is mostly not 255.
            picture.setPixel(x, y, qRgba(x * 7, y * 50, (x * y) & 0xFF, (x * 31) & 0xFF));
        }
    }
    const QString file = dir.path() + "/layer.bmp";
    // The alpha bytes go into the file as they are: the reader makes them opaque.
    ASSERT_TRUE(picture.reinterpretAsFormat(QImage::Format_RGB32));
    WritePlainBitmap(picture, file);
    QImage byReader;
    // Qt's own reader sets the standard: the loader has to give the same picture in the same
    // format, not merely one with similar colours.
    ASSERT_TRUE(QImageReader(file, "BMP").read(&byReader));
    const QImage read = LoadToBitmap(file);
    EXPECT_EQ(read.format(), byReader.format());
    EXPECT_EQ(read, byReader);
    // The last column of the last row holds red 252, green 200 and blue 144. Its alpha was written
    // as 36 * 31 & 0xFF = 92, yet qRgb expects 255, so this also proves the pixel came back
    // opaque.
    EXPECT_EQ(read.pixel(36, 4), qRgb(36 * 7, 200, (36 * 4) & 0xFF));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString other = dir.path() + "/other.bmp";
    // The file object ends with the lambda and is closed there, so the contents are complete on
    // disk before anything reads them. Truncating matters because the same name is used again with
    // shorter contents.
    const auto writeOther = [&](const QByteArray& content) {
        QFile out(other);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    };
    // Rows from the top (a negative height): the reader's picture, the same
    // rows in the other order.
    QByteArray topDown = bytes;
    // The height is a little-endian number in bytes 22 to 25. Turning 5 into -5 gives FB FF FF FF,
    // while the pixel rows stay where they are.
    topDown[22] = char(-5);
    topDown[23] = topDown[24] = topDown[25] = char(0xFF);
    writeOther(topDown);
    QImage expected;
    ASSERT_TRUE(QImageReader(other, "BMP").read(&expected));
    EXPECT_EQ(LoadToBitmap(other), expected);
    EXPECT_EQ(LoadToBitmap(other), read.mirrored(false, true));
    // Cut short: what the reader makes of it, in its size.
    writeOther(bytes.left(bytes.size() - 9));
    EXPECT_EQ(LoadToBitmap(other).size(), QImageReader(other, "BMP").read().size());
}

TEST(StillMenuEncode, FailsWhenNoFileIsProducedAlsoForXsvcd) {
    QTemporaryDir dir;
    const QString pic = SmallBitmap(dir, Qt::blue);
    ASSERT_FALSE(pic.isEmpty());
    const QString target = dir.path() + "/menu.mpg";
    // A stale target of an earlier run does not count as this run's result.
    QFile stale(target);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();

    int runs = 0;
    // Reports back without writing a file, so success can only be judged by looking for the
    // stream.
    const ToolRunner nothing = [&](const ToolCommand&) {
        ++runs;
        return ToolRunResult{};
    };
    StillMenuOptions o;
    o.disc = DiscType::Svcd;
    StillResult r = PictureToMPEG2Enc(pic, target, o, kTools, nothing);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("mpeg2enc")) << r.message.toStdString();
    // One run means the missing stream was noticed straight after the encoder and mplex was never
    // started.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(QFile::exists(target));

    // An XSVCD still is encoded like any other, not refused.
    o.xsvcd = true;
    runs = 0;
    r = PictureToMPEG2Enc(pic, target, o, kTools, nothing);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("mpeg2enc")) << r.message.toStdString();
    EXPECT_EQ(runs, 1);
}

// The menu generator's composed frames (a jpeg2yuv number pattern in its own
// folder) go through the same pipeline as a picture's frames.
TEST(StillMenuEncode, FramesWrittenElsewhereAreEncodedWhereTheyAre) {
    QTemporaryDir dir;
    StillJob job{dir.path(), dir.path() + "/stillh.m1v", dir.path() + "/stilll.m1v",
                 dir.path() + "/menu.mpg"};
    // A path set here takes the place of the frame that would be written into the work folder. The
    // images need not exist, because the runner below writes the streams itself.
    job.hiFrame = "/seq/hseq-%0.7d.jpg";
    job.loFrame = "/seq/lseq-%0.7d.jpg";
    QStringList ran;
    const ToolRunner tool = [&](const ToolCommand& c) {
        ran << c.parameters;
        // The command was added to the list just before, so a size of 1 marks the first encoding
        // and 2 the second. The program is checked first, since mplex comes third and would
        // otherwise be taken for the second encoding.
        const QString out = c.program == kTools.mplex ? job.target
                            : ran.size() == 1         ? job.hiStream
                                                      : job.loStream;
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        f.write("stream");
        return ToolRunResult{};
    };
    QList<int> steps;
    // Default options must lead to two encodings and one multiplexing here, which is why three
    // parameter strings and the steps 1, 2 and 3 are expected.
    const StillResult r = EncodeStillFrames(StillMenuOptions{}, kTools, job, tool,
                                            [&](int step, int) { steps << step; });
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(ran.size(), 3);
    EXPECT_TRUE(ran[0].contains("-j '/seq/hseq-%0.7d.jpg'")) << ran[0].toStdString();
    EXPECT_TRUE(ran[1].contains("-j '/seq/lseq-%0.7d.jpg'")) << ran[1].toStdString();
    EXPECT_EQ(steps, QList<int>({1, 2, 3}));
    EXPECT_FALSE(QFile::exists(dir.path() + "/1a.jpeg")) << "no picture frame is written";
}

// The JPEG frames of a still go to a fresh folder inside the program's private
// temporary folder, never the shared system folder, and it is gone afterwards.
TEST(StillMenuEncode, WorkFolderLivesInTheProgramsTempDirForOneRun) {
    QTemporaryDir dir;
    const QString pic = SmallBitmap(dir, Qt::red);
    ASSERT_FALSE(pic.isEmpty());
    // App is shared by the whole test program, so the old folder is kept and put back at the end.
    // The new one ends in a slash because folder names are appended to it directly.
    const QString tempDir = App.TempDir;
    App.TempDir = dir.path() + "/private/";
    ASSERT_TRUE(QDir().mkpath(App.TempDir));

    struct Case {
        const char* name;
        const char* prefix;
        std::function<void(const ToolRunner&)> encode;
    };
    // Both ways into the encoder are covered, the direct call and ChangeMenu; they differ in the
    // prefix of their work folder.
    const Case cases[] = {
        {"still command", "pelm-still-",
         [&](const ToolRunner& run) {
             PictureToMPEG2Enc(pic, dir.path() + "/menu.mpg", StillMenuOptions{}, kTools, run);
         }},
        {"picture chosen as menu", "pelm-menu-",
         [&](const ToolRunner& run) {
             ScriptedPrompt script;
             script.expectOpen(pic).expectMessage(pbOk, "could not be generated");
             ChangeMenuContext c;
             c.tools = kTools;
             c.run = run;
             ProjectModel m;
             int still = 0;
             ChosenMenu chosen;
             EXPECT_FALSE(ChangeMenu(m, still, c, chosen));
             EXPECT_TRUE(script.allAnswered());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList workFolders;
        QString parameters;
        // The work folder exists only while the encoding runs, so it has to be looked up from
        // inside the runner. The findings are stored and checked after the call returns.
        c.encode([&](const ToolCommand& cmd) {
            workFolders = QDir(App.TempDir).entryList({QString(c.prefix) + "*"}, QDir::Dirs);
            parameters = cmd.parameters;
            return ToolRunResult{};
        });
        ASSERT_EQ(workFolders.size(), 1);
        EXPECT_TRUE(parameters.contains(App.TempDir + workFolders[0] + "/"))
            << parameters.toStdString();
        EXPECT_TRUE(QDir(App.TempDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
    App.TempDir = tempDir;
}

// The last extension decides: "a.jpg.mpg" is not a picture, and neither is "jpg" without a dot.
// Being accepted here does not mean a file can be loaded, since LoadToJPEG raises for a .wmf.
TEST(StillMenuEncode, MenuPictureExtensionsIgnoreCase) {
    for (const char* name : {"a.bmp", "a.JPG", "a.Jpeg", "b.wmf"})
        EXPECT_TRUE(IsMenuPicture(name)) << name;
    for (const char* name : {"a.mpg", "a.png", "jpg", "a.jpg.mpg"})
        EXPECT_FALSE(IsMenuPicture(name)) << name;
}

TEST(StillMenuEncode, EncodeAPictureCommand) {
    QTemporaryDir dir;
    const QString pic = SmallBitmap(dir, Qt::green);
    ASSERT_FALSE(pic.isEmpty());
    const QString target = dir.path() + "/menu.mpg";
    struct Case {
        const char* name;
        bool pickPicture, pickTarget;
        int runs;
    };
    // The command asks for the picture, then for the target, then encodes. Cancelling at either
    // question must end it with no tool started and no further message.
    const Case cases[] = {
        {"picture dialog cancelled", false, false, 0},
        {"save dialog cancelled", true, false, 0},
        {"encoder wrote nothing", true, true, 1},
    };
    for (const Case& c : cases) {
        ScriptedPrompt script;
        if (c.pickPicture)
            script.expectOpen(pic);
        else
            script.expectCancel(PromptKind::OpenFile);
        if (c.pickPicture && c.pickTarget)
            script.expectSave(target).expectMessage(pbOk, "could not be made");
        else if (c.pickPicture)
            script.expectCancel(PromptKind::SaveFile);
        int runs = 0;
        StillMenuOptions o;
        EXPECT_FALSE(
            CallTMPGEnc(o, kTools, [&](const ToolCommand&) { return ++runs, ToolRunResult{}; }));
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_TRUE(script.allAnswered()) << c.name;
        EXPECT_TRUE(script.failures().isEmpty())
            << c.name << script.failures().join("; ").toStdString();
        if (c.pickTarget) {
            ASSERT_FALSE(script.seen().empty());
            // The first prompt seen is the picture dialog, so index 1 is the save dialog. It
            // records what the command proposed, not the path the script answered with.
            EXPECT_EQ(script.seen()[1].fileName, "menu.mpg");
            EXPECT_EQ(script.seen()[1].filter, "MPEG Still (*.mpg)|*.mpg");
        }
    }
}

// The encoder and the menu probe start their tools through the one runner: while
// another tool runs they are refused, and Break stops them like any run.
TEST(StillMenuEncode, ToolsStartOnlyThroughTheOneRunner) {
    const QString standin = QStringLiteral(PELM_FIXTURES "/tools/console-standin");
    bool refused = false;
    QString message;
    // The inner calls are made from the outer run's line reader, which guarantees that the outer
    // tool is still running when they are tried.
    const ToolRunResult outer =
        RunTool(standin, "two-lines", [&](qint64, const QString&, bool& abort) {
            const ToolRunResult inner = RunTool(ToolCommand{standin, "two-lines"});
            refused = inner.refused && !inner.started;
            message = inner.error;
            StreamTree tree;
            EXPECT_THROW(ProbeMenuStream(standin, "/x.mpg", tree), EInOutError);
            // Ends the outer run from its own reader once the refusals have been noted.
            abort = true;
        });
    EXPECT_TRUE(outer.started);
    EXPECT_TRUE(refused);
    EXPECT_EQ(message, ToolBusyMessage());
    // free again afterwards
    EXPECT_EQ(RunTool(ToolCommand{standin, "two-lines"}).exitCode, 3);
    // Break stops a run whatever its reader
    int lines = 0;
    const ToolRunResult stopped = RunTool(standin, "long-line", [&](qint64, const QString&, bool&) {
        ++lines;
        // The reader leaves its abort parameter unnamed and sets the global flag instead, so the
        // stop has to come from the runner watching that flag.
        App.Production.ToolAbortRequested = true;
    });
    EXPECT_TRUE(stopped.aborted);
    EXPECT_LT(lines, 4); // unstopped: three pieces and the last empty line
}
