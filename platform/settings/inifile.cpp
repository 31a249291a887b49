/*
 * Keeps an INI file in memory as a list of lines, which value() searches and setValue() edits. The
 * constructor reads and decodes the file once, and edits reach the disk only through save().
 * Nothing is parsed in advance: both methods walk the lines and use sectionOf() to follow which
 * section they are in.
 */
#include "platform/settings/inifile.h"

#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QString sectionOf(const QString& line)
{
    // An empty result means "not a header", so a bare "[]" counts as an ordinary line and does not
    // end the section before it.
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

} // namespace

QString IniFile::decode(const QByteArray& bytes)
{
    // A byte-order mark names the encoding; without one the text is UTF-8
    // when it decodes as such, else windows-1251.
    const auto utf16 = [&bytes](QStringConverter::Encoding e) -> QString {
        // decode() converts lazily, so the lambda's QString return type matters: it runs the
        // conversion while d still exists.
        QStringDecoder d(e, QStringDecoder::Flag::Stateless);
        return d.decode(QByteArrayView(bytes).sliced(2));
    };
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringConverter::Utf16BE);
    QByteArrayView b(bytes);
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);
    // Stateless makes a sequence cut off at the end an error as well. hasError() tells something
    // only after the assignment to s has run the conversion.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(b);
    if (!utf8.hasError())
        return s;
    return rutext::fromWindows1251(b);
}

IniFile::IniFile(const QString& path) : path_(path)
{
    QFile f(path);
    // A file that cannot be opened leaves lines_ empty: value() then returns the defaults and
    // setValue() builds the content from nothing.
    if (!f.open(QIODevice::ReadOnly))
        return;
    exists_ = true;
    const QString text = decode(f.readAll());
    // Lines end in CR LF, LF or a lone CR.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    lines_ = text.split(lineEnd);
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
        // The first match wins, also across repeated sections of one name. Only the first "="
        // splits, so "a=b=c" gives "b=c"; a key present without a value gives an empty text, not
        // def.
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
        // Tracks the last line with text, so a new key goes above the blank lines before the next
        // header. With "[Path]" at 0, "A=1" at 1 and a blank at 2, it is inserted at 2.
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
    // Splitting a text that ends in a line break leaves an empty last entry; without this loop
    // each load and save would add a blank line.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    f.write((out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return f.error() == QFile::NoError;
}
