#pragma once
// A one-line editor of personal data: every character shows as "*" until the
// user clicks into it; then the text shows in clear with the caret at its
// end, and leaving the editor masks it again. The editor's text is the
// clear text all along, so a field binding reads and writes it unchanged.
#include <QLineEdit>

namespace adminpractice {

inline const QString kPersonalDataHint = QStringLiteral("Ввод персональных данных по клику мыши.");

class PersonalEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PersonalEdit(const QString& name, QWidget* parent = nullptr, int maxLength = 0);
    bool masked() const { return echoMode() != QLineEdit::Normal; }
    // The text as the screen shows it.
    QString shownText() const;
    void reveal();
    void mask();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

} // namespace adminpractice
