/*
 * Lets the user gather pictures into an ordered list and look at one at a time. The buttons and
 * the drag handler all change the one model Pictures through the slide list functions, and
 * TreeView1 shows that model. The constructor attaches the view to the model before any click can
 * arrive, and the destructor has to detach it again. OK only closes the dialog; the list stays in
 * Pictures, where picturePaths() reads it.
 */
#include "project/SlideShowDialog.h"

#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/Prompt.h"
#include "project/ProjectTreeView.h"
#include "project/SlideShow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

TForm8* Form8 = nullptr;

namespace {

constexpr QSize kPreviewSize{240, 180};

} // namespace

TForm8::TForm8(QWidget* parent) : TMMForm(parent) {
    using controls::button;
    using controls::named;
    using controls::onClick;
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Slideshow Generator"));
    auto* grid = new QGridLayout(this);
    TreeView1 = named(new NodeTreeView(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setNodeTree(&Pictures);
    TreeView1->setMinimumSize(260, 260);
    // Only whole pictures move: a dragged path or size line takes its picture
    // along, and a drop anywhere (a line counts as its picture, or empty
    // space) makes it the last one.
    TreeView1->dropOnEmpty = true;
    TreeView1->dropHandler = [this](TreeNode* node, TreeNode* target) {
        return DropSlidePicture(Pictures, node, target);
    };
    grid->addWidget(TreeView1, 0, 0, 2, 1);
    Image1 = named(new QLabel(this), "Image1");
    Image1->setFixedSize(kPreviewSize);
    Image1->setScaledContents(true);
    grid->addWidget(Image1, 0, 1);
    auto* buttons = new QVBoxLayout;
    AddPic = button("AddPic", QStringLiteral("Add"));
    DelPic = button("DelPic", QStringLiteral("Del Picture"));
    Button2 = button("Button2", QStringLiteral("Up"));
    Button3 = button("Button3", QStringLiteral("Down"));
    Button4 = button("Button4", QStringLiteral("OK"));
    for (QPushButton* b : {AddPic, DelPic, Button2, Button3, Button4}) {
        // Push buttons in a dialog are auto-default, so without this Enter pressed in the tree
        // would click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    onClick(AddPic, this, &TForm8::AddPicClick);
    onClick(DelPic, this, &TForm8::DelPicClick);
    onClick(Button2, this, &TForm8::Button2Click);
    onClick(Button3, this, &TForm8::Button3Click);
    onClick(Button4, this, &TForm8::Button4Click);
    ConnectGuarded(TreeView1, &NodeTreeView::nodeClicked, this, &TForm8::TreeView1Click);
    FormShow();
}

TForm8::~TForm8() {
    // Pictures is a member and dies right after this body, while the view is a child widget that
    // the base class deletes later. Detaching keeps the view from holding a pointer to a dead
    // model in between.
    TreeView1->setNodeTree(nullptr);
    if (Form8 == this)
        Form8 = nullptr;
}

void TForm8::showPicture(const QImage& picture) {
    // A null image means that there is nothing to preview; the black pixmap replaces whatever
    // picture was shown before.
    if (picture.isNull()) {
        QPixmap black(kPreviewSize);
        black.fill(Qt::black);
        Image1->setPixmap(black);
        return;
    }
    // Stretches to exactly 240 x 180 whatever the picture's shape, so a 400 x 400 picture appears
    // flattened.
    Image1->setPixmap(QPixmap::fromImage(
        picture.scaled(kPreviewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void TForm8::AddPicClick() {
    const QStringList files =
        PromptOpenFiles(FileKind::Pictures, QString(),
                        QStringLiteral("Pictures (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp"));
    QStringList skipped;
    // The list keeps the order the user saw in the dialog; Up and Down change it.
    for (const QString& file : InNameOrder(files)) {
        // The try block sits inside the loop so that one unreadable file costs only itself; its
        // reason is kept for the single message after the loop.
        try {
            const QImage picture = LoadToBitmap(file);
            if (picture.isNull()) {
                skipped << file + QStringLiteral(": only JPEG and BMP pictures can be used");
                continue;
            }
            showPicture(picture);
            AddSlidePicture(Pictures, file, picture.size());
        } catch (const std::exception& e) {
            skipped << file + QStringLiteral(": ") + ExceptionText(e);
        }
    }
    if (!skipped.isEmpty())
        MessageBox(QStringLiteral("These pictures could not be read and were not added:\n") +
                       skipped.join(QLatin1Char('\n')),
                   QStringLiteral("Slideshow Generator"), pbOk, PromptIcon::Warning);
}

void TForm8::DelPicClick() {
    DeleteSlidePicture(Pictures, Pictures.selected());
}

void TForm8::Button2Click() {
    // The selected line may be a path or size line, so its picture is looked up first. Selecting
    // the picture after a successful move lets repeated clicks carry the same one further.
    TreeNode* picture = SlidePictureOf(Pictures.selected());
    if (MoveSlidePictureUp(Pictures, picture))
        Pictures.select(picture);
}

void TForm8::Button3Click() {
    TreeNode* picture = SlidePictureOf(Pictures.selected());
    if (MoveSlidePictureDown(Pictures, picture))
        Pictures.select(picture);
}

void TForm8::TreeView1Click() {
    TreeNode* node = Pictures.selected();
    if (!node || node->parent() || !node->firstChild())
        return;
    // The file is read again at each click, so a picture that now loads as a null image turns the
    // preview black.
    showPicture(LoadToBitmap(node->firstChild()->Text));
}

void TForm8::Button4Click() {
    accept();
}

void TForm8::FormShow() {
    showPicture(QImage());
}

void TForm8::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    // Qt calls this override directly, not through a guarded connection as with the clicks, so the
    // guard is applied here.
    Guarded([this] { FormShow(); });
}

QStringList TForm8::picturePaths() const {
    return SlidePicturePaths(Pictures);
}

void TForm8::clearPictures() {
    Pictures.clear();
}

} // namespace pelm
