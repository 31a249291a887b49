#pragma once
// The page "Документы" of the object card: files attached to the object, or
// to its organisation, in DOCUMENT of the documents database (the dataset
// DB2_Document of DataModule3). The list shows the object's own files and
// every file of the department that carries the object's INN.
#include "platform/db/dataset.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;
class TDataModule1;
class TDataModule3;

namespace ui {
class DateEdit;
}

namespace objects {

// The largest file that may be attached.
inline constexpr qint64 kMaxAttachedFileSize = 5242880;
inline const QString kFileTooLarge = QStringLiteral("Размер файла не должен превышать 5МБ!");

// NAME and RAS of an attached file: the file name up to its first full stop
// and its extension with the full stop.
QString attachedNameOf(const QString& path);
QString attachedExtensionOf(const QString& path);

class AttachedDocumentsLogic {
public:
    AttachedDocumentsLogic(TDataModule1& dm1, TDataModule3& dm3);
    db::Dataset& documents() const;

    // The list of the object of OBJ.
    void reopen();
    bool hasRows() const;
    // "Добавить": a new row, stored at once. False when no key could be had.
    bool add();
    // "Изменить директорию" with the chosen file: true when it was attached.
    bool attach(const QString& path);
    // Posts a file attached and not yet stored.
    void store();
    // "Открыть документ": the path written, or empty.
    QString open();
    // "Удалить": true when a row was deleted.
    bool remove();
    // The file just attached ("Прикрепить документ").
    const QString& attachedPath() const { return path_; }

private:
    TDataModule1& dm1_;
    TDataModule3& dm3_;
    QString path_;
};

class DocumentsPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit DocumentsPageWidget(QWidget* parent = nullptr);
    ~DocumentsPageWidget() override;
    AttachedDocumentsLogic& logic() { return *logic_; }

    // The user turned to the page.
    void enter();
    // The user leaves the page or closes the card: the attached file is stored.
    bool leave();
    void addClicked();
    void chooseFileClicked();
    void openClicked();
    void deleteClicked();
    // The group is enabled only while the list has rows (acts on a change only).
    void EnableDocumentFields(bool on);

    QTableView* DBGrid1;
    QGroupBox* GroupInfo;
    QLineEdit* DBEditNAME;
    ui::DateEdit* DBEditDATE_CREATE;
    QLineEdit* EditPath;
    QPushButton* BtnChooseFile;
    QLineEdit* DBEditWHO_CREATE;
    QComboBox* ComboVID;
    QPushButton* BtnOpen;
    QPushButton* BtnDelete;
    QPushButton* BtnAdd;

private:
    std::unique_ptr<AttachedDocumentsLogic> logic_;
    int enabled_ = -1;
};

// Makes the page the card's "Документы".
void registerDocumentsPage();

} // namespace objects
