#pragma once
// The menu generator window: chapter buttons placed by clicks, text and
// rectangle items drawn with the mouse, up to three pages, background colour,
// picture or picture sequence, the heading, design view and preview. The
// model is MenuGen; every command changes it and redraws through
// AktualisiereForm.
#include "frame/MMForm.h"
#include "menugen/MMFont.h"
#include "menugen/MenuItemModel.h"
#include "menugen/MotionMenuRun.h"
#include "menugen/PictureCache.h"
#include "menugen/WorkFiles.h"
#include "project/DiscFormat.h"

#include <QSet>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace pelm {

class GeneratorHost;
class MediaPlayer;
class TALProgressBar;
class TColorBox;
class TMMImage;
class TStatusBar;
class TUpDown;
struct PageView;

class TForm2 : public TMMForm {
    Q_OBJECT
public:
    // `host` is the window that opens the generator (never null).
    explicit TForm2(std::shared_ptr<GeneratorHost> host, QWidget* parent = nullptr);
    ~TForm2() override;

    GeneratorHost& host() const { return *host_; }

    // Set by the language loader: runs first whenever the window is shown.
    std::function<void(TForm2&)> LanguageChange;
    // The dialogs of a chapter item and of a text item (index given); the
    // window selects the line first. Unset: nothing opens.
    std::function<void(int index)> OpenChapterDialog;
    std::function<void(int index)> OpenTextDialog;
    // The menu type dialog's frame count.
    std::function<void(const QString& count)> SetFrameCount;

    // The generators that Create Menu hands over to: still and motion menus,
    // and select menus (with `ZoomChapters` set for zoom chapters).
    std::function<void()> StillMotionGenerator;
    std::function<void()> SelectMenuGenerator;

    // Matrix files and Create Menu.
    void LoadMatrixClick();
    void SaveMatrixClick();
    void SaveMatrixas1Click();
    void Button1Click();
    void Button3Click();
    // Still and motion menus from the page (menugen/PageEditorMotion.cpp).
    void GenerateStillOrMotionMenu();
    void Button5Click();
    // The select still menu (with zoom chapters when ZoomChapters is ticked):
    // what Create Menu hands over to unless a test put another generator in.
    void CreateSelectMenu();

    // A menu being made. Closing the window meanwhile asks whether to stop
    // it; stopped, the run ends at its next step or tool end (RunStopped
    // leaves it), the tool running is ended, and the window closes after it.
    struct RunStopped {};
    bool menuRunGoing() const { return running_; }
    // Closes the window as the program ends: a run going asks whether to
    // stop it and end the program. False when the window stays.
    bool closeWithProgram();
    // Why the run going was stopped, for its log.
    RunStopCause stopCause() const;
    // The user stopped the run going: it ends at its next step.
    bool menuRunStopping() const { return running_ && stopRun_; }
    // Raises RunStopped once the user stopped the run.
    void leaveIfStopped() const;

    // The one redraw of the page.
    void AktualisiereForm();

    // Window events.
    void FormShow();
    void FormClose();
    // Page events (page pixels).
    void Image1MouseDown(Qt::MouseButton button, int X, int Y);
    void Image1MouseMove(int X, int Y);
    void Image1MouseUp(int X, int Y);
    void Image1OnClick();
    // Text item control events.
    void ImageMDown(TMMImage* sender);
    void ImageMMove(TMMImage* sender, Qt::MouseButtons held, int X, int Y);
    void ImageMUp(TMMImage* sender);
    void ImageDblClick(TMMImage* sender);
    // Handlers of the controls.
    void ChapterModeClick();
    void MPEGModeClick();
    void ChapterPaintClick();
    void TextPaintClick();
    void DesignModeClick();
    void PreviewModeClick();
    void Button4Click();
    void Button6Click();
    void ColorBox1Change();
    void sequenceClick();
    void Button2Click();
    void UpdateScreenClick();
    void CheckListBox1ClickCheck(int row);
    void CheckListBox1DblClick();
    void CheckListBox2Click();
    void CheckListBox2ClickCheck(int row);
    void CheckListBox2DblClick();
    void Details1Click();
    void CenterText1Click();
    void Visible1Click();
    void Delete1Click();
    void New1Click();
    void SavePreviewWindowas1Click();
    void ChaptersFramed1Click();
    void MenuPageClick(int page); // "Menu Page 1" .. "Menu Page 3"

    // The page number the page edit holds; raises the conversion error when
    // it holds none.
    int pageNumber() const;
    // The project node the generator works on: the one selected when it was
    // opened or when a main-window entry picked another, whatever the tree
    // selects later (a menu it added, for one). nullptr once that node has
    // left the project.
    TreeNode* workNode() const;
    void workOn(TreeNode* node) { workNode_ = node; }
    // The band shown over the page while a text item is drawn (page pixels).
    Band band() const;
    bool bandShown() const { return bandShown_; }
    // Sets a list line's check mark without running the list's check handler.
    void setListCheck(QListWidget* list, int row, bool on);
    // Text item controls, index i for text item i.
    TMMImage* textImage(int index) const;
    // The chapter-name font and the heading font.
    TMMFont FontDialog1{QStringLiteral("MS Sans Serif"), -19, 0xFFFFFF};
    TMMFont FontDialog2{QStringLiteral("MS Sans Serif"), -11, 0xFFFFFF};

