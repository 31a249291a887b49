#pragma once
// Copying a party already entered in another case of the same object
// (Tinformation_copy_Form), without a screen; the same list over the experts
// of inspection commissions and of fire-risk assessments.
//
// Modes (the window's Tag): 1 a legal entity, 2 a natural person, 3 a legal
// representative (into the current case and its companion row), 4 an expert
// of an inspection (into the experts row the caller gives), 5 the reference
// of the fire-risk experts (nothing is copied; the list can be exported).
// Nothing is posted here: the windows that own the rows post them.
#include "platform/db/dataset.h"

#include <QList>
#include <QString>
#include <memory>

class TDataModule1;

namespace adminpractice {

inline const QString kNothingToCopy = QStringLiteral("Данных для копирования нет!");

struct CopyColumn {
    QString field, title;
    int width = 0;
};

class PartyCopyLogic {
public:
    // cases / companion: the current case and its companion row (modes 1-3);
    // experts: the row mode 4 copies into.
    PartyCopyLogic(TDataModule1& dm, int mode, db::Dataset* cases, db::Dataset* companion,
                   db::Dataset* experts = nullptr);
    ~PartyCopyLogic();

    int mode() const { return mode_; }
    QString caption() const;
    QList<CopyColumn> columns() const;
    bool canCopy() const { return mode_ != 5; }
    bool canExport() const { return mode_ == 5; }
    // Cells centred in modes 1 to 3.
    bool centred() const { return mode_ <= 3; }

    db::Dataset& candidates() const { return *list_; }
    // The list for a search text: fewer than three characters list everything
    // of the mode; otherwise the surname (the representative's in mode 3)
    // holding the text anywhere, whatever the letter case.
    void search(const QString& text = QString());
    // "Скопировать" / a double click: false with "Данных для копирования
    // нет!" when the list is empty; otherwise the current candidate copied
    // (mode 5 copies nothing). The window closes after either.
    bool copy();

private:
    TDataModule1& dm_;
    int mode_;
    db::Dataset* cases_;
    db::Dataset* companion_;
    db::Dataset* experts_;
    std::unique_ptr<db::Dataset> list_;
};

} // namespace adminpractice
