#pragma once
// The right-hand column of the Chapters tab: the typed chapter inputs (a
// chapter after so many seconds, minutes or frames, or one every so many
// seconds) and the "Import Chapters" options that the plug-ins' chapter import
// reads. The inputs act on the movie selected in the project; the page asks
// the main window for the chapter settings and the movie's length through its
// host. The player and the chapter list beside it are TChapterTab's.
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelm {

class TGroupBox;
class TUpDown;
struct ChapterSettings;
struct ProjectModel;

// What the page asks of the main window.
struct ChapterInputPageHost {
    // The chapter routines' settings as the Settings tab holds them now.
    std::function<ChapterSettings()> chapterSettings;
    // The movie length the Chapters tab shows ("MovieLength"): "Make Chapter
    // every" stops there.
    std::function<QString()> movieLength;
};

class TChapterInputPage : public QWidget {
    Q_OBJECT
public:
    // `importBox` is the window's numbered group box (coloured by the skins)
    // that takes the import options.
    TChapterInputPage(ProjectModel& model, TGroupBox* importBox, QWidget* parent = nullptr);

    ChapterInputPageHost host;

    // the typed chapter inputs and their "Do" buttons
    QLineEdit* Seconds = nullptr;
    QLineEdit* Minutes = nullptr;
    QLineEdit* sFrames = nullptr;
    QLineEdit* ESeconds = nullptr;
    QPushButton* Button27 = nullptr;
    QPushButton* Button28 = nullptr;
    QPushButton* Button29 = nullptr;
    QPushButton* Button30 = nullptr;
    // the import options
    TGroupBox* GroupBox16 = nullptr; // "Import Chapters"
    QLineEdit* ImportOffset = nullptr;
    TUpDown* UpDown6 = nullptr;
    QCheckBox* morethanone = nullptr;
    QComboBox* ImportStyle = nullptr;
    QLineEdit* CD1Size = nullptr;
    QLineEdit* CD2Size = nullptr;
    QLineEdit* CD3Size = nullptr;
    QLineEdit* CD4Size = nullptr;
    QLabel* Label69 = nullptr; // unit labels of CD1Size .. CD4Size
    QLabel* Label56 = nullptr;
    QLabel* Label65 = nullptr;
    QLabel* Label67 = nullptr;
    QLineEdit* ThisIsCD = nullptr;
    TUpDown* UpDown7 = nullptr;

    // The typed inputs act on Enter (key 13); every other key only marks the
    // project changed. Errors (conversion errors of the settings) pass to the
    // caller; the page's own connections run them behind the handler guard.
    void SecondsKeyPress(QChar key);
    void MinutesKeyPress(QChar key);
    void sFramesKeyPress(QChar key);
    void ESecondsKeyPress(QChar key);
    void ImportStyleChange();
    void morethanoneClick();

    // The typed inputs with the import group, as a movie is chosen or not.
    void setInputsEnabled(bool on);
    // The sizes of several discs and the disc's number ("more than 1 disc").
    void setImportDetailsEnabled(bool on);
    // No movie chosen yet: the import options are off, "more than 1 disc" too.
    void importOptionsOff();
    // A chapter list was loaded: the frame input is emptied.
    void chaptersLoaded();

private:
    void build(TGroupBox* importBox);
    void connectHandlers();
    ChapterSettings chapterSettings() const;

    ProjectModel& m_;
};

} // namespace pelm
