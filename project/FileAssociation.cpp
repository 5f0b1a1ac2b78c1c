/*
 * Makes project files open with the program, in two separate ways. RegisterFileType writes the
 * keys to the registry store and saves it. WriteDesktopFileType writes a MIME package, an icon and
 * a desktop entry below the data folder and returns their paths. The entry refers to the other
 * two, by the MIME type's name and the icon's path, so these must stay in step.
 */
#include "project/FileAssociation.h"

#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"

#include <QDir>
#include <QFileInfo>

namespace pelm {

QString OpenCommandFor(const QString& programFile) {
    // No arg() call follows, so "%1" stays in the text as the placeholder for the opened file.
    return QuoteArgument(programFile) + QStringLiteral(" /l \"%1\"");
}

void RegisterFileType(Registry& registry, const QString& ext, const QString& programFile) {
    // For "ppf" the type is "ppffile", and the key ".ppf" points to it.
    const QString type = ext + QStringLiteral("file");
    registry.setValue(QLatin1Char('.') + ext, type);
    registry.createKey(type);
    registry.setValue(type + QStringLiteral("\\DefaultIcon"), programFile + QStringLiteral(",0"));
    registry.setValue(type + QStringLiteral("\\shell\\open\\command"), OpenCommandFor(programFile));
    registry.save();
}

// Two layers of escaping, to be undone in reverse by the reader. A "$" becomes "\$" for the quoted
// argument and then "\\$" for the string value; a single backslash ends up as four. The order
// matters: doubling first would leave the backslashes added by the loop single.
QString DesktopExecProgram(const QString& programFile) {
    QString quoted;
    for (const QChar c : programFile) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The key's value is a string: its own backslashes are escaped once more.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    // A single "%" would start a field code such as the "%f" in the Exec line.
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

namespace {

// The folder is made first, since a new user's data folder may lack these subfolders.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    WriteFileAtomically(path, data);
}

} // namespace

DesktopFileType WriteDesktopFileType(const QString& dataHome, const QString& programFile,
                                     const QImage& icon) {
    DesktopFileType out;
    out.mimePackage = dataHome + QStringLiteral("/mime/packages/pelm.xml");
    out.desktopEntry = dataHome + QStringLiteral("/applications/pelm.desktop");
    out.icon = dataHome + QStringLiteral("/icons/hicolor/32x32/apps/pelm.png");

    writeFile(out.mimePackage,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-pelm-project\">\n"
              "    <comment>PELM Project</comment>\n"
              "    <glob pattern=\"*.ppf\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");

    QDir().mkpath(QFileInfo(out.icon).path());
    // The format is named so that it does not hang on the temporary file's suffix. The result of
    // save() goes back to WriteFileAtomically.
    WriteFileAtomically(out.icon, [&](const QString& part) { return icon.save(part, "PNG"); });

    // Newlines would end the key; a program path never holds them.
    QString program = programFile;
    program.remove(u'\n').remove(u'\r');
    // Both values go in through one arg() call, which replaces in a single pass. With chained
    // calls, a "%2" inside the program's path would be taken for the icon's place. "%f" is no
    // numbered marker and stays for the desktop to fill.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=PELM\n"
                                         "Comment=Video CD and Super Video CD authoring\n"
                                         "Exec=%1 /l %f\n"
                                         "Icon=%2\n"
                                         "Terminal=false\n"
                                         "MimeType=application/x-pelm-project;\n"
                                         "Categories=AudioVideo;\n")
                              .arg(DesktopExecProgram(program), out.icon);
    writeFile(out.desktopEntry, entry.toUtf8());
    return out;
}

} // namespace pelm
