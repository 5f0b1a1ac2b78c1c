#include "menugen/MatrixFile.h"

#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"

#include <QDir>
#include <algorithm>

namespace pelm {

namespace {

const QString kMatrix = QStringLiteral("Matrix");

QString ItemSection(int index) {
    return kMatrix + QString::number(index + 1);
}

// The keys a downloaded matrix carries: "XPos" to "MenuPage".
void ReadPlacement(const IniFile& ini, const QString& s, pChapter& c) {
    c.XPos = ini.readInteger(s, QStringLiteral("XPos"), 1);
    c.YPos = ini.readInteger(s, QStringLiteral("YPos"), 1);
    c.Visible = ini.readBool(s, QStringLiteral("Visible"), true);
    c.Style = ini.readString(s, QStringLiteral("Style"), QStringLiteral("Normal"));
    c.Frames = ini.readInteger(s, QStringLiteral("Frames"), 1);
    c.Fade = ini.readBool(s, QStringLiteral("Fade"), false);
    c.Name = ini.readString(s, QStringLiteral("Name"), QString());
    c.Background = ini.readString(s, QStringLiteral("Background"), QString());
    c.PicWidth = ini.readInteger(s, QStringLiteral("PicWidth"), 174);
    c.PicHeight = ini.readInteger(s, QStringLiteral("PicHeight"), 126);
    c.FromFrame = ini.readInteger(s, QStringLiteral("FromFrame"), 1);
    c.ToFrame = ini.readInteger(s, QStringLiteral("ToFrame"), 1);
    c.AllFrames = ini.readBool(s, QStringLiteral("AllFrames"), true);
    const QString font =
        ini.readString(s, QStringLiteral("Font"), QString::fromLatin1(kDefaultMatrixFont));
    try {
        c.Font.INIStringToFont(font);
    } catch (const EConvertError& e) {
        throw EConvertError(QStringLiteral("[%1] Font: %2").arg(s, e.message()));
    }
    c.MenuPage = ini.readInteger(s, QStringLiteral("MenuPage"), 1);
}

void ReadFrame(const IniFile& ini, const QString& s, pChapter& c, bool keepFrameNo) {
    c.Framed = ini.readBool(s, QStringLiteral("Framed"), false);
    c.Name = ini.readString(s, QStringLiteral("ChapterName"), QString());
    c.FilterY1 = ini.readInteger(s, QStringLiteral("FilterY1"), 0);
    c.FilterY2 = ini.readInteger(s, QStringLiteral("FilterY2"), 0);
    c.FrameColor = ini.readInteger(s, QStringLiteral("FrameColor"), 16777215);
    c.FrameWidth = ini.readInteger(s, QStringLiteral("FrameWidth"), 2);
    c.Inverted = ini.readBool(s, QStringLiteral("Inverted"), false);
    c.Grayscale = ini.readBool(s, QStringLiteral("Grayscale"), false);
    c.flipH = ini.readBool(s, QStringLiteral("flipH"), false);
    c.flipV = ini.readBool(s, QStringLiteral("flipV"), false);
    if (!keepFrameNo) {
        c.FrameNo = ini.readInteger(s, QStringLiteral("FrameNo"), 0);
    }
}

// Values of old or downloaded files are held to what the chapter dialog
// allows, so a page past 3, a negative size or 0 frames never reach the
// renderer and the generators.
void Clamp(pChapter& c) {
    c.PicWidth = std::clamp(c.PicWidth, 0, 720);
    c.PicHeight = std::clamp(c.PicHeight, 0, 576);
    c.Frames = std::clamp(c.Frames, 1, 100);
    c.FilterY1 = std::clamp(c.FilterY1, 0, 100);
    c.FilterY2 = std::clamp(c.FilterY2, 0, 100);
    c.FrameWidth = std::clamp(c.FrameWidth, 0, 100);
    c.MenuPage = std::clamp(c.MenuPage, 1, 3);
}

pChapter Start(const std::vector<pChapter>& current, int i) {
    return i < int(current.size()) ? current[i] : pChapter{};
}

} // namespace

QString MatrixFolder(const QString& appDir) {
    return appDir + QStringLiteral("/matrix");
}

QString MatrixFileNameFor(int count) {
    return QStringLiteral("pelm.mx") + QString::number(count);
}

QString MatrixLoadFilter(int count) {
    return QStringLiteral("Pelm MenuGenerator Matrix|*.mx%1|All MenuGenerator Matrix|*.mx*")
        .arg(count);
}

QString MatrixSaveFilter(int count) {
    return QStringLiteral("Pelm MenuGenerator Matrix|*.mx%1").arg(count);
}

QString ResolveMatrixFile(const QString& name, const QString& appDir) {
    if (name.contains(QLatin1Char('/'))) {
        return name;
    }
    return MatrixFolder(appDir) + QLatin1Char('/') + name;
}

MatrixLayout ReadMatrix(const IniFile& ini, int count, const std::vector<pChapter>& current,
                        bool keepFrameNo) {
    MatrixLayout layout;
    layout.CDName = ini.readString(kMatrix, QStringLiteral("CDName"), QString());
    layout.Backpicture = ini.readString(kMatrix, QStringLiteral("Backpicture"), QString());
    for (int i = 0; i < count; ++i) {
        pChapter c = Start(current, i);
        const QString s = ItemSection(i);
        ReadPlacement(ini, s, c);
        ReadFrame(ini, s, c, keepFrameNo);
        Clamp(c);
        layout.items.push_back(c);
    }
    return layout;
}

std::vector<pChapter> ReadDownloadedMatrix(const IniFile& ini, int count,
                                           const std::vector<pChapter>& current) {
    std::vector<pChapter> items;
    for (int i = 0; i < count; ++i) {
        pChapter c = Start(current, i);
        ReadPlacement(ini, ItemSection(i), c);
        Clamp(c);
        items.push_back(c);
    }
    return items;
}

void WriteMatrix(IniFile& ini, const QString& cdName, const QString& backpicture,
                 const std::vector<pChapter>& items) {
    ini.writeString(kMatrix, QStringLiteral("CDName"), cdName);
    ini.writeString(kMatrix, QStringLiteral("Backpicture"), backpicture);
    for (int i = 0; i < int(items.size()); ++i) {
        const pChapter& c = items[i];
        const QString s = ItemSection(i);
        ini.writeInteger(s, QStringLiteral("XPos"), c.XPos);
        ini.writeInteger(s, QStringLiteral("YPos"), c.YPos);
        ini.writeBool(s, QStringLiteral("Visible"), c.Visible);
        ini.writeString(s, QStringLiteral("Style"), c.Style);
        ini.writeInteger(s, QStringLiteral("Frames"), c.Frames);
        ini.writeBool(s, QStringLiteral("Fade"), c.Fade);
        ini.writeString(s, QStringLiteral("Name"), c.Name);
        ini.writeString(s, QStringLiteral("Background"), c.Background);
        ini.writeInteger(s, QStringLiteral("PicWidth"), c.PicWidth);
        ini.writeInteger(s, QStringLiteral("PicHeight"), c.PicHeight);
        ini.writeInteger(s, QStringLiteral("FromFrame"), c.FromFrame);
        ini.writeInteger(s, QStringLiteral("ToFrame"), c.ToFrame);
        ini.writeBool(s, QStringLiteral("AllFrames"), c.AllFrames);
        ini.writeString(s, QStringLiteral("Font"), c.Font.FontToINIString());
        ini.writeInteger(s, QStringLiteral("MenuPage"), c.MenuPage);
        ini.writeBool(s, QStringLiteral("Framed"), c.Framed);
        ini.writeString(s, QStringLiteral("ChapterName"), c.Name);
        ini.writeInteger(s, QStringLiteral("FilterY1"), c.FilterY1);
        ini.writeInteger(s, QStringLiteral("FilterY2"), c.FilterY2);
        ini.writeInteger(s, QStringLiteral("FrameColor"), c.FrameColor);
        ini.writeInteger(s, QStringLiteral("FrameWidth"), c.FrameWidth);
        ini.writeBool(s, QStringLiteral("Inverted"), c.Inverted);
        ini.writeBool(s, QStringLiteral("Grayscale"), c.Grayscale);
        ini.writeBool(s, QStringLiteral("flipH"), c.flipH);
        ini.writeBool(s, QStringLiteral("flipV"), c.flipV);
        ini.writeInteger(s, QStringLiteral("FrameNo"), c.FrameNo);
    }
}

} // namespace pelm
