#pragma once
// The blank editor (Tzp_bl): the blank is edited in the desktop's word
// processor on a working copy "tmp" + its extension in a folder of the
// editor's own, beside the placeholder catalogue of its kind. "Сохранить"
// and "Сформировать" take the working copy as last saved there.
#include "platform/db/dataset.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <vector>

class TDataModule3;

namespace documents {

class BlankDesignerLogic;

inline const QString kShowAllGroups = QStringLiteral("Показать все");
inline const QString kCloseFilledCopy = QStringLiteral("Необходимо закрыть сформированый документ!");
inline const QString kNoPersonalInDesigner = QStringLiteral("Нельзя создавать личные бланки через конструктор выходных форм!");
inline const QString kNotAdministrator = QStringLiteral("Вы не обладаете правами администратора!");
inline const QString kEnterBlankName = QStringLiteral("Введите название бланка!");
inline const QString kAskPersonal = QStringLiteral("Вы действительно хотите сохранить бланк как личный?");
inline const QString kAskCommon = QStringLiteral("Вы действительно хотите сохранить бланк как общий?");
inline const QString kAskLeaveEditor =
    QStringLiteral("Вы уверены что хотите выйти? (Все несохраненые изменения будут потеряны)");
inline const QString kWorkingCopyBusy = QStringLiteral("Ошибка создания файла");
inline const QString kNoTestSource =
    QStringLiteral("Для бланков этого вида нет источника данных пробного заполнения");

struct CatalogueRow {
    QString note;  // "Название"
    QString token; // "Замена"
};

// A text searched with LIKE: "%" + text with %, _ and \ escaped + "%", upper-cased.
QString containsPattern(const QString& text);

class BlankEditorLogic {
public:
    // The editor on the designer's current blank; savedTag: Global.Tag of
    // the designer when the editor was opened (1: the administrator's designer).
    BlankEditorLogic(TDataModule3& dm3, BlankDesignerLogic* designer, int savedTag);
    ~BlankEditorLogic();

    // Writes the working copy and opens it in the desktop's program; false
    // (the editor not loaded) when the copy is busy or cannot be written.
    bool open();
    bool loaded() const { return loaded_; }
    // Opens the working copy again in the word processor.
    bool reopen();

    // The description box's prompt: an empty description shows it once the
    // box is left, and a click on a box holding just the prompt clears it.
    static QString descriptionPrompt();
    static QString descriptionLeft(const QString& text);
    static bool clickClearsDescription(const QString& text);

    // The blank.
    int uni() const { return uni_; }
    int raion() const { return raion_; }
    const QString& name() const { return name_; }
    const QString& kind() const { return kind_; }
    const QString& extension() const { return ras_; }
    QString info;
    // "Сохранить как новый бланк" ticked and not to be unticked: the blank is
    // not the user's own and he is no administrator.
    bool forcedNew() const { return forcedNew_; }
    bool saveAsNew = false;

    QString workingCopy() const; // folder + "tmp" + extension
    QString filledCopy() const;  // folder + "temp" + extension

    // Catalogue: the groups ("Показать все" first) and the placeholders of
    // the blank's kind in the group (0 all), narrowed by the two searches.
    QStringList groups();
    std::vector<CatalogueRow> catalogue(int group, const QString& nameSearch, const QString& tokenSearch);
    // Puts the token on the clipboard; the window's caption afterwards.
    QString copyToken(const QString& token);

    // "Сохранить" with the check box off: the blank's file, date and description.
    bool saveOver();
    // The save dialog's "Личный" (common false) and "Общий" (common true):
    // a new blank of the user's department; its UNI, 0 when refused.
    int saveNew(bool common, const QString& newName);
    // "Сформировать": the working copy filled with the newest record of the
    // kind's family into the filled copy.
    bool testFill();
    // Closing: false when the window stays.
    bool close();

private:
    QByteArray lastSaved() const;

    TDataModule3& dm3_;
    BlankDesignerLogic* designer_;
    int savedTag_;
    QTemporaryDir dir_;
    bool loaded_ = false;
    bool forcedNew_ = false;
    int uni_ = 0;
    int raion_ = 0;
    QVariant fam_;
    QString name_, kind_, ras_;
    QList<int> groupIds_;
    std::unique_ptr<db::Dataset> source_;
    std::unique_ptr<db::DataSource> sourceLink_;
};

// Installs the designer's editor opener.
void installBlankEditor();

} // namespace documents
