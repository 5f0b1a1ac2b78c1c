/*
 * Turns the text a plug-in passes to FromPlugin into a PluginCommand and carries it out through
 * PluginCommandTarget, so nothing here touches a window directly. RunPluginCommand holds the whole
 * dispatch: simple words go straight to one method of the target, while those that answer or
 * concern the caller find its entry through the handle in `value`. Text outside the word table
 * becomes a chapter point and needs a selected movie. Blocks sent to a plug-in come from malloc,
 * and whoever holds them last must free them.
 */
#include "services/PluginCommands.h"

#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"
#include "production/ImageBuild.h"
#include "services/PluginHost.h"

#include <QFileInfo>
#include <cstdlib>
#include <cstring>

namespace pelm {

namespace {

// The position in this table is the enum value, so both lists must keep the same order:
// "StartBurning" stands at index 1 and PluginCommand::StartBurning is 1. A new word goes into both
// at the same place, ahead of ChapterPoint.
const char* const kWords[] = {"SendPicture",   "StartBurning", "StartVCDxBuild", "StartPreview",
                              "FrontCoverGen", "RearCoverGen", "OpenHelpFile",   "OpenNHelpFile",
                              "LEnglish",      "LGerman",      "LHebrew",        "LSpanish",
                              "LItalian",      "LDutch",       "LFrench",        "LPortu",
                              "LDanish",       "LSwedish",     "ClosePelm",      "PluginClosed",
                              "SendXY",        "GetXML",       "SendXML",        "SetVCDType",
                              "SetTVType",     "SelectPage"};
// This compares only the number of words; two swapped words would still compile and run each
// other's command.
static_assert(std::size(kWords) == size_t(PluginCommand::ChapterPoint));

// The picture a plug-in asks for with "SendPicture".
QImage ToolPicture(const QString& appDir) {
    const QString path = appDir + QStringLiteral("/tool.bmp");
    if (!QFileInfo(path).isFile())
        throw EInOutError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(path));
    return LoadToBitmap(path);
}

} // namespace

// The comparison is exact, so "lenglish" or "LEnglish " with a trailing blank matches nothing and
// ends up as ChapterPoint.
PluginCommand PluginCommandOf(const QString& text) {
    for (size_t i = 0; i < std::size(kWords); ++i)
        if (text == QLatin1String(kWords[i]))
            return PluginCommand(i);
    return PluginCommand::ChapterPoint;
}

bool OverburnNeeded(const QString& megabytesText) {
    QString number = megabytesText;
    // "816 MB" becomes "816" and gives true; "815 MB" gives false, since the limit itself still
    // counts as fitting.
    number.remove(QStringLiteral(" MB"));
    return StrToInt(number) > 815;
}

QString StartBurningCue(const QString& binFile, const QString& appDir) {
    if (binFile.isEmpty()) {
        return {};
    }
    return MainImageTarget(binFile, appDir).cueFile;
}

QString NoImageToBurnMessage() {
    return QStringLiteral("No image is named in the Settings (\"Output bin file\"), so there is "
                          "no cue sheet to burn. Name the image and build it first.");
}

void* MakePictureBlock(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Four bytes per pixel with no padding, which is what the plug-in is told to expect. A picture
    // 2 wide and 3 high has rows of 8 bytes and a block of 12 + 8 * 3 = 36 bytes.
    const int32_t width = argb.width(), height = argb.height(), bytesPerLine = width * 4;
    const size_t size = sizeof(PelmPicture) + size_t(bytesPerLine) * size_t(height);
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (!block)
        throw EInOutError(QStringLiteral("Not enough memory for the picture"));
    const PelmPicture header{width, height, bytesPerLine};
    std::memcpy(block, &header, sizeof header);
    // Rows are copied one at a time because QImage finds each row's start itself, while the block
    // needs them directly one after another.
    for (int y = 0; y < height; ++y) {
        // Format_ARGB32 keeps each pixel as one 32-bit value: byte by byte
        // that is blue, green, red, alpha on this little-endian machine.
        std::memcpy(block + sizeof(PelmPicture) + size_t(y) * size_t(bytesPerLine),
                    argb.constScanLine(y), size_t(bytesPerLine));
    }
    return block;
}

