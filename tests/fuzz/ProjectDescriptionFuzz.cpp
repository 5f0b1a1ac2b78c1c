// Fuzz target from a project file to the disc description: any bytes that load
// as a project are built into the model as the main window loads them, and the
// description written from that model is well-formed XML, whatever the file's
// texts hold. A select menu made again over the first movie, then every
// generated menu taken away, leaves a tree the description is written from
// as well.
#include "LoadableProject.h"
#include "production/DiscDescription.h"
#include "project/Menus.h"
#include "project/NewProject.h"
#include "project/ProjectFile.h"
#include "project/ProjectFileModel.h"

#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>

using namespace pelm;

namespace {

// The main window's disc controls as the loaded header sets them.
DiscDescriptionSettings SettingsOf(const ProjectFileHeader& h) {
    DiscDescriptionSettings s;
    s.DiscType = h.DiscType == 1   ? DiscType::Vcd11
                 : h.DiscType == 3 ? DiscType::Svcd
                                   : DiscType::Vcd20;
    s.Option1 = h.Options[0];
    s.Option2 = h.Options[1];
    s.Option3 = h.Options[2];
    s.Option4 = h.Options[3];
    s.Option5 = h.Options[4];
    s.Option6 = h.Options[5];
    s.Option7 = h.Option7;
    s.Option8 = h.Option8;
    s.Option9 = h.Option9;
    s.VolumeID = h.VolumeID;
    s.AppDir = QStringLiteral("/nonexistent/pelm");
    s.CdiFiles = false;
    const IntroFields intros = IntroFieldsOf(h);
    s.MultipleIntros = intros.MultipleIntros;
    s.MIntro = intros.MIntroItems;
    s.Intro = intros.Intro;
    s.Extro = intros.Extro;
    s.ExtroLoopSec = h.ExtroLoopSec;
    s.ExtroLoopEndless = h.ExtroLoop == 1;
    s.TimeoutExtro = h.EndLoop == 3;
    return s;
}

void ExpectWellFormed(const QString& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        fprintf(stderr, "%s\n%s\n", qPrintable(reader.errorString()), qPrintable(xml));
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto loaded = fuzz::LoadableProject(data, size);
    if (!loaded) {
        return 0;
    }
    auto& [file, plan] = *loaded;
    const DiscType disc = file.Header.DiscType == 3 ? DiscType::Svcd : DiscType::Vcd20;
    ProjectModel m;
    ResetProjectForNew(m);
    BuildDiscLayout(m, disc);
    ProjectLoadContext context;
    context.disc = disc;
    BuildProjectFromFile(m, file, plan, context);
    RebuildDiscLayout(m, disc, IntroFieldsOf(file.Header));

    ExpectWellFormed(BuildDiscDescription(m, SettingsOf(file.Header)).Text);

    for (TreeNode* n : m.Tree.nodes()) {
        if (n->ImageIndex != imgMovie || !n->data()) {
            continue;
        }
        SelectPageAdd page;
        page.movie = n;
        for (int k = 0; k < int(n->data()->Chapters.size()) && k < 3; ++k) {
            page.buttons.push_back({k, QStringLiteral("b%1").arg(k)});
        }
        page.entry = [](const QString& reference, const QString& target) {
            return "Z:/nonexistent/pelm/menues/" + reference + "a.mpg(" + target + ")";
        };
        AddGeneratedSelectMenu(m, page);
        break;
    }
    ExpectWellFormed(BuildDiscDescription(m, SettingsOf(file.Header)).Text);
    for (bool any = true; any;) {
        any = false;
        for (TreeNode* n : m.Tree.nodes()) {
            if (n->ImageIndex == imgGeneratedMenu && n->data()) {
                RemoveGeneratedSelectMenu(m, n);
                any = true;
                break;
            }
        }
    }
    ExpectWellFormed(BuildDiscDescription(m, SettingsOf(file.Header)).Text);
    return 0;
}