    QWidget* Client = nullptr; // the client area under the menu bar
    QMenuBar* MainMenu1 = nullptr;
    TMMImage* PageImage = nullptr;
    TGroupBox* Mode = nullptr;
    QRadioButton* ChapterMode = nullptr;
    QRadioButton* MPEGMode = nullptr;
    QToolButton* ChapterPaint = nullptr;
    QToolButton* TextPaint = nullptr;
    QToolButton* PaintText = nullptr;
    QToolButton* PaintRect = nullptr;
    QToolButton* PaintLine = nullptr;
    QToolButton* PaintDraw = nullptr;
    QToolButton* PaintFill = nullptr;
    QToolButton* DesignMode = nullptr;
    QToolButton* PreviewMode = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QListWidget* CheckListBox2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button6 = nullptr;
    QCheckBox* sequence = nullptr;
    TColorBox* ColorBox1 = nullptr;
    QLineEdit* CDName = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* LoadMatrix = nullptr;
    QPushButton* SaveMatrix = nullptr;
    QComboBox* WebMatrix = nullptr;
    QPushButton* UpdateScreen = nullptr;
    QLineEdit* MenuPage = nullptr;
    TUpDown* UpDown1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button5 = nullptr;
    QCheckBox* ZoomChapters = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    MediaPlayer* MediaPlayer1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TALProgressBar* ALProgressBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Details1 = nullptr;
    QAction* CenterText1 = nullptr;
    QAction* Visible1 = nullptr;
    QAction* Delete1 = nullptr;
    // Main menu.
    QAction* New1 = nullptr;
    QAction* LoadMatrix1 = nullptr;
    QAction* SaveMatrix1 = nullptr;
    QAction* SaveMatrixas1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Chapters1 = nullptr;
    QAction* MPEGs1 = nullptr;
    QAction* Paint1 = nullptr;
    QAction* Text1 = nullptr;
    QAction* DesignMode1 = nullptr;
    QAction* PreviewMode1 = nullptr;
    QAction* UpdatePreview1 = nullptr;
    QAction* SavePreviewWindowas1 = nullptr;
    QAction* CreateMenu1 = nullptr;
    QAction* ChaptersFramed1 = nullptr;
    QAction* MenuGeneratorwhilecreatingalwaysinfront1 = nullptr;
    QAction* Streched1 = nullptr;
    QAction* Centered1 = nullptr;
    QAction* SequenceBackgroundFiles1 = nullptr;
    QAction* StandardSequenceFilesMask1 = nullptr;
    QAction* EncodewithTMPGEnc1 = nullptr;
    QAction* Encodewithmpeg2enc1 = nullptr;
    QAction* SavealsoasBMPforbetterQualityonlyTMPGEnc1 = nullptr;
    QAction* MenuPage11 = nullptr;
    QAction* MenuPage21 = nullptr;
    QAction* MenuPage31 = nullptr;
    QAction* Index1 = nullptr;
    QAction* OstrevaHelpFile1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectHandlers();
    PageView pageView(int page) const;
    void rebuildChapterList(ChapterReset why);
    void setStillLayout(bool still);
    // The layout starts anew: no matrix file is its own yet (see MatrixFileChosen).
    void forgetMatrixFile();
    void prepareStillPlayer();
    void restoreMainPlayer();
    void discardTextItems();
    TMMImage* makeTextImage(int index, const QRect& geometry);
    void addTextListLine(const QString& text);
    void reportFailures(const QStringList& failed);
    void refuseTextItem();
    void paintBand(QPainter& p);
    void openTextDialog(int index);
    // Runs one Create Menu run as a long run that a close can stop.
    void runMenu(const std::function<void()>& body);

    std::shared_ptr<GeneratorHost> host_;
    std::array<TMMImage*, kMenuItems> textImages_{};
    PictureCache pictures_;
    QSet<QString> reported_; // picture failures told this opening
    bool quiet_ = false;     // list changes made by code, not by the user
    bool bandShown_ = false;
    bool opened_ = false;
    WorkFiles runFiles_;         // the run's own work folder
    bool running_ = false;       // a Create Menu run is going on
    bool stopRun_ = false;       // the user stopped the last run by closing the window
    bool closeAfterRun_ = false; // the window closes once the run has ended
    bool programEnds_ = false;   // the close comes with the program's end
    bool programStop_ = false;   // the last run was stopped for the program's end
    TreeNode* workNode_ = nullptr;
};

extern TForm2* Form2;

// The caption of the generator window's messages.
inline const QString kPageEditorCaption = QStringLiteral("Pelm MenuGenerator");

// The generator's page: a still of a disc without "X", as wide for PAL as for NTSC.
inline constexpr int kPageWidth = MenuFrameSize(DiscType::Vcd20, TvSystem::Pal, true).width();

// The column of controls left of the page: wide enough for its longest
// caption ("Sequence Background Files" with its box) in the fonts used here.
inline constexpr int kColumnWidth = 208;
// Where the page sits in the client area: right of the column.
inline constexpr int kPageLeft = 8 + kColumnWidth + 8;
inline constexpr int kPageTop = 8;

} // namespace pelm
