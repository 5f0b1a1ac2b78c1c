#pragma once
// The main window. Declared once here; its methods are defined in frame/ (the
// shell: menus, tabs, status bar, tray) and in app/ (where the subsystems'
// pages are made and wired together). A subsystem gives the window pages of
// its own, classes that own their controls and reach the rest through a
// host, never methods of this class (scripts/include-graph checks that).
#include "frame/MMForm.h"
#include "frame/ToolRun.h"
#include "platform/TrayIcon.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QListWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace pelm {

class TALProgressBar;
class TBuildDisplay;
enum class ImageBuildRequest;
class TreeNode;
class StreamTree;
class JobControlHost;
class TChapterTab;
class TChapterInputPage;
class TProjectTreePage;
class TBurnPage;
class TMultiplexPage;
class TDiscToolsPage;
class TXmlPage;
class TMenuGenPage;
class TOptionsPage;
class TSettingsPage;
class TPelmPage;
class TViewPage;
class TLogPage;
class TFilesystemPage;
class TForm8;
struct ChapterSettings;
class TMMFade;
class TPrintDialog;
struct CoverHost;
class TStatusBar;
class TClickLabel;
class TCaptionLabel;
class TUpDown;
class TScrollingCredits;
class TOnlineServicesPage;
struct IntroFields;
struct StillMenuOptions;
struct StillResult;
struct BatchFile;
struct DiscDescriptionSettings;
enum class DiscType;
enum class TvSystem;

