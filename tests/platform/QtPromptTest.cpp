// The prompt layer with real Qt message boxes, offscreen: Escape and the box's
// close button leave a Yes/No question undecided (Cancel), never answered No.
#include "platform/QtPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pelm;

TEST(QtPrompt, EscapeAndClosingAQuestionAnswerCancelNotNo) {
    struct Case {
        const char* what;
        int buttons;
        std::function<void(QMessageBox&)> act;
        int button;
        bool accepted;
    };
    auto press = [](QMessageBox& box) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
    };
    auto click = [](QMessageBox::StandardButton which) {
        return [which](QMessageBox& box) { box.button(which)->click(); };
    };
    const Case cases[] = {
        {"Escape on Yes/No", pbYesNo, press, pbCancel, false},
        {"closing Yes/No", pbYesNo, [](QMessageBox& box) { box.close(); }, pbCancel, false},
        {"Yes", pbYesNo, click(QMessageBox::Yes), pbYes, true},
        {"No", pbYesNo, click(QMessageBox::No), pbNo, true},
        {"Escape on Yes/No/Cancel", pbYesNoCancel, press, pbCancel, false},
        {"Escape on Ok", pbOk, press, pbOk, true},
    };
    QtPrompt qt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && !acted) {
                acted = true;
                c.act(*box);
            }
        });
        poll.start(10);
        PromptRequest r;
        r.text = "Do you want to save your project?";
        r.buttons = c.buttons;
        const PromptAnswer a = qt.ask(r);
        EXPECT_TRUE(acted);
        EXPECT_EQ(a.button, c.button);
        EXPECT_EQ(a.accepted, c.accepted);
    }
}
