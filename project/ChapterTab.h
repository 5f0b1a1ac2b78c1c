#pragma once
// The Chapters tab's player and chapter list: the movie choice, the video panel
// with its media player, the scroll bar or track bar, the position read-out,
// "Add Chapter (MPlayer)", the chapter list with its commands and popup, the
// chapter pictures and the chapter list files. The typed chapter inputs
// (TChapterInputPage beside it) and the Settings tab are the main window's,
// which the tab reaches through its host callbacks.
#include "platform/MediaPlayer.h"
#include "project/Chapters.h"

#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;

namespace pelm {

class TMMForm;
struct MovieChoice;

// Where the Chapters tab's player shows its picture in Panel1 (x, y, width, height).
inline constexpr QRect kVideoRect{2, 2, 244, 180};

// The Settings tab's values that the chapter tab reads afresh in each handler.
struct ChapterTabSettings {
    ChapterSettings chapter;                // TV system and chapter loop values
    bool preview = true;                    // EnableMP
    bool vfapi = false;                     // VFAPI
    bool trackBar = false;                  // CTrackBar selected, else CScrollBar
    QString pictureWidth = QString("244");  // CWidth
    QString pictureHeight = QString("180"); // CHeight
};

// What the tab asks of the main window. Unset callbacks do nothing.
struct ChapterTabHost {
    std::function<ChapterTabSettings()> settings;
    std::function<void()> disablePreview; // untick EnableMP (its handler resets MovieLength)
    std::function<void(const QString&)> setPictureWidth;  // CWidth
    std::function<void(const QString&)> setPictureHeight; // CHeight
    std::function<void()> showChaptersTab;                // make the tab the active page
    std::function<void()> fillPbcGrid;                    // the PBC grid from the selected node
    // The typed chapter inputs with the import group and the plug-ins' import items.
    std::function<void(bool)> setChapterInputsEnabled;
    std::function<void(bool)> setImportDetailsEnabled;
    std::function<void()> chaptersLoaded;     // a chapter list was loaded: sFrames emptied
    std::function<void(TMMForm&)> colourForm; // a dialog takes the main window's colour
};

class TChapterTab : public QWidget {
    Q_OBJECT
public:
    explicit TChapterTab(ProjectModel& model, QWidget* parent = nullptr);
    ~TChapterTab() override;

    ChapterTabHost host;

    QComboBox* dMPEGFileName = nullptr;
    QFrame* Panel1 = nullptr; // the video panel: picture at (2, 2), 244 x 180
    QFrame* Panel2 = nullptr; // hidden scratch panel for other picture sizes
    MediaPlayer* MediaPlayer1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLineEdit* Edit1 = nullptr; // position read-out
    QLineEdit* MovieLength = nullptr;
    QPushButton* AddChapter = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button8 = nullptr; // "Clear all Chapters"
    QPushButton* SaveChapters = nullptr;
    QPushButton* LoadChapters = nullptr;
    QPushButton* EditChapters = nullptr;
    QCheckBox* ChapSorted = nullptr;
    QLabel* Label90 = nullptr;
    QPushButton* Button3 = nullptr; // "M$ Paint"
    QPushButton* ToClip = nullptr;  // "Clipboard"
    QCheckBox* Framed = nullptr;    // "With Border"
    QMenu* PopupMenu4 = nullptr;
    QAction* EditChapter1 = nullptr;
    QAction* ClearChapter1 = nullptr;
    QAction* ClearallChapters1 = nullptr;

    // Handlers. Errors (conversion errors of the settings) pass to the caller;
    // the tab's own connections run them behind the handler guard.
    void MPEG2Player();
    void TreeView2DblClick();
    // Opens the player again after another window had it closed, as the tab
    // itself would: on the selected movie (or a selected chapter's movie), and
    // only while the preview is on.
    void ReopenPlayer();
    void dMPEGFileNameChange(int index);
    void ScrollBar1Scroll(int position); // the user let the bar go at `position`
    void TrackBar1Change();
    void ListBox1Click(int line);
    void ListBox1KeyDown(int key);
    void AddChapterClick();
    void Button8Click();
    void EditChaptersClick();
    void SaveChaptersClick();
    void LoadChaptersClick();
    void ChapSortedClick();
    // Mode 0: clipboard, BMP file and paint program; mode 1: clipboard only.
    // Returns the picture taken (null when none).
    QImage MakeChapterPicture(int mode);
    void Button3Click() { MakeChapterPicture(0); }
    void ToClipClick() { MakeChapterPicture(1); }
    // "Add Chapter", "M$ Paint" and the bars: on while a movie is open in the player.
    void setPlayerCommandsEnabled(bool on);

private:
    ChapterTabSettings settings() const;
    double rate() const;
    TreeNode* selectedMovie() const;
    void fillMovieChoices();
    void refillList(TreeNode* movie);
    void showLines();
    void openPlayer(TreeNode* movie);
    void setListCommandsEnabled(bool on);
    void setPictureCommandsEnabled(bool on);
    void setScrollBarQuietly(int value);
    void build();

    ProjectModel& m_;
    std::vector<MovieChoice> choices_;
    bool quiet_ = false; // a change made by the program, not the user
};

} // namespace pelm