class TForm1 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- pages with classes of their own, holding their controls and
    // handlers. A page made with the tabs is its tab sheet (the TabSheet pointer
    // below points at it); a page a subsystem adds fills its sheet. --------
    TPelmPage* PelmPage = nullptr;             // "Pelm" (TabSheet1)
    TSettingsPage* SettingsPage = nullptr;     // "Settings" (TabSheet2)
    TProjectTreePage* TreePage = nullptr;      // "Menu" (fills TabSheet3)
    TOptionsPage* OptionsPage = nullptr;       // "Options" (TabSheet6)
    TViewPage* ViewPage = nullptr;             // "View" (TabSheet10)
    TFilesystemPage* FilesystemPage = nullptr; // "Filesystem" (inside TabSheet7)
    TLogPage* LogPage = nullptr;               // "Log" (TabSheet11)
    TXmlPage* XmlPage = nullptr;               // "XML" (fills TabSheet12)
    TMenuGenPage* MenuGenPage = nullptr;       // "MenuGen": the generator's buttons

    // ---- start-up, settings, skins, splash (frame/; the wiring in app/) --
    // The start-up sequence; run once by the program body right after creation.
    void FormCreate();
    // Writes every setting back (part of the close sequence).
    void WriteSettings();
    // The status bar panel texts (0 to 5).
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // Menu and button handlers of the frame.
    void Info1Click();
    void SaveSplashscreenPicture1Click();
    // What the window does after the Settings page's TMPGEnc and disc-tools
    // path buttons.
    void tmpgencBrowsed();
    void toolsFolderChosen(const QString& folder);
    void Beginner1Click();
    void Advanced1Click();
    void ChangeGroupBoxes(const QColor& value);
    void applySkin(QAction* item);
    // Draws one tab of PageControl1: the skin's background, the caption
    // centred, blue on the active tab, black on the others and greyed on a
    // tab that cannot be opened.
    void PageControl1DrawTab(QPainter& canvas, int TabIndex, const QRect& Rect, bool Active);
    // Runs `handler` behind the handler guard each time `item` is triggered.
    void onTriggered(QAction* item, void (TForm1::*handler)());
    // The group boxes in the order the skin handler recolours them.
    QList<TGroupBox*> groupBoxes() const;
    // The command line (without the program name) that start-up examines.
    void setArguments(const QStringList& args) { arguments_ = args; }
    // Whether the showing handler has loaded the project named at start.
    bool startProjectLoaded() const { return startProjectLoaded_; }
    // ---- passive displays and tab refresh (app/TabRefresh.cpp) ----------
    void buildDisplayControls();
    // Refreshes what the page now shown displays; runs on every page change,
    // by the user or by code (code that shows a page sets that page's controls
    // after the switch). Plug-ins that select a page call it too.
    void PageControl1Change(QObject* Sender);
    QComboBox* ComboBox2 = nullptr; // "MPlex": the drive list

    // ---- tray icon, stay on top, blinking (frame/TrayIcon.cpp) -------------
    void buildTrayControls();
    void AddTrayIcon();
    void HideToTray();
    void RestoreFromTray();
    // What a click on the tray icon does.
    void WMTrayIcon(TrayIcon::Click click);
    void Activate1Click();
    void Deactivate1Click();
    void Exit2Click();
    void Mimimizetotray1Click();
    void Alwaysontop1Click();
    // The icon alternates while an image is built.
    void StartBlinking();
    void EndBlinking();
    void Timer1Timer();
    bool BlinkPhase = false;
    QTimer* Timer1 = nullptr;
    // The application's show-main-form flag: off once the window went to the tray.
    bool ShowMainForm = true;
    std::unique_ptr<TrayIcon> Tray;
    QAction* Activate1 = nullptr;
    QAction* Deactivate1 = nullptr;
    QAction* Exit2 = nullptr;
    QAction* Mimimizetotray1 = nullptr;
    // The icons of the tray and the window ("ICON2" normal, "ICON3" alternate).
    QIcon IconImage2, IconImage3;

    // tabs, menus, status bar
    QTabWidget* PageControl1 = nullptr;
    TTabsheet* TabSheet1 = nullptr;
    TTabsheet* TabSheet2 = nullptr;
    TTabsheet* TabSheet3 = nullptr;
    TTabsheet* TabSheet4 = nullptr;
    TTabsheet* TabSheet5 = nullptr;
    TTabsheet* TabSheet6 = nullptr;
    TTabsheet* TabSheet7 = nullptr;
    TTabsheet* TabSheet8 = nullptr;
    TTabsheet* TabSheet9 = nullptr;
    TTabsheet* TabSheet10 = nullptr;
    TTabsheet* TabSheet11 = nullptr;
    TTabsheet* TabSheet12 = nullptr;
    TTabsheet* TabSheet13 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Project1 = nullptr;
    QMenu* Items1 = nullptr;
    QMenu* Options1 = nullptr;
    QMenu* FasterStartup1 = nullptr;
    QMenu* PELMMode1 = nullptr;
    QMenu* DiscType1 = nullptr;
    QMenu* TVSystem1 = nullptr;
    QMenu* Skins1 = nullptr;
    QMenu* PlugIns1 = nullptr;
    QMenu* Help1 = nullptr;
    QMenu* PopupMenu2 = nullptr; // the tray icon's menu
    TStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QComboBox* InstalledUtils = nullptr;
    // menu items
    QAction* SaveSplashscreenPicture1 = nullptr;
    QAction* PrinterSetup1 = nullptr;
    QAction* MakeScreenshottoPrinter1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Startwithlastproject1 = nullptr;
    QAction* Alwaysontop1 = nullptr;
    QAction* CheckfornewRelease1 = nullptr;
    QAction* BackupofoldPelmEXE1 = nullptr;
    QAction* DontcheckforCDRWIN1 = nullptr;
    QAction* DontcheckforVCDImager1 = nullptr;
    QAction* DontloadPlugIns1 = nullptr;
    QAction* DontchangeLanguageatstartupleaveenglish1 = nullptr;
    QAction* NoAnimationinSplashScreen1 = nullptr;
    QAction* EnableVFAPIAVIformenuwork1 = nullptr;
    QAction* EnablePreviewwithMediaPlayeronChapterTab1 = nullptr;
    QAction* Beginner1 = nullptr;
    QAction* Advanced1 = nullptr;
    QAction* PAL1 = nullptr;
    QAction* NTSC1 = nullptr;
    QAction* VideoCD111 = nullptr;
    QAction* VideoCD201 = nullptr;
    QAction* SVideoCD101 = nullptr;
    QAction* StandartSkin1 = nullptr;
    QAction* Sample1 = nullptr;
    QAction* WavesSkin1 = nullptr;
    QAction* VelvetSkin1 = nullptr;
    QAction* CrystalSkin1 = nullptr;
    QAction* Info1 = nullptr;
    QAction* Pelm082Rel31 = nullptr;
    // group boxes (skinned)
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    TGroupBox* GroupBox5 = nullptr;
    TGroupBox* GroupBox6 = nullptr;
    TGroupBox* GroupBox7 = nullptr;
    TGroupBox* GroupBox8 = nullptr;
    TGroupBox* GroupBox9 = nullptr;
    TGroupBox* GroupBox10 = nullptr;
    TGroupBox* GroupBox11 = nullptr;
    TGroupBox* GroupBox12 = nullptr;
    TGroupBox* GroupBox13 = nullptr;
    TGroupBox* GroupBox14 = nullptr;
    TGroupBox* GroupBox15 = nullptr;
    TGroupBox* GroupBox16 = nullptr;
    TGroupBox* GroupBox17 = nullptr;
    TGroupBox* GroupBox18 = nullptr;
    TGroupBox* GroupBox19 = nullptr;
    TGroupBox* GroupBox20 = nullptr;
    TGroupBox* GroupBox21 = nullptr;
    TGroupBox* GroupBox22 = nullptr;
    TGroupBox* GroupBox23 = nullptr;
    TGroupBox* GroupBox24 = nullptr;
    TGroupBox* CDRDAOBox = nullptr;
    // hidden version fields
    QLineEdit* Version = nullptr;
    QLineEdit* PelmVer = nullptr;
    QLineEdit* Release = nullptr;
    QLineEdit* PelmVersion = nullptr;

    // Key filters, caption labels, help mails and screenshots (app/MainWindowInput.cpp).
    void buildInputHandlers();
    void EnableMPClick();
    void SendHelpInfos(const QString& address);
    void PrinterSetup1Click();
    void toPrinter1Click();
    void toFile1Click();
    QAction* toPrinter1 = nullptr;
    QAction* toFile1 = nullptr;
    QAction* Index1 = nullptr;
    QAction* OstrevaHelpFile1 = nullptr;
    QMenu* Sendhelpinfosto1 = nullptr;

    // ---- project: project tree, chapters, PBC grid, file system (the pages
    // in project/; the window's side in app/MainWindowProject.cpp and
    // app/ProjectHandlers.cpp) -------------------------------------------------
    void buildProjectControls();
    void connectProjectHandlers();
    void buildProjectFileCommands();
    QAction* AddMenu1 = nullptr;
    QAction* AddMPEG1 = nullptr;
    QAction* AddAudio1 = nullptr;
    QAction* DeleteItem = nullptr;
    QAction* ChangeMenu1 = nullptr;
    QAction* PreviewSVCD1 = nullptr;
    QMenu* PopupMenu1 = nullptr; // the project tree's popup menu
    QAction* AddChapterstoMPEG1 = nullptr;
    // Chapters tab: the player, list and pictures live in ChapterTab, the
    // typed chapter inputs and the import options in ChapterInputPage.
    TChapterTab* ChapterTab = nullptr;
    TChapterInputPage* ChapterInputPage = nullptr;
    // Menus, intros, extro and deleting items (app/MainWindowMenus.cpp); the
    // intro and extro fields are the project file's (below).
    QPushButton* Button7 = nullptr; // "Intro MPEG"
    QPushButton* IntroClear = nullptr;
    QPushButton* Button6 = nullptr; // "Extro MPEG"
    QPushButton* ExtroClear = nullptr;
    void buildMenuCommands();
    void AddMenu1Click();
    void ChangeMenu1Click();
    void AddAudioClick();  // "Add Audio": an audio item for still menus
    void AddAudio1Click(); // the project tree popup's "Add Audio"
    void DeleteItem1Click();
    void Button7Click();
    void IntroClearClick();
    void MultipleIntrosClick();
    void Button6Click();
    void ExtroClearClick();
    // The intro and extro fields as the intro logic takes them.
    IntroFields introFields() const;
    // "Add MPEG".
    void AddMPEG1Click();
    // Routines of the project subsystem that start-up and close call.
    void RegisterFileType(const QString& ext, const QString& programFile);
    // Loads the file named by ProjectFileName. `previousName` is the project's
    // name before the caller set it (a pending save and a refused file use it);
    // empty for the start-up name "Noname.ppf".
    void LoadProjectStill(const QString& previousName = QString());
    // A movie dropped on the project tree.
    void AddDroppedMPEG(const QString& FileName);
    // Project file, new projects and disc type.
    QMenu* New1 = nullptr;
    QAction* VCDPAL1 = nullptr;
    QAction* VCDNTSC1 = nullptr;
    QAction* SVCDPAL1 = nullptr;
    QAction* SVCDNTSC1 = nullptr;
    QAction* Saveasstandard1 = nullptr;
    QAction* LoadProject1 = nullptr;
    QAction* SaveProject1 = nullptr;
    QAction* SaveProjectas1 = nullptr;
    QLineEdit* VolumeID = nullptr;
    QCheckBox* MultipleIntros = nullptr;
    QLineEdit* Intro = nullptr;
    QComboBox* MIntro = nullptr;
    QLineEdit* Extro = nullptr;
    void SaveProject1Click();
    void SaveProjectas1Click();
    void LoadProject1Click();
    // False when the open project stays (a cancelled save question, a menu
    // still being made).
    bool NewCD(int mode);
    void NewProjectItemClick(QAction* item, int mode); // VCDPAL1Click .. SVCDNTSC1Click
    void Saveasstandard1Click();
    void VCDClick();
    void SVCDClick();
    void VCD1Click();
    // The save question, the other windows, the settings, the plug-ins and
    // the records, in this order; false when a failed or cancelled save
    // question keeps the window open.
    bool CloseProjectWindow();
    // The menu generator leaves with the project it works on
    // (app/MainWindowMenugen.cpp): false when it stays, making a menu
    // (after its question; a stopped run closes it once it has ended).
    bool CloseMenuGenerator();
    // The chapter routines' settings as the Settings tab holds them now.
    ChapterSettings chapterSettings() const;
    // Slide shows and the playback-control preview (app/MainWindowSlideShow.cpp).
    void buildSlideShowControls();
    QPushButton* Button31 = nullptr; // "Load Pictures"
    QPushButton* Button34 = nullptr; // "Clear Picture List"
    QPushButton* Button32 = nullptr; // "Convert them to Still-mpegs"
    QPushButton* Button33 = nullptr; // "Paste them to the current (S)VCD"
    void Button31Click();
    void Button34Click();
    void Button32Click();
    void Button33Click();
    void PreviewModeClick();
    // The slide-show generator: the one made at start, or one of this window's own.
    TForm8* slideShowForm();

    // ---- production: build, burn, tools, log (wired in app/) -------------
    void buildProductionControls();
    QCheckBox* plusBurn = nullptr;
    QPushButton* CreateCUEBIN = nullptr;
    // The CDRDAO box of the Tools tab and the burn displays of the Log tab
    // (production/BurnPage.h).
    void buildBurnPage();
    // The MPlex tab (production/MultiplexPage.h).
    void buildMultiplexPage();
    // "X" and still menus (app/MainWindowDisc.cpp).
    QCheckBox* XSVCD = nullptr;         // "X": 720-wide full frames
    QPushButton* CallTMPGEnc = nullptr; // "Then encode you Picture to Still-Menu"
    QAction* EncodeapicturetoStillMenu1 = nullptr;
    void buildDiscControls();
    // The TV system, disc type and still sizes the still encoder takes.
    StillMenuOptions stillMenuOptions() const;
    void CallTMPGEncClick();
    // Runs one encoder command on the Log tab through the run frame (one run at
    // a time, Break reaches it); the exit code, -1 when it did not start (the
    // frame has said why).
    ToolRunResult RunEncoderFramed(const ToolCommand& command);
    // Encodes `picture` into the still-menu MPEG `mpeg` for the current disc
    // type and TV system, waiting for the tools, without a message of its own;
    // the result tells the caller whether the file was made.
    StillResult PictureToMPEG2Enc(const QString& picture, const QString& mpeg);
    void EncodeapicturetoStillMenu1Click();
    // Tool look-ups and the VCDImager test of start-up.
    void LookForTools();
    void TestVCDImager();
    void buildLogTab();

    // The Log tab's page holds the log, Break and the run's bars; the window
    // keeps the View tab's bar and the Project menu's "Save Logfile as ...".
    TALProgressBar* ALProgressBar1 = nullptr; // "View" tab
    QAction* SagLofileas1 = nullptr;          // "Save Logfile as ..."

    // How every tool of the program runs from the window (see ToolRunSpec):
    // while it runs the tabs cannot be changed. Whatever happens (a refused
    // start, a tool that cannot be started, an exception of the reader) the
    // tabs are enabled again, the icon stops blinking and Break is visible
    // again. A second start while a run is going on is refused with a
    // message; a tool that cannot be started is logged and reported, and the
    // end line is left out. A close of the window asked for during the run
    // happens once the run is over.
    ToolRunResult RunToolFrame(const ToolRunSpec& spec);
    // Several commands side by side (RunToolsSideBySide) in the same frame:
    // every command's lines go to the Log tab between `startLine` and
    // `endLine`; a command that cannot be started is logged and reported.
    std::vector<ToolRunResult> RunToolsFrame(const SideBySideSpec& spec);

    // Image build ("Create cue/bin"); the XML tab is XmlPage.
    void buildImageBuildControls();
    QAction* Createcuevin1 = nullptr;          // "Create cue/bin"
    QAction* CreatecuevinandburnCD1 = nullptr; // "Create cue/bin and burn CD"
    QAction* SaveXMLas1 = nullptr;             // "Save XML as ..."
    // Writes the description and, as `request` asks, builds the image and
    // hands it to the burner.
    void CreateCUIBIN(ImageBuildRequest request);
    // The "Create cue/bin" button: builds, and burns when plusBurn is ticked.
    void CreateCUIBINClick();
    // The build's line reader; it works on RunningDisplay while a build runs.
    void RunningUpdate(qint64 ProcessHandle, const QString& Line, bool& Abort);
    // Missing files and broken links of the written description stop a build
    // with a message; lists no player reaches are named in a question. True
    // when the build may go on.
    bool CheckedBeforeBuild(const QString& descriptionPath);
    TBuildDisplay* RunningDisplay = nullptr;
    void Createcuevin1Click();
    void CreatecuevinandburnCD1Click();
    DiscDescriptionSettings ReadDiscDescriptionSettings() const;
    // Hands the cue sheet of a successful build to the burner: `cueFile`, or
    // when that is empty the one the project's build wrote.
    void HandOverToBurn(const QString& cueFile = QString());

    // Job hand-off: when a job-control plug-in is loaded and the user answers
    // Yes, `jobText` goes to it as "AddJob" and true tells the caller to run
    // nothing; otherwise false and the caller runs the tool itself. The
    // message goes through JobHost when set (tests), else the plug-in host.
    bool HandOverJob(const QString& jobText);
    JobControlHost* JobHost = nullptr;

    // The Tools tab's rip, build, stream information and CD-XA groups
    // (production/DiscToolsPage.h).
    void buildDiscToolsPage();
    // Ends the log of a failed run with `text` and shows it.
    void reportToolFailure(const QString& text, const QString& caption);

    // ---- menugen: menu generator hand-over (wired in app/) -----------------
    void buildMenugenControls();
    // A generated menu file added as "Add Menu" adds one; nullptr when not added.
    TreeNode* addGeneratedMenu(int still, const QString& fileName);
    // The menu below and the tree's popup item call MenuGenPage's handlers.
    QMenu* MenuGenerator1 = nullptr; // the main menu "Menu Generator"
    QAction* MenuGeneratorforStillMenu1 = nullptr;
    QAction* MenuGeneratorforMotionMenu1 = nullptr;
    QAction* SwitchtoMenuGenerator1 = nullptr; // the project tree's popup

    // ---- cover: cover designer (wired in app/) -------------------------------
    void buildCoverControls();
    // The window's print dialog and its 600 dpi printer, which every print uses.
    TPrintDialog* PrintDialog1 = nullptr;
    // What the cover designer takes of this window: its colour and its printer.
    CoverHost coverHost() const;
    QAction* MakeCDFrontCover1 = nullptr;     // "CD Front-Cover Generator"
    QAction* CDRearCoverGenerator1 = nullptr; // "CD Rear-Cover Generator"
    QPushButton* Button39 = nullptr;          // MenuGen tab: front cover
    QPushButton* Button40 = nullptr;          // MenuGen tab: rear cover
    QPushButton* Button4 = nullptr;           // "Paint your (S)VCD front cover"
    QPushButton* Button21 = nullptr;          // "Paint your (S)VCD back cover"
    void MakeCDFrontCover1Click();
    void CDRearCoverGenerator1Click();
    void Button39Click();
    void Button40Click();
    void Button4Click();
    void Button21Click();

    // ---- services: language, plug-ins, online services (services/; the
    // window's side in app/MainWindowServices.cpp, app/MainWindowLanguage.cpp)
    void buildServicesControls();
    // Inside a plug-in's call: true, and the window closes once it has returned.
    bool closeOutsidePlugins();
    // The Language menu under Project1; every pick or typed change of the
    // Language box runs the loader (never a text set by code).
    void buildLanguageMenu();
    // Applies the language file chosen by the text of Language.
    void LanguageChange();
    // At start: our language file into AppDir/Language, then the chosen
    // language unless the window stays in english.
    void StartLanguage();
    // The Language menu under Project1; its ten items in menu order.
    QMenu* Language1 = nullptr;
    QList<QAction*> LanguageItems;
    // A language item: its text into Language, only it checked, one load.
    void LanguageItemClick(QAction* Sender);
    // Plug-ins: the files of AppDir/plugins/ itself whose name ends in ".so",
    // ".dll" or ".ppi".
    void LoadAllPlugins();
    // Loads one plug-in and appends its item (tag = its load number) to PlugIns1.
    void LoadPlugin(const QString& FileName);
    void PluginMenuClick(QAction* Sender);
    void LoadPlugin1Click();
    void UnloadPlugin1Click();
    // Tells every plug-in to close and unloads them (the closing window).
    void CloseAllPlugins();
    QAction* LoadPlugin1 = nullptr;
    QAction* UnloadPlugin1 = nullptr;
    QAction* N12 = nullptr;
    // The online services: the DEZO help tab, the links, the matrices' list
    // and the update check (services/OnlineServicesPage.h).
    void buildOnlineServicesPage();
    TOnlineServicesPage* OnlineServicesPage = nullptr;
    // Releases both online lists and empties their views (new project, close).
    void ReleaseOnlineLists();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Started plug-ins hear where the window went (app/MainWindowServices.cpp).
    void moveEvent(QMoveEvent* event) override;
    // Enter clicks no button of the main window (app/MainWindowInput.cpp).
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // The window closed for good (the program ends).
    void closed();

