#include "app/ProgramBody.h"
#include "frame/PelmMain.h"
#include "platform/HandlerScope.h"
#include "platform/QtPrompt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pelm::QtPrompt prompt;
    pelm::setPrompts(&prompt);
    pelm::StartedForms forms;
    bool ended = false;
    {
        // A window closed while the start-up asks something closes once the
        // start-up is done.
        const pelm::HandlerScope startUp;
        forms = pelm::StartProgram(app.arguments().mid(1));
        QObject::connect(forms.main, &pelm::TForm1::closed, &app, [&ended] { ended = true; });
        pelm::QtPrompt::setOwner(forms.main);
    }
    // The first showing may ask too (the project named on the command line).
    if (!ended) {
        forms.main->show();
    }
    // Closed before the event loop ran: its quit came too early to end it.
    const int rc = ended ? 0 : app.exec();
    for (QWidget* w : forms.others)
        delete w;
    delete forms.main;
    pelm::setPrompts(nullptr);
    return rc;
}
