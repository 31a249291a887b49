#pragma once
// A fixed list of coded choices (a number and its text) as a read-only
// dataset, so that a drop-down list can bind a coded field to it
// (ui::Binder::bindLookup over COD and NAME).
#include "platform/db/dataset.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class TDataModule1;

using CodedChoices = QList<std::pair<int, QString>>;

// Opened and read; the codes and texts reach the server as parameters.
std::unique_ptr<db::Dataset> codedChoiceList(TDataModule1& dm, const QString& name, const CodedChoices& choices);
