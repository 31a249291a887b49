#pragma once
// The department structure of a regional database: the departments of one
// subject and region, their codes (subject + two-digit region + three-digit
// number), names, database kind and superior department, and the default
// administrator row every department keeps in FIO. Every change is
// committed at once.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <vector>

class TDataModule1;

namespace structure {

struct Department {
    int cod = 0;
    QString fullName; // "Сокр. название"
    QString name;     // "Полное название"
    QVariant predok;  // COD_PREDOK, null when none
    QVariant tipBd;
};

// The database kinds offered, in the list's order: caption and TIP_BD.
const QList<QPair<QString, int>>& databaseKinds();

inline const QString kAdminPassword = QStringLiteral("946");
inline const QString kChooseRegion = QStringLiteral("Выберите субъект и регион");
inline const QString kLimitReached = QStringLiteral("Превышен лимит выбора районов");
inline const QString kNothingToDelete = QStringLiteral("Нет записей для удаления");
inline const QString kAskDelete = QStringLiteral("Удалить запись?");
inline const QString kHasSubordinates = QStringLiteral("Данный район содержит подрайоны. Удаление невозможно!");
inline const QString kFirstNotDeleted = QStringLiteral("Удаление первого района невозможно");
inline const QString kZeroNumber = QStringLiteral("Введите код района отличный от 0");
inline const QString kCodeTaken = QStringLiteral("Такой код уже есть у района:");
inline const QString kAdminNotAdded = QStringLiteral("Не могу добавить инспектора!");
inline const QString kFirstShortName = QStringLiteral("УНД ГУ ЗЕМК России по");
inline const QString kFirstFullName = QStringLiteral("Управление надзорной деятельности ГУ ЗЕМК России по");

class DepartmentStructure {
public:
    explicit DepartmentStructure(TDataModule1& dm);

    // AGS_SUBJECT (code, name) and REGINA (code, name), as stored.
    QList<QPair<int, QString>> subjects();
    QList<QPair<QString, QString>> regions();

    // Lists the departments of the subject and region (an empty region: none chosen).
    void choose(int subject, const QString& region);
    bool regionChosen() const { return prefix_ > 0; }
    // Subject and region written together: the code's opening digits.
    qint64 prefix() const { return prefix_; }
    const std::vector<Department>& departments() const { return list_; }
    const Department* find(int cod) const;
    void reload();

    // The region's first department: the directorate itself.
    static int firstOf(int cod) { return cod / 1000 * 1000 + 1; }

    // "Добавить": the new department's code, 0 when nothing was added.
    int add();
    // "Удалить" (the question asked here); whether the department went.
    bool remove(int cod);
    // Leaving the number box: the department takes number (1 to 999) of its
    // region; the new code, or the old one when refused.
    int renumber(int cod, int number);

    void setShortName(int cod, const QString& text);
    void setFullName(int cod, const QString& text);
    void setKind(int cod, const QVariant& tipBd);
    // A superior among superiorChoices(cod), or null to clear it.
    void setSuperior(int cod, const QVariant& superior);
    // Every department but this one and those below it, by short name.
    std::vector<Department> superiorChoices(int cod);

    // The first table whose records hold the department's code (its own
    // default administrator row aside); empty when none.
    QString holder(int cod);

private:
    bool exists(int cod, QString* fullName = nullptr);
    void setField(int cod, const char* column, const QVariant& value);
    bool addAdministrator(int cod);

    TDataModule1& dm_;
    qint64 prefix_ = 0;
    std::vector<Department> list_;
};

} // namespace structure
