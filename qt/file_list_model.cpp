#include "qt/file_list_model.hpp"

#include <functional>
#include <string_view>

#include <QWidget>

#include "qt/qt_view.hpp"

namespace ravelin::qt {

namespace {

// A hash of the names shown, in order: two lists of 64-bit-equal hashes are taken as the same.
uint64_t names_hash(const engine::ListedFiles& entries) {
    uint64_t h = entries.size();
    for (const engine::ListedFile& e : entries) {
        const uint64_t n = std::hash<std::string_view>{}(e.shown_name());
        h ^= n + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

}  // namespace

FileListModel::FileListModel(const ui::FileList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Between a handler and follow() the list may be shorter than the rows told.
    if (!index.isValid() || row >= list_.entries.size()) return {};
    const std::string& name = list_.entries[row].shown_name();
    return to_qstring(name);
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool FileListModel::follow() {
    const engine::ListedFiles& entries = list_.entries;
    const std::weak_ptr<const void> now = entries.identity();
    const auto size = static_cast<int>(entries.size());
    // The weak pointer keeps its entries' place taken: other entries never share it.
    const bool same_entries = !shown_.owner_before(now) && !now.owner_before(shown_);
    if (same_entries && size == rows_) return false;
    shown_ = now;
    const uint64_t hash = names_hash(entries);
    if (size == rows_ && hash == names_hash_) return false;
    beginResetModel();
    rows_ = size;
    names_hash_ = hash;
    endResetModel();
    return true;
}

}  // namespace ravelin::qt
