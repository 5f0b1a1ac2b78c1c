// The hand-over of a built image to the burner.
#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "production/BurnPage.h"
#include "production/ImageBuild.h"
#include "project/PelmPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace pelm {

// Names the cue sheet in the burn edit, switches overburn on for a disc
// above 815 MB (never off) and burns.
void TForm1::HandOverToBurn(const QString& cueFile) {
    BurnPage->burnbinfile->setText(
        cueFile.isEmpty() ? BuiltCueFile(SettingsPage->binfile->text(), App.AppDir) : cueFile);
    if (NeedsOverburn(DiscSizeMB(PelmPage->Megabytes->text()))) {
        BurnPage->CDRDAOOverburn->setChecked(true);
    }
    BurnPage->BURNCDClick();
}

} // namespace pelm
