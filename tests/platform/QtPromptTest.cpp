// The real file dialogs offscreen: where they open, what their filters show
// and how a typed name comes back.
#include "platform/QtPrompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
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
