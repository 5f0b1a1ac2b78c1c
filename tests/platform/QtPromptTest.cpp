// The prompt layer with real Qt dialogs, offscreen: where the file dialogs
// open, what their filters show and how a typed name comes back; and that
// Escape or a message box's close button leave a Yes/No question undecided
// (Cancel), never answered No; the font dialog opened on an item's font.
#include "platform/QtPrompt.h"
#include "QStringPrint.h"
#include "menugen/MMFont.h"
#include "platform/HandlerGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// Runs `type` on the file dialog once it is open, then presses Open/Save.
PromptAnswer AskWith(const PromptRequest& request, const std::function<void(QFileDialog&)>& type) {
    QTimer::singleShot(0, [type] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        type(*dialog);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtPrompt prompt;
    return prompt.ask(request);
}

void TypeName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

} // namespace

TEST(QtPrompt, ANameTypedWithAQuoteIsTakenAsTypedInTheStartFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString quoted = QStringLiteral("my \"best\" film.mpg");
    QFile file(dir.filePath(quoted));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        PromptKind kind;
        const char* typed;
        QString expected;
    };
    const Case cases[] = {
        {PromptKind::OpenFile, "my \"best\" film.mpg", dir.filePath(quoted)},
        {PromptKind::SaveFile, "the \"new\" one.mpg", dir.filePath("the \"new\" one.mpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PromptRequest r;
        r.kind = c.kind;
        r.filter = QStringLiteral("MPEG Files|*.mpg");
        r.initialDir = dir.path();
        QString startedIn;
        QStringList filters;
        const PromptAnswer a = AskWith(r, [&](QFileDialog& d) {
            startedIn = d.directory().absolutePath();
            filters = d.nameFilters();
            TypeName(d, QString::fromUtf8(c.typed));
        });
        EXPECT_EQ(startedIn, QDir(dir.path()).absolutePath());
        EXPECT_EQ(filters, QStringList{"MPEG Files (*.[mM][pP][gG])"});
        EXPECT_TRUE(a.accepted);
        EXPECT_EQ(a.text, c.expected);
    }
}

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

TEST(QtPrompt, QuestionsAndDialogsComeAboveAWindowKeptInFront) {
    // A form that the program keeps and shows modally now and then.
    QDialog keptForm;
    keptForm.setObjectName("kept form");
    struct Case {
        const char* what;
        PromptRequest request;
    };
    PromptRequest question;
    question.text = "A menu is being made. Stop making it and close the Menu Generator?";
    question.buttons = pbYesNo;
    PromptRequest save;
    save.kind = PromptKind::SaveFile;
    save.filter = QStringLiteral("MPEG Files|*.mpg");
    PromptRequest modal;
    modal.kind = PromptKind::Modal;
    modal.form = &keptForm;
    PromptRequest folder;
    folder.kind = PromptKind::Folder;
    PromptRequest input;
    input.kind = PromptKind::Input;
    const Case cases[] = {{"question", question},
                          {"save dialog", save},
                          {"modal form", modal},
                          {"folder", folder},
                          {"input", input}};
    QtPrompt qt;
    for (bool keptInFront : {true, false}) {
        // The movie window of a menu being made stays above the other windows.
        QWidget movie;
        movie.setObjectName("movie window");
        movie.setWindowFlag(Qt::WindowStaysOnTopHint, keptInFront);
        movie.show();
        QApplication::processEvents();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keptInFront ? " beside a window in front" : ""));
            bool seen = false;
            bool above = false;
            QTimer::singleShot(0, [&] {
                QWidget* open = QApplication::activeModalWidget();
                ASSERT_NE(open, nullptr);
                seen = true;
                above = open->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                QMetaObject::invokeMethod(open, "reject");
            });
            qt.ask(c.request);
            EXPECT_TRUE(seen);
            EXPECT_EQ(above, keptInFront);
        }
        // The kept form looks as before once it is closed.
        EXPECT_FALSE(keptForm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

// What a handler of one window asks comes over that window, also when
// another dialog of the same handler has just closed and no window is active
// (Load Matrix's question after its file dialog, a save dialog after a
// question), and when another window is active meanwhile.
TEST(QtPrompt, WhatAHandlerAsksComesOverTheWindowWhoseHandlerAsks) {
    QWidget main;
    main.setObjectName("main window");
    QWidget generator;
    generator.setObjectName("generator");
    main.show();
    generator.show();
    QtPrompt::setOwner(&main);
    QtPrompt qt;
    Prompt* before = setPrompts(&qt);
    PromptRequest open;
    open.kind = PromptKind::OpenFile;
    open.filter = QStringLiteral("Matrix|*.mtx");
    PromptRequest save;
    save.kind = PromptKind::SaveFile;
    save.filter = QStringLiteral("MPEG|*.mpg");
    PromptRequest question;
    question.text = QStringLiteral("Leave MPEGs FrameNo´s ?");
    question.buttons = pbYesNo;
    const struct {
        const char* what;
        std::vector<PromptRequest> asked;
        bool otherActive; // the main window is active when the handler asks
    } cases[] = {
        {"a question after a file dialog", {open, question}, false},
        {"a save dialog after a question", {question, save}, false},
        {"a question while the main window is active", {question}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        generator.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &generator);
        QStringList over;
        // A click in the generator runs its handler.
        Guarded([&] {
            if (c.otherActive) {
                main.activateWindow();
                QApplication::processEvents();
            }
            for (const PromptRequest& r : c.asked) {
                QTimer::singleShot(0, [&over] {
                    QWidget* open = QApplication::activeModalWidget();
                    ASSERT_NE(open, nullptr);
                    over << (open->parentWidget() ? open->parentWidget()->objectName() : "none");
                    QMetaObject::invokeMethod(open, "reject");
                });
                qt.ask(r);
            }
        });
        EXPECT_EQ(over, QStringList(qsizetype(c.asked.size()), "generator"));
    }
    setPrompts(before);
    QtPrompt::setOwner(nullptr);
}

// The font dialog opens on the item's own font, in the style of the face that
// draws it, and OK without a change gives that font back: the item's font
// string stays as it was (an upright font does not turn oblique or bold, a
// size in pixels stays in pixels, a Windows face keeps its name). A style the
// user picks does come back.
TEST(QtPrompt, TheFontDialogOpensOnTheItemsFontAndOkWithoutAChangeKeepsIt) {
    QtPrompt qt;
    Prompt* before = setPrompts(&qt);
    struct Case {
        const char* what;
        TMMFont font;
        bool pickBold; // the user picks the family's bold face
    };
    const Case cases[] = {
        {"upright", TMMFont("MS Sans Serif", -19, 0xFFFFFF), false},
        {"bold", TMMFont("Arial", -13, 0x00FF00, TMMFont::Bold), false},
        {"italic", TMMFont("Times New Roman", -25, 0x0000FF, TMMFont::Italic), false},
        {"bold and underlined",
         TMMFont("Courier New", -16, 0x808080, TMMFont::Bold | TMMFont::Underline), false},
        {"upright, bold picked", TMMFont("MS Sans Serif", -19, 0xFFFFFF), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont given = c.font.qfont();
        QFont shown;
        QTimer::singleShot(0, [&] {
            QWidget* open = QApplication::activeModalWidget();
            ASSERT_NE(open, nullptr);
            auto* fonts = open->findChild<QFontDialog*>();
            ASSERT_NE(fonts, nullptr);
            shown = fonts->currentFont();
            if (c.pickBold) {
                QFont bold = shown;
                bold.setStyleName(QString());
                bold.setBold(true);
                fonts->setCurrentFont(bold);
            }
            QMetaObject::invokeMethod(open, "accept");
        });
        const FontChoice answer = PromptFont(QStringLiteral("Font"), given, unsigned(c.font.Color));
        ASSERT_TRUE(answer.accepted);
        EXPECT_EQ(shown.family(), given.family());
        EXPECT_EQ(shown.bold(), given.bold()) << shown.styleName().toStdString();
        if (!given.italic()) {
            EXPECT_FALSE(shown.italic()) << shown.styleName().toStdString();
        }
        TMMFont kept = c.font;
        kept.assign(answer.font, answer.colour);
        if (c.pickBold) {
            EXPECT_EQ(kept.Style, TMMFont::Bold);
            EXPECT_EQ(kept.Name(), c.font.Name());
        } else {
            EXPECT_EQ(kept.FontToINIString(), c.font.FontToINIString());
        }
    }
    setPrompts(before);
}
