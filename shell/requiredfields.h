#pragma once
// The required-fields table: for each record dataset, the columns that may
// not be left empty and the captions the user is shown.
#include <QString>
#include <QStringList>
#include <vector>

struct TTable {
    QString Table_name;
    QString TibDSet;
    QStringList fields_name;
    QStringList fields_russian_name;
};

// The sixteen entries, in order.
std::vector<TTable> mandatory_fields();
