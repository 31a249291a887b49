/*
 * Reads and changes an INI file while keeping its other lines as they were. The constructor
 * decodes the file into a list of lines; value and setValue scan that list, using sectionOf to see
 * which section they are in, and ignore letter case in section and key names. Changes stay in
 * memory until save writes the whole list back. A file that cannot be opened gives an empty list,
 * so look-ups return their default.
 */
#include "shell/inifile.h"

#include "platform/office/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Empty for a line that is not a header, and also for "[]", so callers treat that line as ordinary
// content.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

} // namespace

QString IniFile::decode(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    // UTF-8 is tried first because Windows-1251 Cyrillic text seldom forms valid UTF-8 sequences;
    // one decoding error sends the whole text to the single-byte table below.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(b);
    if (!utf8.hasError())
        return s;
    QString out;
    out.reserve(b.size());
    for (char c : b) {
        const unsigned char u = static_cast<unsigned char>(c);
        const char16_t ch = office::windows1251Char(u);
        // A zero result for a non-zero byte means no mapping and becomes the replacement
        // character; a real zero byte is kept.
        out += ch || !u ? QChar(ch) : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

IniFile::IniFile(const QString& path) : path_(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    exists_ = true;
    const QString text = decode(f.readAll());
    lines_ = text.split(QLatin1Char('\n'));
    for (QString& l : lines_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const
{
    QString cur;
    bool in = false;
    for (const QString& l : lines_) {
        const QString s = sectionOf(l);
        if (!s.isEmpty()) {
            cur = s;
            in = cur.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!in)
            continue;
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        const int eq = t.indexOf(QLatin1Char('='));
        // The first match wins. With eq > 0 a line such as "=5" has no key and is passed over.
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return t.mid(eq + 1).trimmed();
    }
    return def;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    int secLine = -1, endOfSection = -1;
    bool in = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString s = sectionOf(lines_[i]);
        if (!s.isEmpty()) {
            if (in)
                break;
            in = s.compare(section, Qt::CaseInsensitive) == 0;
            if (in)
                secLine = endOfSection = i;
            continue;
        }
        if (!in)
            continue;
        const QString t = lines_[i].trimmed();
        // Remembers the last non-blank line, so a new key lands before the blank lines that
        // separate this section from the next.
        if (!t.isEmpty())
            endOfSection = i;
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines_[i] = key + QLatin1Char('=') + value;
            return;
        }
    }
    if (secLine < 0) {
        while (!lines_.isEmpty() && lines_.last().trimmed().isEmpty())
            lines_.removeLast();
        if (!lines_.isEmpty())
            lines_ << QString();
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
        return;
    }
    lines_.insert(endOfSection + 1, key + QLatin1Char('=') + value);
}

bool IniFile::save() const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QStringList out = lines_;
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    // UTF-8 output is what decode tries first, so a file read as Windows-1251 is still readable
    // after saving.
    f.write((out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return f.error() == QFile::NoError;
}
