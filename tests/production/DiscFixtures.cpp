/*
 * Builds small projects in memory for the disc tests, without running a tool or reading media
 * here. EmptyProject lays the base, a reset model with the fixed disc folders and matching
 * settings, and the other fixtures add menus, movies and chapters to it through the project's own
 * functions. A parent has to be added before what hangs under it, since its node is passed on to
 * the next call. The fixture owns its model through a pointer, so nodes stay valid when it is
 * returned.
 */
#include "DiscFixtures.h"

#include "platform/StrUtils.h"
#include "project/Chapters.h"
#include "project/IntroExtro.h"
#include "project/Menus.h"
#include "project/ProjectItems.h"

namespace pelm::testing {

Fixture EmptyProject(DiscType disc, const FixtureFiles& files) {
    Fixture f;
    ProjectModel& m = *f.Model;
    m.resetProject();
    // The fixed part of the disc file system; the description writes none of it.
    m.CdRootNode = m.Iso.add(nullptr, "CD", isoRoot);
    // Both VideoCD versions take MPEGAV; only SVCD takes MPEG2.
    m.MpegFolderNode =
        m.Iso.add(m.CdRootNode, disc == DiscType::Svcd ? "MPEG2" : "MPEGAV", isoFixedFolder);
    m.SegmentFolderNode = m.Iso.add(m.CdRootNode, "SEGMENT", isoFixedFolder);
    f.Settings.DiscType = disc;
    f.Settings.AppDir = files.AppDir;
    f.Settings.VcdImagerVersion = "vcdxbuild (GNU VCDImager) 2.0.1";
    f.Settings.PelmVersion = "PELM 0.84.2";
    return f;
}

TreeNode* AddMenuNode(ProjectModel& m, TreeNode* parent, int still, const QString& file,
                      const QString& audio) {
    // AddMenuToProject gets no parent, so a sub menu's place is given through the selection in the
    // tree. With a null parent the selection stays as it is.
    if (parent)
        m.Tree.select(parent);
    MenuAddContext context;
    context.askAudio = false;
    TreeNode* node = AddMenuToProject(m, still, file, context);
    if (!audio.isEmpty()) {
        // what the audio question gives after an ".mpg" was chosen
        node->data()->AudioFile = audio;
        // Set together with the file name, so that the node both names its audio and is marked as
        // having it.
        node->data()->HasAudio = 1;
    }
    return node;
}

void AddChapters(ProjectModel& m, TreeNode* movie, std::initializer_list<int> seconds) {
    // The same settings give the frame rate for the conversion and go to the adder, so both work
    // with one rate.
    const ChapterSettings settings;
    for (int s : seconds)
        AddChapterToMPEG(m, settings, ChapterAtSeconds(s, ChapterFrameRate(settings)), movie);
}

Fixture OneMovieVcd(const FixtureFiles& files) {
    Fixture f = EmptyProject(DiscType::Vcd20, files);
    f.Settings.VolumeID = "ONEMOVIE";
    AddMPEGFile(*f.Model, files.VcdMovie, f.Model->RootNode);
    return f;
}

Fixture StillMenuTwoMovies(const FixtureFiles& files) {
    Fixture f = EmptyProject(DiscType::Vcd20, files);
    ProjectModel& m = *f.Model;
    f.Settings.VolumeID = "TWOMOVIES";
    f.Settings.CNumbers = true;
    TreeNode* menu = AddMenuNode(m, nullptr, 1, files.VcdStill);
    TreeNode* first = AddMPEGFile(m, files.VcdMovie, menu);
    AddChapters(m, first, {1, 2});
    TreeNode* second = AddMPEGFile(m, files.VcdMovie2, menu);
    AddChapters(m, second, {2});
    return f;
}

Fixture SvcdMenus(const FixtureFiles& files) {
    Fixture f = EmptyProject(DiscType::Svcd, files);
    ProjectModel& m = *f.Model;
    f.Settings.VolumeID = "A&B";
    TreeNode* mainMenu = AddMenuNode(m, nullptr, 1, files.SvcdStill, files.SvcdAudio);
    TreeNode* sub = AddMenuNode(m, mainMenu, 0, files.SvcdMotion);
    TreeNode* movie = AddMPEGFile(m, files.SvcdMovie, sub);
    AddChapters(m, movie, {2});

    // These nodes are added directly and not through DiscFiles, so their disc names are set by
    // hand in IsoData. One source file appears twice, as EXTRAS/NOTES.TXT and as README.TXT at the
    // top, which shows that the disc name does not depend on the source name.
    TreeNode* folder = m.Iso.add(m.CdRootNode, "extras", isoUserFolder);
    folder->IsoData = aDirs{ExtractFileDir(files.UserFile), "EXTRAS"};
    TreeNode* file = m.Iso.add(folder, files.UserFile, isoUserFile);
    file->IsoData = aFiles{files.UserFile, "NOTES.TXT"};
    TreeNode* top = m.Iso.add(m.CdRootNode, files.UserFile, isoUserFile);
    top->IsoData = aFiles{files.UserFile, "README.TXT"};
    return f;
}

Fixture Vcd11(const FixtureFiles& files) {
    Fixture f = EmptyProject(DiscType::Vcd11, files);
    TreeNode* movie = AddMPEGFile(*f.Model, files.VcdMovie, f.Model->RootNode);
    AddChapters(*f.Model, movie, {2});
    return f;
}

Fixture IntrosAndExtro(const FixtureFiles& files) {
    Fixture f = EmptyProject(DiscType::Vcd20, files);
    IntroFields fields;
    SetMultipleIntros(fields, true);
    // The intros and the extro share one path, so they can be told apart by their place only.
    for (int i = 0; i < 3; ++i)
        AddIntro(*f.Model, fields, files.VcdMovie2);
    AddExtro(*f.Model, fields, files.VcdMovie2);
    // The adders work on `fields`, not on the settings, so the results are copied once the intros
    // and the extro are in. Copied earlier, the settings would lack them.
    f.Settings.MultipleIntros = fields.MultipleIntros;
    f.Settings.MIntro = fields.MIntroItems;
    f.Settings.Intro = fields.Intro;
    f.Settings.Extro = fields.Extro;
    f.Settings.ExtroLoopSec = "5";
    f.Settings.TimeoutExtro = true;
    AddMPEGFile(*f.Model, files.VcdMovie, f.Model->RootNode);
    return f;
}

} // namespace pelm::testing
