#include "app/ProgramBody.h"
#include "frame/PelmMain.h"
#include "platform/QtPrompt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pelm::QtPrompt prompt;
    pelm::setPrompts(&prompt);
    pelm::StartedForms forms = pelm::StartProgram(app.arguments().mid(1));
    pelm::QtPrompt::setOwner(forms.main);
    forms.main->show();
    int rc = app.exec();
    for (QWidget* w : forms.others)
        delete w;
    delete forms.main;
    pelm::setPrompts(nullptr);
    return rc;
}
