// The still command and the still encoding in a work folder of its own
// (declared in StillMenu.h). Apart from the picture code because the work
// folder lives in the program's private temporary folder: what only reads
// pictures does not need the program's state.
#include "frame/AppState.h"
#include "platform/Prompt.h"
#include "production/StillMenu.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace pelm {

StillResult PictureToMPEG2Enc(const QString& picture, const QString& target,
                              const StillMenuOptions& options, const StillTools& tools,
                              const ToolRunner& run) {
    QTemporaryDir work(App.privateTempDir() + "pelm-still-XXXXXX");
    if (!work.isValid())
        return {false, "Cannot create a temporary folder: " + work.errorString()};
    const QString dir = work.path();
    const bool svcd = options.disc == DiscType::Svcd;
    const StillJob job{dir, dir + (svcd ? "/still.m2v" : "/stillh.m1v"),
                       svcd ? QString() : dir + "/stilll.m1v", target};
    return EncodeStill(picture, options, tools, job, run);
}

bool CallTMPGEnc(const StillMenuOptions& options, const StillTools& tools, const ToolRunner& run) {
    const QString picture =
        PromptOpenFile(FileKind::Pictures, QString(),
                       "Alle Dateien (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Bilddatei "
                       "(*.jpg)|*.jpg|JPEG Bilddatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    if (picture.isEmpty())
        return false;
    QString target = PromptSaveFile(QString(), "MPEG Still (*.mpg)|*.mpg", "menu.mpg", ".mpg");
    if (target.isEmpty())
        return false;
    // Whatever dialog asked, a name typed without an extension is a ".mpg" file.
    if (QFileInfo(target).suffix().isEmpty())
        target += ".mpg";
    const StillResult r = PictureToMPEG2Enc(picture, target, options, tools, run);
    if (!r.ok)
        MessageBox("The still menu could not be made.\n" + r.message, "PELM", pbOk,
                   PromptIcon::Error);
    return r.ok;
}

} // namespace pelm
