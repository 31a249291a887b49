#pragma once
// The picker of the kinds of violations: groups (bold, across the line) each
// followed by its kinds (a dash and a radio mark). The caller fills the lines
// and the parallel list of full names, selects a line and shows it modally;
// the result is 1000 + the chosen kind code, or QDialog::Rejected when
// "Отказ", Esc or the close box ended it. Only kinds can be chosen.
//
//   Tvibor_meropr_Form f;
//   f.setWindowTitle("Выбор вида мероприятия");
//   for (line : lines) f.addLine(line.shortName, line.id, line.name, line.cod);
//   f.selectLine(0); f.selectId(currentCode);
//   const int r = ui::messages().exec(&f);   // > 1000: kind r - 1000
#include "platform/ui/teardown.h"
#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class Tvibor_meropr_Form : public QDialog {
    Q_OBJECT
public:
    explicit Tvibor_meropr_Form(QWidget* parent = nullptr);
    ~Tvibor_meropr_Form() override { ui::silenceChildren(this); }

    // One entry per line, in the same order: the full name and the code.
    struct Entry {
        QString name;
        int cod = 0;
    };
    QList<Entry> List;

    // A line: its text and id (a group's code negated, a kind's code).
    void addLine(const QString& text, int id, const QString& fullName, int cod);
    int lineCount() const;
    int lineId(int row) const;
    QString lineText(int row) const;
    // Selects a line (Memo1 shows its full name; "Выбрать" only for a kind).
    void selectLine(int row);
    // Selects the kind line of that id; false when there is none.
    bool selectId(int id);
    int selectedLine() const;
    // "Выбрать": ends with 1000 + |id| when the selected line is a kind.
    void choose();

    QListWidget* rg1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1; // "Выбрать"
    QPushButton* BitBtn2; // "Отказ"

private:
    void lineChanged(int row);
};
