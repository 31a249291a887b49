#pragma once
// The determinations of a case ("Определение", TOpred_form) without a
// screen. A determination is a set of columns of the case row (OB_ADMPR)
// and its companion row (OB_ADMDELO); it exists while its date of issue is
// set. Kinds (the window's Tag): 1 initiation of the case, 2 demand for
// information, 3 time and place of the hearing, 4 transfer to the competent
// authority, 5 expert examination.
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

namespace adminpractice {

class AdmCaseLogic;

inline const QString kDeleteDetermination = QStringLiteral("Вы действительно хотите удалить определение?");
inline const QString kCourtQuestion = QStringLiteral(
    "Дело подлежит передачи в суд. Изменить вид на \"Матералы на рассмотр. в суд\"?");
inline const QString kChooseAuthority = QStringLiteral("Выбирете организацию");

// The hearing place shared by the determinations of kinds 3 and 4 and the
// protocols (companion row: OP_AGS_VEDOM, MEST_RASSM_ADR, AGS_VEDOM_UNI,
// OP_AGS_FIO_VED).
// "Выбрать другую организацию": a chosen authority's name, address and number.
void chooseHearingAuthority(AdmCaseLogic& card);
// "Выбрать другое должн. лицо": refused with "Выбирете организацию" without an
// authority; the chosen official's name cut to 50 characters.
void chooseHearingOfficial(AdmCaseLogic& card);
// "В ОНД": the own department's name and address, the case's inspector;
// clearAuthority also forgets the authority's number (the protocols do).
void hearingInOwnDepartment(AdmCaseLogic& card, bool clearAuthority);
// The companion row of the current case, appended when missing, in edit.
db::Dataset& editCompanion(AdmCaseLogic& card);
// "Информация по другим ЮЛ" / "из реестра ИП": the register's picker in the
// context (12 or 13), then the chosen entity copied into the case.
void pickCaseEntity(AdmCaseLogic& card, int context);
// "Информация из другого ДАП" / "Скопировать информацию": the copy window in mode 1 to 3.
void copyFromOtherCase(int mode);

class DeterminationLogic {
public:
    DeterminationLogic(AdmCaseLogic& card, int tag);
    int tag() const { return tag_; }
    AdmCaseLogic& card() const { return card_; }
    db::Dataset& cases() const;
    db::Dataset& companion() const;

    // The tab caption of a kind; empty for any other number.
    static QString tabCaption(int tag);
    // The date-of-issue columns of a kind (two for kind 3, in OB_ADMPR).
    static QStringList issueDates(int tag);

    // Opening: the case row into edit, an empty date of issue set to today
    // (both dates for kind 3), the court check for kinds 1 and 4.
    void show(const QDate& today = QDate::currentDate());
    // The court check: a case of kind other than 10, 11, 12 under article 5
    // or 75 is offered to become kind 10. Returns whether it was asked.
    bool courtCheck();
    // "Удалить": after the question the dates of issue cleared; the texts,
    // copy dates and authority stay. Returns whether the window closes.
    bool deleteDetermination();
    // "Выбрать другую организацию" (kinds 3, 4): the authorities window; a
    // chosen one's name, address and number go into the companion row.
    void chooseAuthority();
    // "Выбрать другое должн. лицо": the officials of the chosen authority.
    void chooseOfficial();
    // "В ОНД": the hearing in the own department, by the case's inspector.
    void ownDepartment();
    // "Информацию из реестра ЮЛ": the inspected object's entity copied in.
    void registerCopy();
    // "Информация по дригим ЮЛ": the register's picker (context 12), then the copy.
    void otherEntity();
    // "Информация из другого ДАП": the copy window in mode 1, 2 or 3.
    void copyFromOtherCase(int mode);

private:
    AdmCaseLogic& card_;
    int tag_;
};

} // namespace adminpractice
