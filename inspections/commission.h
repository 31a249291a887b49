#pragma once
// What the commission window ("Состав комиссии") and the experts window
// ("Привлеченные эксперты") do, without a screen. Both attach people to an
// owner record named by its table ("PROV_OB" an inspection, "OB_NOR" a fire
// risk assessment) and its key; each keeps its own table
// (COMMISSION_INSPEK, COMMISSION_EXPERT) through its own dataset, every
// change committed at once.
#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>
#include <memory>

class TDataModule1;

namespace inspections {

inline const QString kOwnerInspection = QStringLiteral("PROV_OB");
inline const QString kOwnerAssessment = QStringLiteral("OB_NOR");

// The record the people belong to.
struct PeopleOwner {
    QString table; // kOwnerInspection or kOwnerAssessment
    QVariant idRaion;
    QVariant uni;
};

class CommissionLogic {
public:
    CommissionLogic(TDataModule1& dm, PeopleOwner owner);
    ~CommissionLogic();

    const PeopleOwner& owner() const { return owner_; }
    // The members; the calculated PRED shows "Да" for the chairman, else "Нет".
    db::Dataset& members() const { return *members_; }

    // Opens the members of the owner. An empty commission of an inspection
    // gets its head: the inspector of the department whose short name TMP is
    // the inspection's FAM, or an empty member when none matches; he is the
    // chairman. Then the row check is attached.
    void show();
    // A new member: empty, or copied from the inspector row `from` (FAM,
    // NAME, OTCH, DOLG, STATUS). The first member is the chairman.
    void NEW_ZAP(const db::Dataset* from = nullptr);
    // The row check: a member lacking FAM, NAME or OTCH raises
    // "Не введены обязательные поля: Фамилия, Имя, Отчество!".
    void checkRow() const;

    // "Скопировать из имеющихся": an empty current member is dropped, an
    // incomplete one stops with the row check's message; then the inspector
    // pick list of the department, and a member copied from the chosen row.
    void copyFromInspectors();
    // " Удалить": the current member after the question.
    void remove();
    // "Является председателем комиссии": marking the current member chairman
    // unmarks the others, in one transaction; "Нет" unmarks him.
    void setChairman(bool chairman);

    // Closing: pending edits stored; for an inspection the chairman's short
    // name becomes its head FAM (written at once) when the chairman has a
    // surname; otherwise the head stays. Returns the head written (empty
    // when none was).
    QString closeWindow();

private:
    void reopen();

    TDataModule1& dm_;
    PeopleOwner owner_;
    std::unique_ptr<db::Dataset> members_;
    bool checkAttached_ = false;
};

class ExpertsLogic {
public:
    ExpertsLogic(TDataModule1& dm, PeopleOwner owner);
    ~ExpertsLogic();

    const PeopleOwner& owner() const { return owner_; }
    db::Dataset& experts() const { return *experts_; }

    // Opens the experts of the owner and attaches the row check.
    void show();
    // Whether the list and its detail panel are enabled (some expert exists).
    bool editorsEnabled() const;
    // "Перенести в НОР" is offered (owner OB_NOR only).
    bool transferVisible() const { return owner_.table == kOwnerAssessment; }

    // "Добавить": a new empty expert of the owner.
    void NEW_ZAP();
    // The row check: an expert without FAM raises
    // "Введите фамилию инспектора или удалите пустую запись!".
    void checkRow() const;
    // " Удалить": refused in the portable database; an expert with a surname
    // after the question, one without at once.
    void remove();
    // "Скопировать из ранее введенных": a new expert filled by the copy
    // window (Tinformation_copy_Form, tag 4 or 5); left without FAM it goes.
    void copyFromEarlier();
    // "Перенести в НОР": the experts as one text into FIO_LIC of the current
    // assessment (NOR). Returns the text (empty when there is no expert).
    QString transferToAssessment();
    // The text "Перенести в НОР" writes, from the experts' rows.
    QString assessmentText();

    // Closing: pending edits stored; an expert without FAM keeps the window
    // open (raises the row check's message).
    void closeWindow();

private:
    void reopen();

    TDataModule1& dm_;
    PeopleOwner owner_;
    std::unique_ptr<db::Dataset> experts_;
    bool checkAttached_ = false;
};

} // namespace inspections
