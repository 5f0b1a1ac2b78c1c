/*
 * Encodes the pictures of a slide show one after another and turns what went wrong into a message.
 * ConvertSlideShow collects a SlideFailure for each picture that did not encode and goes on to the
 * next, and SlideConvertMessage takes that list, where empty means full success.
 */
#include "production/SlideShowEncode.h"

#include "platform/HandlerGuard.h"
#include "project/SlideShow.h"

#include <QDir>

namespace pelm {

std::vector<SlideFailure> ConvertSlideShow(const QStringList& pictures, const QString& appDir,
                                           const StillMenuOptions& options, const StillTools& tools,
                                           const ToolRunner& run,
                                           const std::function<void(int)>& progress,
                                           const std::function<bool()>& stopped) {
    std::vector<SlideFailure> failures;
    const QStringList files = SlideShowFiles(appDir, pictures);
    // Without the folder no picture has a place to go, so each is reported with the same reason
    // and no tool runs. An empty list skips the folder and returns no failures.
    if (!pictures.isEmpty() && !QDir().mkpath(appDir + QStringLiteral("/slideshow"))) {
        for (const QString& p : pictures) {
            failures.push_back({p, "Cannot create the folder " + appDir + "/slideshow"});
        }
        return failures;
    }
    for (int i = 0; i < pictures.size(); ++i) {
        // The catch stands inside the loop so that an exception costs only its own picture.
        try {
            const StillResult r = PictureToMPEG2Enc(pictures[i], files[i], options, tools, run);
            if (!r.ok) {
                failures.push_back({pictures[i], r.message});
            }
        } catch (const std::exception& e) {
            failures.push_back({pictures[i], ExceptionText(e)});
        }
        if (progress) {
            progress(i + 1);
        }
        // Asked only between pictures: with five pictures and a stop after the second (i = 1), the
        // last three are added as stopped, while the second keeps its own result.
        if (stopped && stopped()) {
            for (int j = i + 1; j < pictures.size(); ++j) {
                failures.push_back({pictures[j], QStringLiteral("the conversion was stopped")});
            }
            break;
        }
    }
    return failures;
}

QString SlideConvertMessage(const std::vector<SlideFailure>& failures) {
    if (failures.empty()) {
        return QStringLiteral("All Pictures are encoded !");
    }
    QString text = QStringLiteral("These pictures were not encoded and cannot be shown in the "
                                  "slide show; check them and convert again:");
    for (const SlideFailure& f : failures) {
        text += QStringLiteral("\n") + f.picture + QStringLiteral(": ") + f.reason;
    }
    return text;
}

} // namespace pelm
