#pragma once
// An amount edit over a money column of a data source: shows the amount as
// the card shows amounts ("1000", "1500,5"), takes digits and one "," or "."
// with at most two decimals, and writes the typed amount (or Null for an
// empty box) when the edit is left, also as its window closes or a button
// acts (ui::Binder::storeFocused leaves it). A text that is no amount is
// refused: the user is told and the box keeps it, with the focus.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;

namespace db {
class DataSource;
}

namespace adminpractice {

class AmountBinding : public QObject {
    Q_OBJECT
public:
    // Binds edit to field of source; the binding is a child of the edit.
    static AmountBinding* bind(QLineEdit* edit, db::DataSource* source, const QString& field);
    // Shows the stored value (typed text dropped).
    void load();
    // Writes the typed text; false when it is no amount (the box keeps it).
    bool store();
    // Runs after the amount was written by leaving the edit.
    std::function<void()> stored;

private:
    AmountBinding(QLineEdit* edit, db::DataSource* source, const QString& field);
    QLineEdit* edit_;
    QPointer<db::DataSource> source_;
    QString field_;
    bool dirty_ = false;
};

} // namespace adminpractice
