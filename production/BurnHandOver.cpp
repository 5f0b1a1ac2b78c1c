// The hand-over of a built image to the burner.
#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "production/ImageBuild.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace pelm {

// Minimal until the burn itself is there: names the cue sheet in the burn
// edit (when it exists) and switches overburn on for a disc above 815 MB.
void TForm1::HandOverToBurn(QObject*) {
    if (auto* burnFile = findChild<QLineEdit*>(QStringLiteral("burnbinfile"))) {
        burnFile->setText(BuiltCueFile(binfile->text(), App.AppDir));
    }
    if (NeedsOverburn(DiscSizeMB(Megabytes->text()))) {
        CDRDAOOverburn->setChecked(true);
    }
}

} // namespace pelm
