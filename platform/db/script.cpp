/*
 * Cuts a script into statements in one pass over its characters, then executes them in order,
 * committing after each. The current terminator is state of that pass: a SET TERM met on the way
 * changes it for the text that follows. A statement that fails is rolled back and ends the run,
 * while those before it stay committed.
 */
#include "platform/db/script.h"

#include "platform/db/statement.h"

#include <QRegularExpression>

namespace db {

QStringList splitScript(const QString& script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = script.size();
    auto flush = [&] {
        const QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty())
            return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ignored(
            QStringLiteral("^(SET\\s+(SQL\\s+DIALECT|AUTODDL|NAMES|ECHO|LIST|BAIL)\\b|COMMIT(\\s+WORK)?$)"),
            QRegularExpression::CaseInsensitiveOption);
        auto m = setTerm.match(s);
        if (m.hasMatch()) {
            // For "SET TERM ^ ;" the pass stops at the ";" with "SET TERM ^" gathered, and "^"
            // becomes the terminator.
            term = m.captured(1);
            return;
        }
        // "SET TERM ^ ;" arrives whole: its own terminator is the old one.
        if (ignored.match(s).hasMatch())
            return;
        out << s;
    };
    for (int i = 0; i < n;) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            // A doubled quote is part of the literal, so 'it''s; ok' is copied whole and its ";"
            // ends nothing. An unclosed literal runs to the end of the script.
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            cur += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            int j = script.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            // A comment ahead of a statement is dropped, since the patterns in flush are anchored
            // at the start of the text and would miss a SET TERM behind it. A comment inside a
            // statement is kept.
            if (!cur.trimmed().isEmpty())
                cur += script.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            int j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            if (!cur.trimmed().isEmpty())
                cur += script.mid(i, j - i);
            i = j;
        } else if (script.mid(i, term.size()) == term) {
            // "SET TERM ^ ;" ends with the current terminator too.
            flush();
            i += term.size();
        } else {
            cur += c;
            ++i;
        }
    }
    // The last statement may stand without a terminator.
    flush();
    return out;
}

void runScript(Database& db, const QString& script, const std::function<void(int, int)>& progress)
{
    const QStringList statements = splitScript(script);
    Transaction t(db, ReadCommitted | RecVersion | Wait);
    int done = 0;
    for (const QString& s : statements) {
        try {
            Statement st(db, t);
            // Scripts carry no parameters: a ':' inside a procedure body is a
            // variable reference and must reach the server as written.
            st.setSqlRaw(s);
            st.execute();
            t.commit();
        } catch (const Error& e) {
            try {
                // A rollback that fails as well must not hide the statement's own error.
                t.rollback();
            } catch (...) {
            }
            const QString first = s.section(QLatin1Char('\n'), 0, 0).left(120);
            throw Error(e.message() + QStringLiteral("\nОператор: ") + first, e.codes(), e.sqlCode());
        }
        if (progress)
            progress(++done, int(statements.size()));
    }
}

} // namespace db
