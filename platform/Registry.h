#pragma once
// The registry's class keys, as far as the program uses them: a small key/value
// store in a file under the user's configuration folder. A key is a path such as
// "ppffile\shell\open\command"; each key holds its default (unnamed) value.
#include <QString>

namespace pelm {

class Registry {
public:
    // The store in `file` (read now; a missing file is an empty store).
    explicit Registry(const QString& file = DefaultFile());

    bool keyExists(const QString& key) const;
    // Creates the key when missing (with an empty value).
    void createKey(const QString& key);
    // The key's default value; empty when the key is missing.
    QString value(const QString& key) const;
    // Sets the key's default value, creating the key.
    void setValue(const QString& key, const QString& value);
    // Writes the store (through a temporary file and a rename); raises
    // EInOutError naming the file when that fails.
    void save() const;

    // "<config folder>/PELM/registry.ini".
    static QString DefaultFile();

private:
    QString file_;
    QString text_;
};

} // namespace pelm
