#pragma once
// What the report help window "Информационное окно" shows, without a screen:
// the topic of a report (its caption suffix, header line, the "Открывается из"
// line with the date of the text's last revision, and its counting plan), and
// the position chosen in the plan. Positions are told apart by their place
// in the plan, not by name: a name may stand several times with its own text.
//
// The texts live in a UTF-8 resource of the program (reports/help/topics.txt),
// one block per topic:
//   @@topic <n>, @@suffix, @@header, @@opened, @@date, then per position
//   @@position <name> followed by the lines of its explanation.
#include <QString>
#include <QStringList>
#include <vector>

namespace reports::help {

struct Topic {
    int number = 0;
    QString suffix;  // "(Форма 3-ГПН)"
    QString header;  // the header memo's line
    QString opened;  // "    Открывается из: ..."
    QString date;    // "07.02.2014"
    QStringList names;
    QStringList texts; // lines joined by carriage returns
};

// The topics of the resource, by number; nullptr for a number without one.
const Topic* topic(int number);
// Every topic in resource order.
const std::vector<Topic>& topics();

class HelpWindowLogic {
public:
    static const QString kCaption; // "Информационное окно   "
    static const QString kDatePrefix; // "    Последняя дата редактирования: "

    // FormShow: the window filled for the topic of `tag` (1 to 10); another
    // tag leaves the bare caption and an empty plan.
    void FormShow(int tag);

    // The topic routines, each filling the window with its topic.
    void HelpWeeklySummary() { show(1); }
    void HelpObjectStatistics() { show(2); }
    void HelpForm3Gpn() { show(3); }
    void HelpKbkJournal() { show(4); }
    void HelpKbkRevenue() { show(5); }
    void HelpForm1Gpn() { show(6); }
    void HelpInspectionCounts() { show(7); }
    void HelpForm10Gochs() { show(8); }
    void HelpForm11Gochs() { show(9); }
    void HelpForm12Gochs() { show(10); }

    const QString& caption() const { return caption_; }
    const QString& headerLine() const { return header_; }
    // The information memo: the "Открывается из" line and the date line.
    const QStringList& infoLines() const { return info_; }

    // The grid: the fixed row "Столбцы" and one row per position.
    int gridRowCount() const { return int(HelpPositionNames.size()) + 1; }
    QString gridCell(int row) const;

    // StringGrid1SelectCell: row r (1 and above) shows position r - 1; the
    // fixed row cannot be chosen. Returns whether the row was taken.
    bool StringGrid1SelectCell(int row);
    int currentRow() const { return row_; }
    // The name field and the rich-edit field.
    const QString& nameField() const { return name_; }
    const QString& textField() const { return text_; }

    // FormClose: the lists emptied.
    void FormClose();

    // The positions of the topic shown, parallel by index.
    QStringList HelpPositionNames;
    QStringList HelpPositionTexts;

private:
    void show(int number);
    void ShowHelpPositions();
    QString caption_ = kCaption;
    QString header_;
    QStringList info_;
    int row_ = 0;
    QString name_;
    QString text_;
};

} // namespace reports::help