char* MakeLinesText(const QStringList& lines) {
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    auto* block = static_cast<char*>(std::malloc(size_t(text.size()) + 1));
    if (!block)
        throw EInOutError(QStringLiteral("Not enough memory for the text"));
    // QByteArray keeps a zero byte behind its data, so copying size + 1 bytes brings the
    // terminator along. The lines "a" and "b" give 4 bytes: a, LF, b and zero.
    std::memcpy(block, text.constData(), size_t(text.size()) + 1);
    return block;
}

void PluginCommandTarget::fromPlugin(PluginHost& host, const QString& command, intptr_t value,
                                     int32_t param, int32_t seconds) {
    RunPluginCommand(host, *this, command, value, param, seconds);
}

void RunPluginCommand(PluginHost& host, PluginCommandTarget& target, const QString& command,
                      intptr_t value, int32_t param, int32_t seconds) {
    const PluginCommand word = PluginCommandOf(command);
    switch (word) {
    case PluginCommand::SendPicture: {
        // The caller is looked up before the picture is read, so an unknown handle or a plug-in
        // without "FromPelm" costs no file access and raises no file error.
        TPlugIn* caller = host.byHandle(value);
        if (!caller || !caller->FromPelm)
            return;
        void* block = MakePictureBlock(ToolPicture(target.appDir()));
        // A true result means the plug-in has received the block and must free it; freeing it here
        // as well would be a double free. After false nobody else knows the block.
        if (!host.Send(*caller, "Picture", reinterpret_cast<intptr_t>(block)))
            std::free(block);
        return;
    }
    case PluginCommand::StartBurning:
        target.startBurning();
        return;
    case PluginCommand::StartVCDxBuild:
        target.startVCDxBuild();
        return;
    case PluginCommand::StartPreview:
        target.startPreview();
        return;
    case PluginCommand::FrontCoverGen:
        target.frontCoverGen();
        return;
    case PluginCommand::RearCoverGen:
        target.rearCoverGen();
        return;
    case PluginCommand::OpenHelpFile:
    case PluginCommand::OpenNHelpFile:
    case PluginCommand::SendXML:
        // There is no help system here, and "SendXML" asks for nothing.
        return;
    case PluginCommand::LEnglish:
    case PluginCommand::LGerman:
    case PluginCommand::LHebrew:
    case PluginCommand::LSpanish:
    case PluginCommand::LItalian:
    case PluginCommand::LDutch:
    case PluginCommand::LFrench:
    case PluginCommand::LPortu:
    case PluginCommand::LDanish:
    case PluginCommand::LSwedish:
        target.language(word);
        return;
    case PluginCommand::ClosePelm:
        // The caller's code is on the stack until this call returns.
        host.runOutsidePlugins([&host] {
            if (auto* t = dynamic_cast<PluginCommandTarget*>(host.target()))
                t->closeWindow();
        });
        return;
    case PluginCommand::PluginClosed:
        for (const auto& p : host.PluginList()) {
            // Entries that share a handle are all reset here, unlike byHandle, which stops at the
            // first match.
            if (!p->Unloaded && p->Started && p->Handle == value) {
                p->Started = false;
                // FormOpen makes CloseAllPlugins send "FreeForm" later, although the plug-in no
                // longer counts as started. A new click on its menu item calls StartPlugIn again.
                p->FormOpen = true;
            }
        }
        return;
    case PluginCommand::SendXY:
        if (TPlugIn* caller = host.byHandle(value))
            host.SendEdges(*caller, target.windowFrame());
        return;
    case PluginCommand::GetXML: {
        TPlugIn* caller = host.byHandle(value);
        if (!caller || !caller->FromPelm)
            return;
        // Ownership follows the same rule as for "Picture": the plug-in frees the text once Send
        // has returned true.
        char* text = MakeLinesText(target.xmlLines());
        if (!host.Send(*caller, "XML", reinterpret_cast<intptr_t>(text)))
            std::free(text);
        return;
    }
    case PluginCommand::SetVCDType:
        target.setVCDType(param);
        return;
    case PluginCommand::SetTVType:
        target.setTVType(param);
        return;
    case PluginCommand::SelectPage:
        target.selectPage(param);
        return;
    case PluginCommand::ChapterPoint: {
        if (!target.movieSelected())
            return;
        // Here `command` is the chapter's own text rather than a command word, and `value` goes to
        // the record instead of serving as a handle. A null record adds nothing.
        auto record =
            ChapterPointRecord(target.chapterImportSettings(), command, value, param, seconds);
        if (record)
            target.addChapter(std::move(record));
        return;
    }
    }
}

} // namespace pelm
