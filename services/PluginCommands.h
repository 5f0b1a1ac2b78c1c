#pragma once
// The commands a plug-in gives through FromPlugin, and what the window must
// offer to carry them out. Any text that is not a command word is a chapter
// point.
#include "services/ChapterPoint.h"
#include "services/PluginHost.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace pelm {

// The command words in the order they are tested (exact letter case).
enum class PluginCommand {
    SendPicture,
    StartBurning,
    StartVCDxBuild,
    StartPreview,
    FrontCoverGen,
    RearCoverGen,
    OpenHelpFile,
    OpenNHelpFile,
    LEnglish,
    LGerman,
    LHebrew,
    LSpanish,
    LItalian,
    LDutch,
    LFrench,
    LPortu,
    LDanish,
    LSwedish,
    ClosePelm,
    PluginClosed,
    SendXY,
    GetXML,
    SendXML,
    SetVCDType,
    SetTVType,
    SelectPage,
    ChapterPoint, // any other text
};

PluginCommand PluginCommandOf(const QString& text);

// What the main window does for the commands.
class PluginCommandTarget : public PluginCallReceiver {
public:
    // Carries the call out with RunPluginCommand.
    void fromPlugin(PluginHost& host, const QString& command, intptr_t value, int32_t param,
                    int32_t seconds) final;
    virtual QString appDir() const = 0;
    virtual void startBurning() = 0;
    virtual void startVCDxBuild() = 0;
    virtual void startPreview() = 0;
    virtual void frontCoverGen() = 0;
    virtual void rearCoverGen() = 0;
    // One of LEnglish .. LSwedish.
    virtual void language(PluginCommand word) = 0;
    // Runs only once no plug-in code is on the stack.
    virtual void closeWindow() = 0;
    // The window's outer rectangle in screen coordinates.
    virtual QRect windowFrame() const = 0;
    virtual QStringList xmlLines() const = 0;
    virtual void setVCDType(int param) = 0;
    virtual void setTVType(int param) = 0;
    virtual void selectPage(int param) = 0;
    virtual bool movieSelected() const = 0;
    virtual ChapterImportSettings chapterImportSettings() const = 0;
    // Links the record into the selected movie.
    virtual void addChapter(std::unique_ptr<aDetail> chapter) = 0;
};

// Carries out one FromPlugin call. Exceptions (conversion, file, division
// errors) leave it before anything is added.
void RunPluginCommand(PluginHost& host, PluginCommandTarget& target, const QString& command,
                      intptr_t value, int32_t param, int32_t seconds);

// "StartBurning": whether the project size text ("816 MB") asks for overburn;
// raises EConvertError when the number is no whole number.
bool OverburnNeeded(const QString& megabytesText);
// "StartBurning": the cue sheet of the image `binFile` (the Settings' "Output
// bin file") where the build leaves it: beside the image, a relative name
// counted from `appDir`, the build's own folder (cdrdao would count it from
// the program's start folder). Empty when no image is named.
QString StartBurningCue(const QString& binFile, const QString& appDir);
// What "StartBurning" says when StartBurningCue is empty.
QString NoImageToBurnMessage();

// A malloc block in the layout of PelmPicture (BGRA rows, top down); the
// receiver frees it.
void* MakePictureBlock(const QImage& image);
// A malloc text of the lines separated by LF; the receiver frees it.
char* MakeLinesText(const QStringList& lines);

} // namespace pelm