protected:
    void reject() override;

private:
    void buildFrameControls();
    void buildMenus();
    void buildStatusBar();
    void prepareGauge(QLabel* image);
    void buildDefaultDiscTree();
    void makeRootItem();
    void runStep(const char* name, const std::function<void()>& step);
    // The program ends with this window: every other window of it goes
    // too, the menu generator first.
    void closeWindowsBeside();

    QStringList arguments_;
    bool closeAfterToolRun_ = false;
    // Set when the start-up steps are done: until then they set the commands
    // themselves, and the grid and commands do not follow the tree.
    bool startUpDone_ = false;
    bool startProjectLoaded_ = false;
    // Controls that tool detection disabled because their tool is missing.
    QStringList toolMissingControls_;
    // The Chapters tab is being shown by a handler that sets it up itself.
    bool chaptersSetUpByCaller_ = false;
    void setTopmost(bool on);
    void refreshDemuxControls();
    // The frame of RunToolFrame around `run`, which runs the tools with the
    // reader that logs each line and the pump that lets events run, and
    // gives a result that did not start when one of its tools could not. A
    // start while a run is going on is refused with a message and `run` is
    // not called.
    void frameToolRun(const QString& startLine, const QString& endLine, bool logTab, bool showBreak,
                      const std::function<ToolRunResult(const TConsoleLineEvent& logLine,
                                                        const std::function<void()>& pump)>& run);

public:
    // ---- production pages (production/) -------------------------------------
    TBurnPage* BurnPage = nullptr;           // the CDRDAO box and the burn displays
    TMultiplexPage* MultiplexPage = nullptr; // the MPlex tab
    TDiscToolsPage* DiscToolsPage = nullptr; // the Tools tab's rip, build and stream groups
};

extern TForm1* Form1;

} // namespace pelm
