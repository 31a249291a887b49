#pragma once
// INI files as the installations write them: windows-1251, UTF-8 (with or
// without a byte-order mark) or UTF-16 with its byte-order mark (either byte
// order); lines ending in CR LF, LF or a lone CR; sections and keys compared
// without regard to case, ";" comments. Writing keeps the other lines of the
// file as they were.
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
public:
    explicit IniFile(const QString& path);
    bool exists() const { return exists_; }
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the file (UTF-8), creating its folder when missing. False on failure.
    bool save() const;

    // Decoding of the file's bytes: UTF-16 by its byte-order mark, else UTF-8
    // when valid, else windows-1251.
    static QString decode(const QByteArray& bytes);

private:
    QString path_;
    bool exists_ = false;
    QStringList lines_;
};
