#pragma once
// INI files with the semantics of the private-profile functions the program
// was written against: section and key names match without regard to case,
// values are trimmed and cut at 2047 bytes, a missing file, section or key
// gives the default, and a write keeps every other line, comment and section.
#include <QString>
#include <QStringList>
#include <vector>

namespace pelm {

// The most an INI file is read to: settings, chapter lists and the online
// lists are a few kilobytes; a chapter list of ten thousand chapters stays
// below 1 MB.
inline constexpr qint64 kMaxIniFileBytes = qint64(16) << 20;

class IniFile {
public:
    IniFile() = default;
    // Reads `path` (UTF-8) when it exists; a missing file is an empty INI.
    // One that is no regular file (a pipe, a device, a folder), is larger
    // than kMaxIniFileBytes or cannot be read raises EReadError naming it,
    // so that a later save never replaces a file that was not read.
    explicit IniFile(const QString& path);

    const QString& fileName() const { return path_; }
    void setText(const QString& text); // replaces the content (e.g. a decoded language file)
    QString text() const;              // the content with LF line ends

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // The value without the 2047-byte cut, for a reader that measures it
    // itself (a language file counts the bytes of its own code page).
    QString readUncut(const QString& section, const QString& key, const QString& def) const;
    // Whole number; a value that is no number gives `def`.
    int readInteger(const QString& section, const QString& key, int def) const;
    // Stored as "1"/"0"; any other number counts as its truth value.
    bool readBool(const QString& section, const QString& key, bool def) const;
    double readFloat(const QString& section, const QString& key, double def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSections() const;
    QStringList readSection(const QString& section) const; // key names in file order
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // Writes the file through a temporary file and a rename, so a failed write
    // leaves the old file intact. Returns false (and sets `error`) on failure.
    bool save(QString* error = nullptr) const;
    bool saveAs(const QString& path, QString* error = nullptr) const;

private:
    struct Line {
        QString raw;     // the line as read or written
        QString section; // section header name (for header lines)
        QString key;     // key name (for key lines)
        enum Kind { Other, Section, Key } kind = Other;
    };
    static Line parse(const QString& raw);
    int findSection(const QString& section) const;          // index of the header line, -1
    int findKey(int sectionLine, const QString& key) const; // index of the key line, -1
    int sectionEnd(int sectionLine) const;                  // index past the section's last line
    QString valueOf(const Line& l) const;

    QString path_;
    std::vector<Line> lines_;
};

// One-shot private-profile calls on a file (read: parse; write: read, change, save).
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file);
int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file);
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);

} // namespace pelm
