/*
 * Runs the main window's event loop, with the prompts installed until the loop has ended.
 */
#include "frame/PelmMain.h"
#include "platform/QtPrompt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pelm::QtPrompt prompt;
    pelm::setPrompts(&prompt);
    pelm::TForm1 window;
    pelm::Form1 = &window;
    window.show();
    int rc = app.exec();
    pelm::setPrompts(nullptr);
    return rc;
}
