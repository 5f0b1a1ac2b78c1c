#pragma once
// Fixture projects for the disc description, built through the project's own adders.
#include "production/DiscDescription.h"
#include "project/ProjectModel.h"

#include <memory>

namespace pelm::testing {

// The files a fixture names. Text-only tests use made-up paths; tool tests pass
// generated media.
struct FixtureFiles {
    QString AppDir = "/pelm";
    QString VcdMovie = "/media/movie1.mpg";
    QString VcdMovie2 = "/media/movie2.mpg";
    QString VcdStill = "/media/menu.mpg";
    QString SvcdMovie = "/media/smovie.mpg";
    QString SvcdStill = "/media/smenu.mpg";
    QString SvcdAudio = "/media/saudio.mpg";
    QString SvcdMotion = "/media/smotion.mpg";
    QString UserFile = "/media/notes & more.txt"; // an extra file of the disc
};

struct Fixture {
    std::unique_ptr<ProjectModel> Model = std::make_unique<ProjectModel>();
    DiscDescriptionSettings Settings;
    DiscDescription build() const { return BuildDiscDescription(*Model, Settings); }
};

// A fresh project (root "CD") and settings for `disc` as the main window starts.
Fixture EmptyProject(DiscType disc, const FixtureFiles& files);

// A menu added by "Add Menu": the main menu when there is none, else a sub menu
// under `parent`. `audio` gives a still menu its audio twin, as the audio question
// does when an MPEG is chosen.
TreeNode* AddMenuNode(ProjectModel& m, TreeNode* parent, int still, const QString& file,
                      const QString& audio = {});

// Chapters at whole seconds after the entry chapter.
void AddChapters(ProjectModel& m, TreeNode* movie, std::initializer_list<int> seconds);

// VideoCD 2.0, one movie with only its entry chapter, no menu.
Fixture OneMovieVcd(const FixtureFiles& files);
// VideoCD 2.0, a still main menu with two movies with chapters, chapter keys on.
Fixture StillMenuTwoMovies(const FixtureFiles& files);
// SVCD: a still main menu with an audio twin, a motion sub menu with a movie that
// has a chapter, an extra folder and file; a volume label with "&".
Fixture SvcdMenus(const FixtureFiles& files);
// VideoCD 1.1 with one movie and a chapter.
Fixture Vcd11(const FixtureFiles& files);
// VideoCD 2.0: three intros, one movie, an extro that movies time out into.
Fixture IntrosAndExtro(const FixtureFiles& files);

} // namespace pelm::testing
