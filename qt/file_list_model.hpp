#pragma once
// The file list's entries as the rows of a list view: read where the window model keeps them,
// with a name made only for the rows the view draws, and nothing kept per entry.

#include <QAbstractListModel>
#include <cstdint>
#include <memory>

#include "ui/controls.hpp"

namespace ravelin::qt {

class FileListModel final : public QAbstractListModel {
  public:
    // list outlives the model.
    FileListModel(const ui::FileList& list, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Catches up with the list after a handler: true when the rows were read anew, because the
    // names differ from those shown (the view then has no selection). Entries that are the ones
    // shown are not looked at; entries read again with the same names, in the same order, keep
    // the rows (and the view's place in them).
    bool follow();

  private:
    const ui::FileList& list_;
    int rows_ = 0;                     // the rows the view was told of
    std::weak_ptr<const void> shown_;  // the entries they were read from
    uint64_t names_hash_ = 0;          // and a hash of their names in order
};

}  // namespace ravelin::qt
