/*
 * Parses the help resource into a list of topics and keeps the state of the help window apart from
 * its controls. The resource is read once, at the first lookup, and shared from then on. FormShow
 * maps a tag to a topic routine, show copies that topic into the members, and ShowHelpPositions
 * chooses the first position through StringGrid1SelectCell, the same route a later choice by the
 * user takes. Names and texts are matched by index alone, so the parser must add exactly one text
 * for each name.
 */
#include "reports/helpwindowlogic.h"

#include <QFile>

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and cannot be
// expanded inside one.
static void initReportHelpResources() { Q_INIT_RESOURCE(reporthelp); }

namespace reports::help {

namespace {

const QString kTopic = QStringLiteral("@@topic ");
const QString kPosition = QStringLiteral("@@position ");

// The value of a directive line: everything after "@@key ", blanks included.
bool directive(const QString& line, const QString& key, QString& value)
{
    // The blank belongs to the prefix, so a key with nothing after it is not recognised. "@@date
    // 07.02.2014" gives "07.02.2014"; on a mismatch value stays untouched.
    const QString prefix = QStringLiteral("@@") + key + QLatin1Char(' ');
    if (!line.startsWith(prefix))
        return false;
    value = line.mid(prefix.size());
    return true;
}

// Goes through the lines once, remembering whether a position is open. If the resource cannot be
// opened the list is empty and every lookup finds nothing.
std::vector<Topic> load()
{
    static const bool init = (initReportHelpResources(), true);
    (void)init;
    std::vector<Topic> out;
    QFile f(QStringLiteral(":/reports/help/topics.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList explanation;
    bool inPosition = false;
    // Must run before each new topic or position and once at the end. A position without
    // explanation still adds an empty text, which keeps texts level with names.
    auto closePosition = [&] {
        if (inPosition && !out.empty())
            out.back().texts << explanation.join(QLatin1Char('\r'));
        explanation.clear();
        inPosition = false;
    };
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QString value;
        if (directive(line, QStringLiteral("topic"), value)) {
            closePosition();
            Topic t;
            t.number = value.trimmed().toInt();
            out.push_back(t);
        } else if (out.empty()) {
            // Lines before the first topic are dropped, which also guarantees that out.back()
            // exists in the branches below.
            continue;
        } else if (directive(line, QStringLiteral("position"), value)) {
            closePosition();
            out.back().names << value;
            inPosition = true;
        } else if (directive(line, QStringLiteral("suffix"), value)) {
            out.back().suffix = value;
        } else if (directive(line, QStringLiteral("header"), value)) {
            out.back().header = value;
        } else if (directive(line, QStringLiteral("opened"), value)) {
            out.back().opened = value;
        } else if (directive(line, QStringLiteral("date"), value)) {
            out.back().date = value;
        } else if (inPosition) {
            // Blank lines are kept, also those just before the next directive; only the last
            // position of the resource is trimmed.
            explanation << line;
        }
    }
    // The file's closing line break ends the last explanation, not a line of it.
    while (inPosition && !explanation.isEmpty() && explanation.last().isEmpty())
        explanation.removeLast();
    closePosition();
    return out;
}

} // namespace

// The list is never changed after loading, so pointers returned by topic stay valid until the
// program ends.
const std::vector<Topic>& topics()
{
    static const std::vector<Topic> all = load();
    return all;
}

// If a number stands twice, the first block wins.
const Topic* topic(int number)
{
    for (const Topic& t : topics())
        if (t.number == number)
            return &t;
    return nullptr;
}

const QString HelpWindowLogic::kCaption = QStringLiteral("Информационное окно   ");
const QString HelpWindowLogic::kDatePrefix = QStringLiteral("    Последняя дата редактирования: ");

void HelpWindowLogic::FormShow(int tag)
{
    caption_ = kCaption;
    switch (tag) {
    case 1: HelpWeeklySummary(); break;
    case 2: HelpObjectStatistics(); break;
    case 3: HelpForm3Gpn(); break;
    case 4: HelpKbkJournal(); break;
    case 5: HelpKbkRevenue(); break;
    case 6: HelpForm1Gpn(); break;
    case 7: HelpInspectionCounts(); break;
    case 8: HelpForm10Gochs(); break;
    case 9: HelpForm11Gochs(); break;
    case 10: HelpForm12Gochs(); break;
    default: // no topic: the bare caption and an empty plan
        show(0);
        break;
    }
}

// Everything is cleared first, so a number without a topic leaves nothing of the one shown before.
void HelpWindowLogic::show(int number)
{
    const Topic* t = topic(number);
    HelpPositionNames.clear();
    HelpPositionTexts.clear();
    header_.clear();
    info_.clear();
    caption_ = kCaption;
    if (t) {
        HelpPositionNames = t->names;
        HelpPositionTexts = t->texts;
        caption_ += t->suffix;
        header_ = t->header;
        info_ << t->opened << kDatePrefix + t->date;
    }
    ShowHelpPositions();
}

void HelpWindowLogic::ShowHelpPositions()
{
    // Row 1 is refused when the plan is empty, so row 0 and the blank fields set here then remain.
    row_ = 0;
    name_.clear();
    text_.clear();
    StringGrid1SelectCell(1);
}

QString HelpWindowLogic::gridCell(int row) const
{
    if (row == 0)
        return QStringLiteral("Столбцы");
    return HelpPositionNames.value(row - 1);
}

bool HelpWindowLogic::StringGrid1SelectCell(int row)
{
    if (row < 1 || row > HelpPositionNames.size())
        return false;
    row_ = row;
    name_ = HelpPositionNames.at(row - 1);
    // value gives an empty text where the list is shorter, while at above relies on the range
    // check.
    text_ = HelpPositionTexts.value(row - 1);
    return true;
}

// The chosen name and text stay readable, but every row is refused until the next FormShow.
void HelpWindowLogic::FormClose()
{
    HelpPositionNames.clear();
    HelpPositionTexts.clear();
}

} // namespace reports::help
