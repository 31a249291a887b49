#pragma once
// Texts a user may type into a search field, to show that none reaches the
// database as anything but text and none fails there: one character, exactly
// a column's length and twice it, each made of a character that means
// something to SQL or LIKE (% _ ' " \) among letters no fixture row holds.
#include <QString>
#include <string>
#include <vector>

namespace testing_support {

struct SearchText {
    std::string name; // for the trace: "% x200"
    QString text;
};

inline std::vector<SearchText> strangeSearchTexts(int columnLength)
{
    std::vector<SearchText> out;
    for (QChar special : QStringLiteral("%_'\"\\")) {
        for (int length : {1, columnLength, 2 * columnLength}) {
            QString t;
            while (t.size() < length)
                t += t.size() % 3 == 0 ? special : QChar(u'Ж');
            out.push_back({QString(special).toStdString() + " x" + std::to_string(length), t});
        }
    }
    return out;
}

} // namespace testing_support
