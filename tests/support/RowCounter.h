// Counts the work an item widget's model does: rows made (each row inserted, also by a
// refill) and refills (the model reset), measured without a clock.
#pragma once

#include <QAbstractItemModel>
#include <QObject>

namespace TestRows {

struct TRowCounter {
  explicit TRowCounter(QAbstractItemModel* Model) {
    QObject::connect(Model, &QAbstractItemModel::rowsInserted, &Guard,
                     [this](const QModelIndex&, int First, int Last) { RowsMade += Last - First + 1; });
    QObject::connect(Model, &QAbstractItemModel::modelReset, &Guard, [this] { ++Refills; });
  }
  int64_t RowsMade = 0;
  int64_t Refills = 0;
  QObject Guard;
};

}  // namespace TestRows
