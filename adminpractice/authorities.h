#pragma once
// The department's reference of the authorities that hear or receive
// administrative cases (courts, police, prosecutors) and of their officials,
// without a screen: the tables AGS_VEDOMSTVO and AGS_FIO_VEDOM, the
// authorities window "Окно ввода организации" (TInput_organiz_form) and the
// officials window "Список должностных лиц" (Tvibor_fio_ved_form).
//
// The two tables live in an AuthorityTables object: the case card owns one
// for its cases' department; the menu's reference makes its own for the
// user's department. The windows work on the tables made current (the
// card's while it exists). Deleted rows are kept, marked DL = "Y", and
// never listed.
//
// Both windows answer through one program-wide result code: the caller sets
// it to 1 before showing a window, "Выбрать" adds 100, so 101 after the
// window closed means the current row of the table is the choice.
#include "platform/db/dataset.h"

#include <QString>
#include <functional>
#include <memory>

class TDataModule1;

namespace adminpractice {

inline const QString kDeleteRecord = QStringLiteral("Удалить запись?");
inline const QString kNoAuthorityYet = QStringLiteral("Перед вводом судей введите хотябы одну организацию");
inline constexpr int kChosen = 101;

// The result code of the two windows.
int& authorityResult();

// "Должность Фамилия И.О.": the trimmed post, the trimmed surname and the
// initials of the name and the patronymic, each followed by a point.
QString officialShortName(const QString& post, const QString& surname, const QString& name,
                          const QString& patronymic);

class AuthorityTables {
public:
    explicit AuthorityTables(TDataModule1& dm);
    ~AuthorityTables();

    // The authorities of a department (the officials follow the current one).
    void open(int department);
    void close();
    int department() const { return department_; }
    db::Dataset& authorities() const { return *authorities_; }
    db::Dataset& officials() const { return *officials_; }
    // Where the tables' department comes from when they serve a card (the
    // current case's); ensureOpen opens (or reopens) them on it.
    std::function<int()> followDepartment;
    void ensureOpen();
    // The authority with this UNI made current; the first when none has it.
    void locate(const QVariant& uni);
    TDataModule1& dm() const { return dm_; }

    // The tables the windows work on; null when none are open.
    static AuthorityTables* current();
    // While a card exists its tables are current; the previous ones come back after.
    void makeCurrent();

private:
    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> authorities_, officials_;
    int department_ = 0;
    AuthorityTables* previous_ = nullptr;
    bool current_ = false;
};

// TInput_organiz_form.
class AuthoritiesLogic {
public:
    // context: Global.Tag when the window opened (0: the menu's reference).
    AuthoritiesLogic(AuthorityTables& tables, int context);
    bool servesCase() const { return context_ != 0; }
    // The detail panel, "Выбрать" and "Удалить".
    struct Visibility {
        bool detail = true, choose = false, remove = false;
    };
    Visibility visibility() const;
    // "Добавить": a new authority of the tables' department, stored at once.
    void add();
    // "Удалить": asked, then marked deleted and no longer listed.
    bool remove();
    // "Выбрать" (and a double click when the window serves a case).
    void choose();
    bool chooseByDoubleClick() const { return servesCase(); }
    // Closing: a pending edit stored.
    void close();
    // "Реестр ЮЛ/ИП": the register's pick of context 15 into the current authority.
    void pickFromRegister();

private:
    AuthorityTables& t_;
    int context_;
};

// Tvibor_fio_ved_form.
class OfficialsLogic {
public:
    // companion: the case's OB_ADMDELO row (its chosen authority), or null.
    OfficialsLogic(AuthorityTables& tables, db::Dataset* companion);
    ~OfficialsLogic();
    // The organisation list: the own department's authorities in a regional
    // database (tip_bd 3), every authority otherwise.
    db::Dataset& organisations() const { return *organisations_; }
    void open();
    // "Все судьи выбраны из организации: " and the current authority's name.
    QString heading() const;
    bool hasOfficials() const;
    // "Добавить": false (with the message) when there is no authority at all.
    // The new official belongs to the case's chosen authority (else the
    // list's first) and to that authority's department.
    bool add();
    bool remove();
    void choose();
    void close();

private:
    AuthorityTables& t_;
    db::Dataset* companion_;
    std::unique_ptr<db::Dataset> organisations_;
};

class AdmCaseLogic;
// "Кто рассмотрел :" of a case heard elsewhere (kinds 10 to 12): the
// authority (kept in the companion row) and its official (KEM_W_PR); the
// hearing date set to now when something was written and it was empty.
// showAuthorities / showOfficials show the windows (the result code set to 1
// first). Returns whether something was written.
bool chooseHearingAuthority(AdmCaseLogic& card, AuthorityTables& tables, const std::function<void()>& showAuthorities,
                            const std::function<void()>& showOfficials);

} // namespace adminpractice
